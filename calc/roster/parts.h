#pragma once
// Writing aids for the characters' own files (calc/roster/*.cpp): the
// registration and the short names each kind of part is written with.
#include <algorithm>
#include <cstddef>

#include "calc/damagepanels.h"
#include "calc/elementpanels.h"
#include "calc/elementpanels_parts.h"
#include "calc/options.h"
#include "calc/cardlines.h"
#include "calc/format.h"
#include "calc/analysis.h"
#include "calc/roster.h"
#include "calc/talents_data.h"

// The analysis blocks name only what they set; every other field keeps its default.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace qm::roster {

using S = CalcState;

// ---- Talent values -----------------------------------------------------------------

namespace talent {

using talentdata::TalentRow;

constexpr int clampLevel(int level) { return level < 1 ? 1 : (level > 15 ? 15 : level); }

constexpr double at(const TalentRow& row, int level) { return row.values[clampLevel(level) - 1]; }

// Compile-time lookups: a key missing from its table does not compile.
template <std::size_t N>
consteval bool has(const TalentRow (&table)[N], std::string_view key) {
  for (const TalentRow& r : table)
    if (r.key == key) return true;
  return false;
}

template <std::size_t N>
consteval const TalentRow& row(const TalentRow (&table)[N], std::string_view key) {
  for (const TalentRow& r : table)
    if (r.key == key) return r;
  throw "no such talent entry";
}

// The shared normal-attack values a table has, each at the Normal Attack level.
template <const auto& T>
void sharedHits(CalcState& s, int na) {
  s.ratio1hitDMG = at(row(T, "1hitDMG"), na);
  s.ratio2hitDMG = at(row(T, "2hitDMG"), na);
  s.ratio3hitDMG = at(row(T, "3hitDMG"), na);
  if constexpr (has(T, "4hitDMG")) s.ratio4hitDMG = at(row(T, "4hitDMG"), na);
  if constexpr (has(T, "5hitDMG")) s.ratio5hitDMG = at(row(T, "5hitDMG"), na);
  if constexpr (has(T, "6hitDMG")) s.ratio6hitDMG = at(row(T, "6hitDMG"), na);
  if constexpr (has(T, "AimShootDMG")) s.ratioAimShootDMG = at(row(T, "AimShootDMG"), na);
  if constexpr (has(T, "ChargedAttackDMG")) s.ratioChargedAttackDMG = at(row(T, "ChargedAttackDMG"), na);
  if constexpr (has(T, "ChargedAttackCyclicDMG"))
    s.ratioChargedAttackCyclicDMG = at(row(T, "ChargedAttackCyclicDMG"), na);
  if constexpr (has(T, "ChargedAttackFinalDMG")) s.ratioChargedAttackFinalDMG = at(row(T, "ChargedAttackFinalDMG"), na);
  s.ratioPlungeDMG = at(row(T, "PlungeDMG"), na);
  s.ratioLPlungeDMG = at(row(T, "LPlungeDMG"), na);
  s.ratioHPlungeDMG = at(row(T, "HPlungeDMG"), na);
}

using namespace talentdata;

}  // namespace talent

// ---- Normal-attack panel -----------------------------------------------------------

namespace na {

using S = CalcState;
inline constexpr AttackType normal = AttackType::normal, charged = AttackType::charged, plunge = AttackType::plunge,
                            other = AttackType::other;
inline constexpr Element phys = Element::physical, pyro = Element::pyro, hydro = Element::hydro,
                         electro = Element::electro, cryo = Element::cryo, anemo = Element::anemo, geo = Element::geo,
                         dendro = Element::dendro;

// A fixed text after the key, one ratio -> allatk term of a constant.
inline LineDesc fixedLine(std::string_view key, std::string_view suffix, double ratio, TermType type, Element e,
                          AttackType t) {
  return damageLine(fixedTitle(key, suffix), {{ratio, type}}, e, t);
}

inline LineDesc charged2(ElementRule e) {
  return hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, e, charged, NumForm::two);
}

inline LineDesc aimShot(ElementRule e = phys) { return hitLine("Aim Shoot Damage", &S::ratioAimShootDMG, e, normal); }

// A string shared by two characters: hit 3 lands twice, and the combo counts it twice.
inline BlockDesc spinningBlock(std::string_view character, ElementRule e) {
  const HitString h{{1, 1, 2, 1}, {}, e};
  return BlockDesc(
      character,
      {TileDesc(
           {hitCombo(h)},
           lines(hitRows(h), hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, e, charged),
                 hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, e, charged), plungeRows(e))),
       GapDesc(10)});
}

}  // namespace na

// ---- Option blocks -------------------------------------------------------------------

namespace opts {

using namespace opt;
using S = CalcState;
using C = CharacterId;
inline constexpr NumForm kOne = NumForm::one;

inline constexpr NumForm kWhole = NumForm::whole;

inline constexpr NumForm kTwo = NumForm::twoFixed;

inline const Gap gap{10};

// A line of one control.
inline Line one(Control c) { return line({std::move(c)}); }

// A labelled slider: tr(key) + ": " + the variable.
inline Control stackSlider(std::string_view key, int S::*v, Range r) { return slider({K(key), L(": "), N(v)}, v, r); }

}  // namespace opts

// ---- Card lines ----------------------------------------------------------------------

namespace cards {

using S = CalcState;
inline constexpr TermType kAtk = TermType::allatk;

inline constexpr TermType kDef = TermType::alldef;

inline constexpr TermType kHP = TermType::allHP;

inline constexpr TermType kEM = TermType::allEM;

inline CardLineDesc plain(LineDesc l) { return CardLineDesc{std::move(l)}; }

// The reaction version of `base`, titled head + reaction.
inline CardLineDesc reaction(const LineDesc& base, Amplifier a, LabelDesc head) {
  CardLineDesc d{amplified(base, AmpDesc(a))};
  d.amp = CardAmp{a, head};
  return d;
}

inline HitDesc hit(StateNum ratio, bool ignorereaction = false) {
  return HitDesc{{{ratio, kAtk}}, {}, ignorereaction, 1.0};
}

}  // namespace cards

// ---- Analysis blocks -----------------------------------------------------------------

namespace analysisaids {

using namespace analysis;
using S = CalcState;
using C = CharacterId;
inline Label key(std::string_view k) { return {{std::string(k), true}}; }

// Rows through the damage formula.
inline constexpr RowDesc kFormulaAtk{RowKind::atk, formulaAtk};

inline constexpr RowDesc kFormulaCritRate{RowKind::critRate, formulaCritRate};

inline constexpr RowDesc kFormulaCritDamage{RowKind::critDamage, formulaCritDamage};

inline constexpr RowDesc kFormulaDamageBonus{RowKind::damageBonus, formulaDamageBonus};

inline constexpr RowDesc kFormulaEm{RowKind::em, formulaEm};

// Rows in closed form.
inline constexpr RowDesc kAtk{RowKind::atk, atkRow};

inline constexpr RowDesc kHp{RowKind::hp, hpRow};

inline constexpr RowDesc kCritRate{RowKind::critRate, critRateRow};

inline constexpr RowDesc kCritDamage{RowKind::critDamage, critDamageRow};

inline constexpr RowDesc kDamageBonus{RowKind::damageBonus, damageBonusRow};

inline constexpr RowDesc kEr{RowKind::er, erRow};

inline constexpr RowDesc kHealingBonus{RowKind::healingBonus, healingBonusRow};

// Both.
inline constexpr RowDesc kRes{RowKind::res, resRow};

inline constexpr RowDesc kAmplifyingEm{RowKind::em, amplifyingEm};

inline std::vector<RowDesc> formulaRows(std::initializer_list<RowDesc> more) {
  std::vector<RowDesc> rows{kFormulaAtk, kFormulaCritRate, kFormulaCritDamage, kFormulaDamageBonus, kRes};
  rows.insert(rows.end(), more);
  return rows;
}

inline std::vector<RowDesc> closedRows(std::initializer_list<RowDesc> more) {
  std::vector<RowDesc> rows{kAtk, kCritRate, kCritDamage, kDamageBonus, kRes};
  rows.insert(rows.end(), more);
  return rows;
}

// A hit whose base is ATK (or HP) times its talent ratio alone: the ratio
// cancels in every gain.
inline const ShareDesc kAtkOnly{100.0, Stat::atk};

inline const ShareDesc kHpOnly{100.0, Stat::hp};

// Flat parts that normal attacks get, as the damage formula adds them.
inline std::vector<ShareDesc> setFlats() { return setFlatShares(AttackType::normal); }

inline const ShareDesc kLirabelFlat{
    [](const S& s) {
      return static_cast<double>(s.lirabeldef) *
             (s.lirabelqlvtoratio.at(s.lirabelqlv) + s.lirabelpartynumtoratio.at(s.lirabelpartynum)) / 100;
    },
    Stat::flat, &S::lirabelqOn};

// A base value's parts, the weapons' and the sets' flats among them in the formula's order.
inline std::vector<ShareDesc> shares(std::initializer_list<std::vector<ShareDesc>> groups) {
  std::vector<ShareDesc> out;
  for (const std::vector<ShareDesc>& g : groups) out.insert(out.end(), g.begin(), g.end());
  return out;
}

}  // namespace analysisaids

}  // namespace qm::roster
