#pragma once
// Writing aids for the characters' own files (calc/roster/*.cpp): the
// registration and the short names each kind of part is written with.
#include <cstddef>

#include "calc/damagepanels.h"
#include "calc/roster.h"
#include "calc/talents_data.h"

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
  if constexpr (has(T, "ChargedAttackFinalDMG"))
    s.ratioChargedAttackFinalDMG = at(row(T, "ChargedAttackFinalDMG"), na);
  s.ratioPlungeDMG = at(row(T, "PlungeDMG"), na);
  s.ratioLPlungeDMG = at(row(T, "LPlungeDMG"), na);
  s.ratioHPlungeDMG = at(row(T, "HPlungeDMG"), na);
}

using namespace talentdata;

}  // namespace talent

// ---- Normal-attack panel -----------------------------------------------------------

namespace na {

using S = CalcState;
inline constexpr AttackType normal = AttackType::normal, charged = AttackType::charged,
                            plunge = AttackType::plunge, other = AttackType::other;
inline constexpr Element phys = Element::physical, pyro = Element::pyro, hydro = Element::hydro,
                         electro = Element::electro, cryo = Element::cryo, anemo = Element::anemo,
                         geo = Element::geo, dendro = Element::dendro;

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
      {TileDesc({hitCombo(h)},
                lines(hitRows(h), hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, e, charged),
                      hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, e, charged),
                      plungeRows(e))),
       GapDesc(10)});
}

}  // namespace na

}  // namespace qm::roster
