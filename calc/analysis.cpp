/*
 * Works out by what percentage the expected damage of a character's key attack grows for fixed
 * stat steps, and turns the results into view rows. analysisFor finds the character's blocks
 * through blocksFor and hands them to evaluate, which calls the row function declared for each
 * row. That function either packs the attack into FormulaArgs for the damage formula or compares
 * only the factors its step changes, since the rest cancel in new / old. The state is only read: a
 * step goes into local copies or arguments, so the rows do not depend on their order.
 */
#include "calc/analysis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "calc/multipliers.h"
#include "calc/setpassives.h"
#include "calc/tables.h"
#include "calc/talents.h"
#include "calc/weaponpassives.h"
#include "calc/weapontable.h"

namespace qm::analysis {

namespace {

// Stands for an empty cell: a row without a single-roll pair, or a block whose enemy is immune.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indexed by the numeric value of RowKind, so the entries must keep the enum's order. The text is
// only shown and the step only calculated with: change both together.
constexpr RowKindInfo kKinds[] = {
    {"ATK", {"+10%", 10}, Increment{"+5.8%", 5.8}},
    {"Crit Rate", {"+10%", 10}, Increment{"+3.9%", 3.9}},
    {"Crit Damage", {"+10%", 10}, Increment{"+7.8%", 7.8}},
    {"Damage Bonus", {"+10%", 10}, std::nullopt},
    {"RES debuff", {"+10%", 10}, std::nullopt},
    {"EM", {"+100", 100}, Increment{"+23", 23}},
    {"Energy Recharge", {"+10%", 10}, Increment{"+6.5%", 6.5}},
    {"HP", {"+10%", 10}, Increment{"+5.8%", 5.8}},
    {"DEF", {"+10%", 10}, Increment{"+7.3%", 7.3}},
    {"Healing Bonus", {"+10%", 10}, std::nullopt},
};

// Each cell of a row: f(step).
template <class F>
Gains perStep(const RowKindInfo& info, F f) {
  // Rows without a single-roll step call f once.
  return {f(info.first.step), info.single ? f(info.single->step) : kNaN};
}

// The key attack as the damage formula takes it, at the current mastery. At
// most a handful of terms and bonuses: small fixed buffers, no allocation.
struct FormulaArgs {
  // Only the first termCount entries are filled, and a term past the fourth is not taken: enlarge
  // the array before declaring an attack with more. The same holds for bonus and bonusCount.
  std::array<BaseSectionItem, 4> terms;
  std::array<double, 4> bonus{};
  std::size_t termCount = 0;
  std::size_t bonusCount = 0;
  Element element = Element::physical;
  double critRate = 0.0;

  // The mastery comes apart from the state so that a caller can ask for the bonuses and the crit
  // rate at a raised value. The terms and the element are read from the state alone.
  FormulaArgs(const KeyAttack& a, const CalcState& s, long long em) : element(a.element(s)) {
    for (const TermDesc& t : a.terms)
      if (termCount < terms.size()) terms[termCount++] = BaseSectionItem(t.ratio(s), t.type);
    // A slot without a value takes up no room, so the bonuses stay packed from index 0.
    for (EmSlot slot : a.bonus)
      if (auto v = slot(s, em); v && bonusCount < bonus.size()) bonus[bonusCount++] = *v;
    critRate = ownCritRate(a, s, em);
  }
  // Points into this object's own array, so the object has to outlive the call that receives it.
  Terms termSpan() const { return {terms.data(), termCount}; }
  Bonuses bonusSpan() const { return {bonus.data(), bonusCount}; }
};

Gains fromRow(const AnalysisRow& row) { return {row.first.gain, row.second ? row.second->gain : kNaN}; }

using Builder = AnalysisRow (*)(const CalcState&, Terms, Bonuses, Element, AttackType, double);
// Serves the four builders that share this signature; the mastery builder takes no crit rate, so
// formulaEm calls it directly.
Gains throughBuilder(const CalcState& s, const KeyAttack& a, Builder build) {
  const FormulaArgs f(a, s, s.finalEM);
  return fromRow(build(s, f.termSpan(), f.bonusSpan(), f.element, a.type, f.critRate));
}

// The melt / vaporize factor's mastery part, formed in 64 bits.
double amplifyingPart(long long em) { return static_cast<double>(25 * em) / static_cast<double>(9 * em + 12600); }

// A - b that saturates instead of overflowing.
int minus(int a, int b) {
  // Only the low end is clamped, which is enough for the positive RES step passed here: the
  // smallest int less 10 stays the smallest int.
  const long long v = static_cast<long long>(a) - b;
  return static_cast<int>(std::max<long long>(v, std::numeric_limits<int>::min()));
}

// The step is a share of base ATK, not of the final value: with a base of 800, +10% adds 80 to the
// final ATK.
Raise raiseAtk(const CalcState& s, const KeyAttack&, double x) {
  return raiseStats(s, Stat::atk, static_cast<double>(s.baseATK) * x / 100);
}
Raise raiseHp(const CalcState& s, const KeyAttack&, double x) {
  return raiseStats(s, Stat::hp, static_cast<double>(s.baseHP) * x / 100);
}
Raise raiseDef(const CalcState& s, const KeyAttack&, double x) {
  return raiseStats(s, Stat::def, static_cast<double>(s.baseDEF) * x / 100);
}
// Adds percent points, which reach the damage only through shares that have a perHealingBonus.
Raise raiseHealingBonus(const CalcState& s, const KeyAttack&, double x) {
  Raise r{currentStats(s)};
  r.stats.healingBonus += x;
  return r;
}

}  // namespace

// The amount is in points of the stat, not percent. Stat::flat raises nothing, as flat parts do
// not grow with a step.
Raise raiseStats(const CalcState& s, Stat stat, double amount) {
  Raise r{currentStats(s)};
  switch (stat) {
    case Stat::atk: r.stats.atk += amount; break;
    case Stat::hp: r.stats.hp += amount; break;
    case Stat::def: r.stats.def += amount; break;
    case Stat::flat: break;
  }
  return r;
}

// Both effects are taken as value after less value before, so a capped one adds only what is left
// below its cap. With min(ER / 4, 75), going from 295 to 305 moves 73.75 to 75: 1.25 points, or
// 0.0125 in the bonus sum.
Raise raiseEr(const CalcState& s, const KeyAttack& a, double x) {
  Raise r{currentStats(s)};
  if (const ErToAtk atkPercent = weaponErToAtk(s)) {
    const double step = atkPercent(s, s.finalER + x) - atkPercent(s, s.finalER);
    // The passive's step is in percent of base ATK, hence the conversion to points.
    r.stats.atk += static_cast<double>(s.baseATK) / 100 * step;
  }
  if (s.coravenne4On && a.type == AttackType::burst)
    r.bonus += (coravenneBurstBonus(s.finalER + x) - coravenneBurstBonus(s.finalER)) / 100;
  return r;
}

const RowKindInfo& rowKindInfo(RowKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

Stats currentStats(const CalcState& s) { return {s.finalATK, s.finalHP, s.finalDEF, s.HBpercent}; }

double ownCritRate(const KeyAttack& a, const CalcState& s, long long em) {
  return a.critRate ? a.critRate(s, em) : 0.0;
}

// Ratios are percentages. A ratio of 200 with a perHealingBonus of 50 at 20% healing bonus becomes
// 200 + 0.5 x 20 = 210, so a stat of 2000 gives 4200.
double baseValue(const KeyAttack& a, const CalcState& s, const Stats& at) {
  double b = 0.0;
  for (const ShareDesc& part : a.base) {
    if (!part.when(s)) continue;
    double ratio = part.ratio(s);
    if (!part.perHealingBonus.isZero()) ratio += part.perHealingBonus(s) / 100 * at.healingBonus;
    switch (part.stat) {
      case Stat::atk: b += ratio / 100 * at.atk; break;
      case Stat::hp: b += ratio / 100 * at.hp; break;
      case Stat::def: b += ratio / 100 * at.def; break;
      // A flat part is already an amount: it is not divided by 100 and takes no healing bonus
      // share.
      case Stat::flat: b += part.ratio(s); break;
    }
  }
  return b;
}

// In the damage formula's order: element, attack type, all, then the extras.
double bonusSum(const KeyAttack& a, const CalcState& s) {
  const Element e = a.element(s);
  double p = 1 + elementDMGpercent(s, e) / 100 + attackTypeDMGpercent(s, a.type) / 100 + s.allDMGpercent / 100;
  for (EmSlot slot : a.bonus)
    if (auto v = slot(s, s.finalEM)) p += *v / 100;
  return p;
}

double critRateOf(const KeyAttack& a, const CalcState& s) {
  return s.finalCR + hitCritRate(s, a.type, ownCritRate(a, s, s.finalEM));
}

double critDamageOf(const KeyAttack& a, const CalcState& s) { return s.finalCD + hitCritDamage(s, a.element(s), 0.0); }

// Crit, RES and the other factors are the same before and after, so they are left out. If the base
// goes from 1000 to 1080 and the sum from 1.5 to 1.52, the gain is 1641.6 / 1500, about 9.44%.
Gains raisedGains(const CalcState& s, const KeyAttack& a, const RowKindInfo& info, RaiseFn raise) {
  const double oldBase = baseValue(a, s, currentStats(s));
  const double oldSum = bonusSum(a, s);
  return perStep(info, [&](double x) {
    const Raise r = raise(s, a, x);
    return damageGain(baseValue(a, s, r.stats) * (oldSum + r.bonus), oldBase * oldSum);
  });
}

// ---- Through the damage formula ------------------------------------------------------

Gains formulaAtk(const CalcState& s, const KeyAttack& a, const RowKindInfo&) {
  return throughBuilder(s, a, buildAtkAnalysis);
}
Gains formulaCritRate(const CalcState& s, const KeyAttack& a, const RowKindInfo&) {
  return throughBuilder(s, a, buildCritAnalysis);
}
Gains formulaCritDamage(const CalcState& s, const KeyAttack& a, const RowKindInfo&) {
  return throughBuilder(s, a, buildCritDAnalysis);
}
Gains formulaDamageBonus(const CalcState& s, const KeyAttack& a, const RowKindInfo&) {
  return throughBuilder(s, a, buildDmgAnalysis);
}
// The bonuses go in at the current mastery; an attack whose own slots grow with mastery needs
// formulaEmRaisingOwn instead.
Gains formulaEm(const CalcState& s, const KeyAttack& a, const RowKindInfo&) {
  const FormulaArgs f(a, s, s.finalEM);
  return fromRow(buildEMAnalysis(s, f.termSpan(), f.bonusSpan(), f.element, a.type));
}
Gains formulaEmRaisingOwn(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  const long long em = s.finalEM;
  const FormulaArgs now(a, s, em);
  const double old =
      calcDMG(s, now.termSpan(), now.bonusSpan(), now.element, a.type, CritMode::exp, {.alonebonusCR = now.critRate});
  return perStep(info, [&](double n) {
    // The state keeps its old mastery: the raised value reaches the attack's own bonuses and crit
    // rate here, and the formula learns of the step through the bonus string below.
    const FormulaArgs raised(a, s, em + static_cast<long long>(n));
    // The comparison is exact because the step is the table's literal 100. Any other step is taken
    // as 23, so the mastery steps in kKinds and these two strings must change together.
    const BonusString bs = n == 100 ? BonusString::em100 : BonusString::em23;
    return damageGain(calcDMG(s, raised.termSpan(), raised.bonusSpan(), raised.element, a.type, CritMode::exp,
                              {.alonebonusCR = raised.critRate, .bonusstring = bs}),
                      old);
  });
}

// ---- Closed forms -------------------------------------------------------------------------

Gains atkRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) { return raisedGains(s, a, i, raiseAtk); }
Gains hpRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) { return raisedGains(s, a, i, raiseHp); }
Gains defRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) { return raisedGains(s, a, i, raiseDef); }
Gains healingBonusRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) {
  return raisedGains(s, a, i, raiseHealingBonus);
}
Gains erRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) { return raisedGains(s, a, i, raiseEr); }

// Only the crit factor changes, so its ratio is the whole gain. The step is added in percent
// points to the rate the hit counts, its own crit rate included.
Gains critRateRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  const double cr = critRateOf(a, s);
  const double cd = critDamageOf(a, s);
  const double old = expectedCritFactor(cd, cr);
  return perStep(info, [&](double x) { return damageGain(expectedCritFactor(cd, cr + x), old); });
}

Gains critDamageRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  const double cr = critRateOf(a, s);
  const double cd = critDamageOf(a, s);
  const double old = expectedCritFactor(cd, cr);
  return perStep(info, [&](double x) { return damageGain(expectedCritFactor(cd + x, cr), old); });
}

Gains damageBonusRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  const double sum = bonusSum(a, s);
  return perStep(info, [&](double x) { return damageGain(sum + x / 100, sum); });
}

// The debuff lowers the resistance, so the step is subtracted. It is cut to an int, so it has to
// be a whole number.
Gains resRow(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  const int res = enemyRes(s, a.element(s));
  return perStep(
      info, [&](double x) { return damageGain(resMultiplier(minus(res, static_cast<int>(x))), resMultiplier(res)); });
}

Gains amplifyingEm(const CalcState& s, const KeyAttack& a, const RowKindInfo& info) {
  // Only Pyro, Hydro and Cryo hits melt or vaporize: mastery adds nothing to another.
  const Element e = a.element(s);
  // Zero rather than NaN: the cells show no growth instead of being empty.
  if (e != Element::pyro && e != Element::hydro && e != Element::cryo) return perStep(info, [](double) { return 0.0; });
  const long long em = s.finalEM;
  const double set = s.pyrelle4On ? pyrelleAmplifyBonus(s).v / 100 : 0.0;
  // The set's share is on both sides and so dampens the gain. Without it, going from 200 to 300
  // mastery moves the factor from 1.3472 to 1.4902, about 10.6%.
  return perStep(info, [&](double n) {
    return damageGain(1 + amplifyingPart(em + static_cast<long long>(n)) + set, 1 + amplifyingPart(em) + set);
  });
}

// Collects the flat parts of the weapons of the character's type, whichever is equipped; each
// keeps its condition, which baseValue tests against the state. Mastery parts are skipped because
// Stats has no mastery to scale them with.
std::vector<ShareDesc> weaponFlatShares(CharacterId c, AttackType t) {
  std::vector<ShareDesc> out;
  const CharacterInfo* info = findCharacter(name(c));
  if (!info) return out;
  const std::vector<WeaponPickerEntry> wielded = weaponPickerEntries(info->wtype);
  for (const WeaponFlat& f : weaponFlats()) {
    if (!f.hits(t) || f.stat == FlatStat::em) continue;
    if (std::none_of(wielded.begin(), wielded.end(),
                     [&](const WeaponPickerEntry& e) { return e.key == name(f.weapon); }))
      continue;
    // With mastery ruled out above, whatever is not DEF counts as HP; a further FlatStat would
    // need its own case.
    out.push_back({f.percent, f.stat == FlatStat::def ? Stat::def : Stat::hp, f.applies});
  }
  return out;
}

std::vector<ShareDesc> setFlatShares(AttackType t) {
  std::vector<ShareDesc> out;
  for (const SetFlat& f : setFlats())
    if (f.type == t) out.push_back({f.expected, Stat::flat, f.flag});
  return out;
}

// ---- Blocks and views ---------------------------------------------------------------------

std::vector<const AnalysisBlock*> blocksFor(std::string_view character) {
  // The pointers refer to the storage behind analysisBlocks; the caller does not own the blocks.
  std::vector<const AnalysisBlock*> out;
  const std::optional<CharacterId> id = characterIdOf(character);
  if (!id) return out;
  for (const AnalysisBlock& b : analysisBlocks())
    if (std::find(b.characters.begin(), b.characters.end(), *id) != b.characters.end()) out.push_back(&b);
  return out;
}

void evaluate(const AnalysisBlock& b, const CalcState& s, AnalysisView& out) {
  // The view keeps a pointer, so the block must outlive it.
  out.block = &b;
  // The notice is tested first, so its attack's element is not asked for.
  out.immune = !b.notice && elementResMult(s, b.attack.element(s)) == 0;
  out.rows.resize(b.rows.size());
  for (std::size_t i = 0; i < b.rows.size(); ++i) {
    const RowKindInfo& info = rowKindInfo(b.rows[i].kind);
    Gains g = b.rows[i].gains(s, b.attack, info);
    // No damage to grow: every cell is empty.
    if (out.immune) g = {kNaN, kNaN};
    // Both cells are written anew, the second cleared where the row has none, since a reused view
    // may still hold another block's pair.
    AnalysisRow& row = out.rows[i];
    row.first = gainPair(info.statKey, info.first.text, false, g.first);
    if (info.single)
      row.second = gainPair(info.statKey, info.single->text, true, g.single);
    else
      row.second.reset();
  }
}

std::vector<AnalysisView> analysisFor(const CalcState& s) {
  std::vector<AnalysisView> out;
  // Each view is filled before the next is added, so the reference from emplace_back is not used
  // after the vector grows.
  for (const AnalysisBlock* b : blocksFor(s.character)) evaluate(*b, s, out.emplace_back());
  return out;
}

// In a label, true marks a piece to translate and false one shown as it stands.
Label targetLine(const AnalysisBlock& b) {
  Label l{{std::string(kTargetKey), true}};
  l.insert(l.end(), b.target.begin(), b.target.end());
  return l;
}

Label cellLabel(const GainPair& p) { return {{std::string(p.statKey), true}, {std::string(p.increment), false}}; }
Label cellText(const GainPair& p) { return {{"DMG", true}, {p.dmgSuffix, false}}; }

}  // namespace qm::analysis
