/*
 * Multiplies a hit's base amount, the sum of its scaling terms and flats, by one bonus factor, the
 * DEF and RES multipliers and a critical factor. Text keys become enum values, and those values
 * index the tables that pick the state fields for an element. The typed entry points first settle
 * the hit's mastery, then ask for the weapon's terms, then run one shared calculation per critical
 * mode; the keyed form only parses and forwards. Final stats, RES multipliers and reaction flats
 * are taken from the state as they stand, so they must be up to date before a call.
 */
#include "calc/damage.h"

#include <array>
#include <cstddef>

#include "calc/multipliers.h"
#include "calc/setpassives.h"
#include "calc/weaponpassives.h"

namespace qm {

namespace {

// Position in a key table is the enum value, in both directions: parsing casts the index to the
// enum and toKey casts back. "hydro" at index 2 is Element::hydro, so a table and its enum must be
// reordered together.
constexpr std::array<std::string_view, 8> kElements = {"physical", "pyro",  "hydro", "electro",
                                                       "cryo",     "anemo", "geo",   "dendro"};
constexpr std::array<std::string_view, 6> kTypes = {"normal", "charged", "plunge", "skill", "burst", "other"};
constexpr std::array<std::string_view, 3> kModes = {"nc", "exp", "c"};
constexpr std::array<std::string_view, 10> kBonusStrings = {"",     "atk10", "atk58", "em100", "em23",
                                                            "cd10", "cd78",  "cr10",  "cr39",  "dmg10"};
// The empty last entry sits at the index of TermType::unknown, which lets toKey look up every term
// type without a special case.
constexpr std::array<std::string_view, 6> kTermTypes = {"allatk", "alldef", "allHP", "allEM", "fix", ""};

// Element DMG bonus, RES multiplier and enemy RES of each element, in enum order.
struct ElementFields {
  double CalcState::*dmg;
  double CalcState::*res;
  int CalcState::*enemyres;
};
constexpr ElementFields kElementFields[] = {
    {&CalcState::PhysicalDMGpercent, &CalcState::Physicalresmult, &CalcState::enemyPhysicalres},
    {&CalcState::PyroDMGpercent, &CalcState::Pyroresmult, &CalcState::enemyPyrores},
    {&CalcState::HydroDMGpercent, &CalcState::Hydroresmult, &CalcState::enemyHydrores},
    {&CalcState::ElectroDMGpercent, &CalcState::Electroresmult, &CalcState::enemyElectrores},
    {&CalcState::CryoDMGpercent, &CalcState::Cryoresmult, &CalcState::enemyCryores},
    {&CalcState::AnemoDMGpercent, &CalcState::Anemoresmult, &CalcState::enemyAnemores},
    {&CalcState::GeoDMGpercent, &CalcState::Georesmult, &CalcState::enemyGeores},
    {&CalcState::DendroDMGpercent, &CalcState::Dendroresmult, &CalcState::enemyDendrores},
};
// This checks the number of rows only. The row order must still match the enum, or a hit would
// read another element's bonus and RES.
static_assert(std::size(kElementFields) == kElements.size());

// Aggravate and spread flats: the em100 / em23 forms stand in for the usual one.
double reactionFlat(BonusString bs, double usual, double em100, double em23) {
  return bs == BonusString::em100 ? em100 : bs == BonusString::em23 ? em23 : usual;
}

// Matches the exact text, case included, so "Pyro" finds nothing. The caller decides whether
// nullopt is an error or a default.
template <class E, std::size_t N>
std::optional<E> find(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (keys[i] == key) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::optional<Element> parseElement(std::string_view key) { return find<Element>(kElements, key); }
std::optional<AttackType> parseAttackType(std::string_view key) { return find<AttackType>(kTypes, key); }
std::optional<CritMode> parseCritMode(std::string_view key) { return find<CritMode>(kModes, key); }
BonusString parseBonusString(std::string_view key) {
  return find<BonusString>(kBonusStrings, key).value_or(BonusString::none);
}
TermType parseTermType(std::string_view key) {
  if (key.empty()) return TermType::unknown;
  return find<TermType>(kTermTypes, key).value_or(TermType::unknown);
}

// The returned views point at string literals, so they stay valid for the whole run.
std::string_view toKey(Element e) { return kElements[static_cast<std::size_t>(e)]; }
std::string_view toKey(AttackType t) { return kTypes[static_cast<std::size_t>(t)]; }
std::string_view toKey(CritMode m) { return kModes[static_cast<std::size_t>(m)]; }
std::string_view toKey(BonusString b) { return kBonusStrings[static_cast<std::size_t>(b)]; }
std::string_view toKey(TermType t) { return kTermTypes[static_cast<std::size_t>(t)]; }

double elementDMGpercent(const CalcState& s, Element e) { return s.*kElementFields[static_cast<std::size_t>(e)].dmg; }
double elementResMult(const CalcState& s, Element e) { return s.*kElementFields[static_cast<std::size_t>(e)].res; }
int enemyRes(const CalcState& s, Element e) { return s.*kElementFields[static_cast<std::size_t>(e)].enemyres; }

double attackTypeDMGpercent(const CalcState& s, AttackType t) {
  switch (t) {
    case AttackType::normal: return s.normalatkDMGpercent;
    case AttackType::charged: return s.chargedatkDMGpercent;
    case AttackType::plunge: return s.plungeatkDMGpercent;
    case AttackType::skill: return s.eskillDMGpercent;
    case AttackType::burst: return s.eburstDMGpercent;
    case AttackType::other: break;
  }
  // Only `other` gets here: such a hit has no attack-type bonus, while element, all-damage and
  // per-call bonuses still apply.
  return 0.0;
}

double hitCritRate(const CalcState& s, AttackType t, double alone) {
  // The weapon is asked with the plain final mastery, since no what-if string reaches this
  // function.
  const WeaponHitTerms w = weaponHitTerms(s, t, s.finalEM);
  if (w.hasCritRate) alone += w.critRate;
  return alone;
}

double hitCritDamage(const CalcState& s, Element e, double alone) {
  if (e == Element::physical && s.teodricc6On) alone += 60;
  return alone;
}

// With 150 crit damage and 70 crit rate the factor is 1 + 1.5 x 70 / 100 = 2.05. A rate of 130
// counts as 100 and gives 2.5, the full critical factor.
double expectedCritFactor(double cd, double cr) {
  if (cr > 100) cr = 100;
  if (cr < 0) cr = 0;
  return 1 + (cd / 100 * cr) / 100;
}

namespace {

// The hit's mastery: a mastery what-if string adds to it.
double hitEm(const CalcState& s, BonusString bs) {
  // This feeds the mastery terms and the weapon's terms. The aggravate and spread flats don't use
  // it; they have their own values for the two mastery strings.
  double em = s.finalEM;
  if (bs == BonusString::em100) em += 100;
  if (bs == BonusString::em23) em += 23;
  return em;
}

// The steps run in a fixed order and every product keeps its written grouping,
// so results agree to the last bit with the formula as written. Integer state
// values take part as doubles: each such product is exact below 2^53, which
// gives the int result without the risk of overflow on outside values. The
// weapon's terms are worked out once for the three modes of a line.
[[gnu::always_inline]] inline double calcDMGWith(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                                                 AttackType type, CritMode mode, const HitOptions& opt, double em,
                                                 const WeaponHitTerms& weapon) {
  const BonusString bs = opt.bonusstring;
  const double cd = hitCritDamage(s, element, opt.alonebonusCD);
  double cr = opt.alonebonusCR;
  // The same addition as in hitCritRate, made from the terms already passed in so that the weapon
  // isn't evaluated again.
  if (weapon.hasCritRate) cr += weapon.critRate;

  // Element bonus, RES multiplier and the element's flat.
  const auto& fields = kElementFields[static_cast<std::size_t>(element)];
  const double dmgEl = s.*fields.dmg;
  const double resMult = s.*fields.res;
  // Everything added to `base` is later multiplied by the bonus, DEF, RES and critical factors,
  // flats included.
  double base = 0.0;
  switch (element) {
    case Element::electro:
      if (!opt.ignorereaction) base += reactionFlat(bs, s.aggravateDMG, s.aggravateDMGem100, s.aggravateDMGem23);
      break;
    case Element::dendro:
      if (!opt.ignorereaction) base += reactionFlat(bs, s.spreadDMG, s.spreadDMGem100, s.spreadDMGem23);
      break;
    case Element::cryo:
      // Either switch brings the flat in, and both together still add it once. With isveltatk at
      // 2000 and a ratio of 24 it adds 480.
      if (s.isveltepressOn || s.isvelteholdOn)
        base += static_cast<double>(s.isveltatk) * s.isveltelvtoratio.at(s.isveltelv) / 100;
      break;
    case Element::anemo:
      if (s.tavizentalentOn) base += static_cast<double>(s.tavizenbasicatk) * 32 / 100;
      break;
    case Element::physical:
    case Element::pyro:
    case Element::hydro:
    case Element::geo: break;
  }

  // Attack-type bonus and the type's flats, in their order.
  const double dmgType = attackTypeDMGpercent(s, type);
  // The two ratios are added before they are applied: 40 and 10 on a lirabeldef of 1500 give 750.
  if (type == AttackType::normal && s.lirabelqOn) {
    base += static_cast<double>(s.lirabeldef) *
            (s.lirabelqlvtoratio.at(s.lirabelqlv) + s.lirabelpartynumtoratio.at(s.lirabelpartynum)) / 100;
  }
  // The weapon's flats are split around the set's because floating-point sums depend on their
  // order; merging the two parts could change the last bit.
  if (weapon.hasBefore) base += weapon.before;
  if (type == AttackType::normal) base = addSetFlats(s, type, mode, base);
  if (weapon.hasAfter) base += weapon.after;

  // Critical factor. The crit what-if strings count in the expectation only.
  double k = 1.0;
  // Crit rate plays no part here: the hit is taken as critical. A finalCD of 150 with 60 of the
  // hit's own gives 3.1. The non-critical mode leaves the factor at 1.
  if (mode == CritMode::c) {
    k = 1 + (s.finalCD + cd) / 100;
  } else if (mode == CritMode::exp) {
    double cdx = s.finalCD + cd;
    if (bs == BonusString::cd10) cdx += 10;
    if (bs == BonusString::cd78) cdx += 7.8;
    // The increments go in before the clamp, so a rate of 98 with cr39 becomes 101.9 and counts as
    // 100.
    double crx = s.finalCR + cr;
    if (bs == BonusString::cr10) crx += 10;
    if (bs == BonusString::cr39) crx += 3.9;
    k = expectedCritFactor(cdx, crx);
  }

  for (const BaseSectionItem& t : terms) {
    switch (t.type) {
      case TermType::allatk: {
        double atk = s.finalATK;
        // The attack increments are a share of base ATK, not of final ATK: with base 800 and final
        // 2000, atk10 gives 2080, and a ratio of 180 then adds 3744.
        if (bs == BonusString::atk10) atk += static_cast<double>(s.baseATK) * 10 / 100;
        if (bs == BonusString::atk58) atk += static_cast<double>(s.baseATK) * 5.8 / 100;
        base += t.ratio / 100 * atk;
        break;
      }
      case TermType::alldef: base += t.ratio / 100 * s.finalDEF; break;
      case TermType::allHP: base += t.ratio / 100 * s.finalHP; break;
      case TermType::allEM: base += t.ratio / 100 * em; break;
      // A fixed term's ratio is the amount itself, so it isn't divided by 100.
      case TermType::fix: base += t.ratio; break;
      case TermType::unknown: break;
    }
  }

  // All damage bonuses are summed into one factor instead of multiplying each other: 46.6 element,
  // 20 type and 15 from `bonus` give 1.816. The dmg10 string joins the same sum.
  double p = 1 + dmgEl / 100 + dmgType / 100 + s.allDMGpercent / 100;
  if (bs == BonusString::dmg10) p += 0.1;
  for (double b : bonus) p += b / 100;

  // DEF: a reduction of 100 or more, or a full ignore, leaves no DEF term; the
  // factors are clamped at 0 so the denominator never turns negative. Levels
  // read as the engine reads them (below 1 as 1).
  // Most hits ignore no DEF: 1 - 0 / 100 is 1 without the division.
  double ignore = opt.ignoreDef == 0 ? 1.0 : 1 - opt.ignoreDef / 100;
  // An ignoreDef of 30 leaves 0.7 of the enemy's term. A value of 120 would give -0.2; clamped to
  // 0, it leaves 100 plus the attacker's level term as the denominator.
  if (ignore < 0) ignore = 0;
  const double defMult =
      defNumerator(s.level) /
      (enemyDefTerm(s.enemydefreduction) * (defLevel(s.enemylv) + 100) * ignore + 100 + defLevel(s.level));

  return base * p * (defMult * resMult) * k;
}

}  // namespace

double calcDMG(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type, CritMode mode,
               const HitOptions& opt) {
  // One mastery value serves both the weapon's terms and the mastery scaling, so a mastery what-if
  // moves both.
  const double em = hitEm(s, opt.bonusstring);
  return calcDMGWith(s, terms, bonus, element, type, mode, opt, em, weaponHitTerms(s, type, em));
}

DamageTriple calcDMGAll(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                        const HitOptions& opt) {
  const double em = hitEm(s, opt.bonusstring);
  const WeaponHitTerms weapon = weaponHitTerms(s, type, em);
  // Apart from the critical factor, the calls differ only in the mode handed to the set's flats.
  return {calcDMGWith(s, terms, bonus, element, type, CritMode::nc, opt, em, weapon),
          calcDMGWith(s, terms, bonus, element, type, CritMode::exp, opt, em, weapon),
          calcDMGWith(s, terms, bonus, element, type, CritMode::c, opt, em, weapon)};
}

DamageResult calcDMG(const CalcState& s, Terms terms, Bonuses bonus, std::string_view element, std::string_view type,
                     std::string_view mode, const HitOptions& opt) {
  // Keys are checked in the order element, type, mode, and the first bad one ends the call with
  // value 0. Later bad keys are not reported.
  const auto e = parseElement(element);
  if (!e) return {0.0, "unknown element \"" + std::string(element) + "\""};
  const auto t = parseAttackType(type);
  if (!t) return {0.0, "unknown attack type \"" + std::string(type) + "\""};
  const auto m = parseCritMode(mode);
  if (!m) return {0.0, "unknown critical mode \"" + std::string(mode) + "\""};
  return {calcDMG(s, terms, bonus, *e, *t, *m, opt), {}};
}

}  // namespace qm
