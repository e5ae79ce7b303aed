// The blocks of the panel analysis, in the dialog's order.
#include <algorithm>

#include "calc/analysis.h"

// Each block names only what it sets; every other field keeps its default.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace qm::analysis {

namespace {

using S = CalcState;
using C = CharacterId;

Label key(std::string_view k) { return {{std::string(k), true}}; }

// Rows through the damage formula.
constexpr RowDesc kFormulaAtk{RowKind::atk, formulaAtk};
constexpr RowDesc kFormulaCritRate{RowKind::critRate, formulaCritRate};
constexpr RowDesc kFormulaCritDamage{RowKind::critDamage, formulaCritDamage};
constexpr RowDesc kFormulaDamageBonus{RowKind::damageBonus, formulaDamageBonus};
constexpr RowDesc kFormulaEm{RowKind::em, formulaEm};
// Rows in closed form.
constexpr RowDesc kAtk{RowKind::atk, atkRow};
constexpr RowDesc kHp{RowKind::hp, hpRow};
constexpr RowDesc kCritRate{RowKind::critRate, critRateRow};
constexpr RowDesc kCritDamage{RowKind::critDamage, critDamageRow};
constexpr RowDesc kDamageBonus{RowKind::damageBonus, damageBonusRow};
constexpr RowDesc kEr{RowKind::er, erRow};
constexpr RowDesc kHealingBonus{RowKind::healingBonus, healingBonusRow};
// Both.
constexpr RowDesc kRes{RowKind::res, resRow};
constexpr RowDesc kAmplifyingEm{RowKind::em, amplifyingEm};

std::vector<RowDesc> formulaRows(std::initializer_list<RowDesc> more) {
  std::vector<RowDesc> rows{kFormulaAtk, kFormulaCritRate, kFormulaCritDamage, kFormulaDamageBonus, kRes};
  rows.insert(rows.end(), more);
  return rows;
}
std::vector<RowDesc> closedRows(std::initializer_list<RowDesc> more) {
  std::vector<RowDesc> rows{kAtk, kCritRate, kCritDamage, kDamageBonus, kRes};
  rows.insert(rows.end(), more);
  return rows;
}

// A hit whose base is ATK (or HP) times its talent ratio alone: the ratio
// cancels in every gain.
const ShareDesc kAtkOnly{100.0, Stat::atk};
const ShareDesc kHpOnly{100.0, Stat::hp};

// Flat parts that normal attacks get, as the damage formula adds them.
const std::vector<ShareDesc> kSetFlats = setFlatShares(AttackType::normal);
const ShareDesc kLirabelFlat{[](const S& s) {
                               return static_cast<double>(s.lirabeldef) *
                                      (s.lirabelqlvtoratio.at(s.lirabelqlv) +
                                       s.lirabelpartynumtoratio.at(s.lirabelpartynum)) /
                                      100;
                             },
                             Stat::flat, &S::lirabelqOn};

// A base value's parts, the weapons' and the sets' flats among them in the formula's order.
std::vector<ShareDesc> shares(std::initializer_list<std::vector<ShareDesc>> groups) {
  std::vector<ShareDesc> out;
  for (const std::vector<ShareDesc>& g : groups) out.insert(out.end(), g.begin(), g.end());
  return out;
}

// Faylinne: the burst's bonus by the count of Pyro members, and the bonus
// and crit rate that mastery above 200 gives (capped at 80 and 24).
std::optional<double> faylinneBurstBonus(const S& s, long long) {
  if (!s.faylinneqOn) return std::nullopt;
  if (s.faylinneqpyrocount == 1) return s.faylinneMendrasil1PyroDMGBonus;
  if (s.faylinneqpyrocount == 2) return s.faylinneMendrasil2PyroDMGBonus;
  return std::nullopt;
}
std::optional<double> faylinneEmBonus(const S&, long long em) {
  if (em <= 200) return std::nullopt;
  return std::min(static_cast<double>(em - 200) * 0.1, 80.0);
}
double faylinneEmCritRate(const S&, long long em) {
  return em <= 200 ? 0.0 : std::min(static_cast<double>(em - 200) * 0.03, 24.0);
}
// Zerevan: 0.1 bonus per point of mastery, capped at 100.
std::optional<double> zerevanEmBonus(const S&, long long em) {
  return std::min(static_cast<double>(em) * 0.1, 100.0);
}

std::vector<AnalysisBlock> makeBlocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::tervane},
               .target = key("Glissara Arrow All"),
               .attack = {.terms = {{&S::tervaneGlissaraArrowDMG, TermType::allatk}},
                          .element = Element::cryo,
                          .type = AttackType::charged},
               .rows = formulaRows({kAmplifyingEm})});
  b.push_back({.characters = {C::callisra},
               .target = {{"Dorrisel", true}, {"/", false}, {"per loop", true}},
               .attack = {.terms = {{[](const S& s) { return s.ratio1hitDMG * s.callisraDorriselBonus / 100; },
                                     TermType::allatk}},
                          .element = Element::pyro,
                          .type = AttackType::normal},
               .rows = formulaRows({})});
  b.push_back({.characters = {C::sivette},
               .target = key("Drevanni(Cutting)"),
               .attack = {.terms = {{&S::sivetteOrbenelArtDrevanniCuttingDMG, TermType::allatk}},
                          .element = Element::cryo,
                          .type = AttackType::burst},
               .rows = formulaRows({kAmplifyingEm})});
  b.push_back({.characters = {C::talvessa},
               .width = 560,
               .target = key("Sorreval"),
               .attack = {.base = {kAtkOnly}, .element = Element::electro, .type = AttackType::burst},
               .rows = closedRows({{RowKind::er, talvessaEr}})});
  b.push_back({.characters = {C::velnira},
               .target = key("Charged Attack Damage"),
               .attack = {.base = {kAtkOnly},
                          .element = {Element::pyro, &S::velniraeOn, Element::physical},
                          .type = AttackType::charged},
               .rows = closedRows({kAmplifyingEm, {RowKind::hp, velniraHp}})});
  b.push_back({.characters = {C::brenwyn},
               .target = key("Brannvel Sword"),
               .attack = {.base = {kAtkOnly},
                          .bonus = {[](const S& s, long long) { return s.brenwync4On ? std::optional(25.0) : std::nullopt; }},
                          .element = Element::physical,
                          .type = AttackType::burst},
               .rows = closedRows({})});
  b.push_back({.characters = {C::gummel},
               .target = key("Dorrak Skarnelt Combo Slash"),
               .attack = {.base = shares({{{&S::gummelDorrakSkarneltComboSlashDMG, Stat::atk},
                                           {35.0, Stat::def, &S::gummeltalent4On}},
                                          weaponFlatShares(C::gummel, AttackType::charged)}),
                          .element = {Element::geo, &S::gummelqOn, Element::physical},
                          .type = AttackType::charged},
               .rows = closedRows({{RowKind::def, gummelDef}})});
  b.push_back({.characters = {C::pellarn},
               .target = key("High Plunge Damage"),
               .attack = {.base = {kAtkOnly},
                          .element = {Element::anemo, &S::pellarnqOn, Element::physical},
                          .type = AttackType::plunge},
               .rows = closedRows({})});
  b.push_back({.characters = {C::morvath, C::tamsel, C::sennali, C::vorhun, C::diy, C::karveth, C::adrissa,
                              C::lommen, C::tarvanne},
               .width = 300,
               .height = 300,
               .notice = true});
  b.push_back({.characters = {C::quessa},
               .width = 560,
               .target = key("Tesmorai: Kirravel DMG"),
               .attack = {.base = {kAtkOnly}, .element = Element::electro, .type = AttackType::skill},
               .rows = closedRows({{RowKind::em, quessaEm}})});
  b.push_back({.characters = {C::faylinne},
               .width = 560,
               .target = key("Dunsvari Purification DMG"),
               .attack = {.terms = {{&S::faylinneDunsvariPurificationATKDMG, TermType::allatk},
                                    {&S::faylinneDunsvariPurificationEMDMG, TermType::allEM}},
                          .bonus = {faylinneBurstBonus, faylinneEmBonus},
                          .element = Element::dendro,
                          .type = AttackType::skill,
                          .critRate = faylinneEmCritRate},
               .rows = formulaRows({{RowKind::em, faylinneEm}})});
  b.push_back({.characters = {C::strevia},
               .width = 560,
               .target = key("Vendrassil Last Attack DMG"),
               .attack = {.terms = {{&S::streviaVendrassilLastAttackDMG, TermType::allatk}},
                          .element = Element::electro,
                          .type = AttackType::burst},
               .rows = formulaRows({kFormulaEm})});
  b.push_back({.characters = {C::zerevan},
               .width = 560,
               .target = key("Quorindel Single Instance DMG"),
               .attack = {.terms = {{&S::zerevanQuorindelInstanceATKDMG, TermType::allatk},
                                    {&S::zerevanQuorindelInstanceEMDMG, TermType::allEM}},
                          .bonus = {zerevanEmBonus},
                          .element = Element::dendro,
                          .type = AttackType::burst},
               .rows = formulaRows({kFormulaEm})});
  b.push_back({.characters = {C::orzella},
               .width = 560,
               .target = key("Nyxet\u2019s ATK DMG"),
               .attack = {.terms = {{&S::orzellaNyxetsATKDMG, TermType::allatk}},
                          .element = Element::electro,
                          .type = AttackType::skill},
               .rows = formulaRows({kFormulaEm})});
  b.push_back({.characters = {C::kestrin},
               .width = 560,
               .target = key("Skivvar: Malverre 1-Hit DMG"),
               .attack = {.terms = {{[](const S& s) { return s.ratio1hitDMG * s.kestrinSkivvarMalverreDMG / 100; },
                                     TermType::allatk}},
                          .element = Element::anemo,
                          .type = AttackType::normal},
               .rows = formulaRows({})});
  b.push_back({.characters = {C::marrek},
               .target = key("Moirevan 2-Hit Damage"),
               .attack = {.base = shares({{{&S::marrekMoirevan2hitDMG, Stat::atk},
                                           {[](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; },
                                            Stat::hp}},
                                          kSetFlats,
                                          {kLirabelFlat}}),
                          .bonus = {[](const S& s, long long) { return s.marrekc1On ? std::optional(40.0) : std::nullopt; }},
                          .element = Element::hydro,
                          .type = AttackType::normal},
               .rows = closedRows({kHp})});
  b.push_back({.characters = {C::pipsa},
               .target = key("Furnivane Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::pyro, .type = AttackType::burst},
               .rows = closedRows({kAmplifyingEm, kEr})});
  b.push_back({.characters = {C::brunov},
               .target = key("Karvelion Melee Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = closedRows({kAmplifyingEm})});
  b.push_back({.characters = {C::brunov},
               .height = 300,
               .iconCard = false,
               .target = key("Ulvemar Normal Attack Damage"),
               .attack = {.base = shares({{{&S::brunovUlvemar1hitDMG, Stat::atk}}, kSetFlats, {kLirabelFlat}}),
                          .element = Element::hydro,
                          .type = AttackType::normal},
               .rows = closedRows({})});
  b.push_back({.characters = {C::loranth},
               .target = key("Lanvesse Sword:Pellavorn rain sword Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = closedRows({kEr})});
  b.push_back({.characters = {C::siraven},
               .target = key("Marquelle Damage"),
               .attack = {.base = {kHpOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = {kHp, kCritRate, kCritDamage, kDamageBonus, kRes, kEr}});
  b.push_back({.characters = {C::dovrasi},
               .target = {{"Lisvandre", true}, {"1-Hit Damage", true}},
               .attack = {.base = shares({{{&S::ratio1hitDMG, Stat::atk},
                                           {&S::dovrasiLisvandreNormalAttackDMGBonus, Stat::hp, &S::dovrasiqOn, 0.15}},
                                          weaponFlatShares(C::dovrasi, AttackType::normal),
                                          kSetFlats,
                                          {kLirabelFlat}}),
                          .element = Element::hydro,
                          .type = AttackType::normal},
               .rows = {kAtk, kHp, kDamageBonus, kRes, kHealingBonus}});
  return b;
}

}  // namespace

std::span<const AnalysisBlock> analysisBlocks() {
  static const std::vector<AnalysisBlock> blocks = makeBlocks();
  return blocks;
}

}  // namespace qm::analysis
