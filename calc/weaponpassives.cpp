// The weapon passives, each declared once: its switches, the flat damage,
// crit rate and extra hits the engine adds, the HP the analysis turns into
// ATK, and its block of the "Weapon" tile under "Weapon bonus". Texts follow
// the refinement r and the final stats; each tile row is followed by a
// 10-pixel gap. An amount that the engine and a text both show is one
// function below, read by both.
#include "calc/weaponpassives.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "calc/options.h"
#include "calc/tables.h"

namespace qm {

// Gives the character's own element, or nothing in three cases: the character is not found, its
// element text does not parse, or the element is physical. The chip test noOwnElement reads the
// empty result and greys out the character-element chip of caldrisse.
std::optional<Element> caldrisseOwnElement(const CalcState& s) {
  const CharacterInfo* c = findCharacter(s.character);
  const std::optional<Element> e = c ? parseElement(c->element) : std::nullopt;
  // An empty e compares unequal to physical, so a failed lookup passes this test and is returned
  // empty by the last line.
  if (e == Element::physical) return std::nullopt;
  return e;
}

namespace {

using S = CalcState;
using W = WeaponId;
using AT = AttackType;

// A·r + B with whole coefficients, and B0 + A·r with fractional ones, evaluated
// in the order the texts write them (0.9 + 0.3r gives 1.7999999999999998 at r = 3).
// A loaded refinement can be any int: whole amounts are formed in 64 bits.
template <int A, int B>
double lin(const S& s) {
  // The cast sits on weaponref, so the product and the sum are both formed in 64 bits and turned
  // into a double once, at the end. lin<40, 120> gives 160 at r = 1 and 320 at r = 5.
  return static_cast<double>(A * static_cast<long long>(s.weaponref) + B);
}
// dec takes its coefficients in tenths: whole template arguments build with
// every compiler, and a quotient by 10.0 is the double nearest the decimal.
template <int B0, int A>
double dec(const S& s) {
  // A may be negative: dec<45, -5> is 4.5 - 0.5r, which is 4.0 at r = 1 and 2.0 at r = 5. Keep the
  // sum as b0 + a * r; another order of evaluation can change the last digit that a plain-form
  // text shows.
  constexpr double b0 = B0 / 10.0, a = A / 10.0;
  return b0 + a * s.weaponref;
}

// The weapon is a template argument, so each instance is an ordinary function whose address can be
// stored in a constexpr table row, with no captured state.
template <W Id>
bool equipped(const S& s) {
  return is(s.weapon, Id);
}
template <W Id>
constexpr StateTest kEquipped = equipped<Id>;
// Both conditions must hold. A raised flag alone does not tell which weapon is held, and marguth's
// flag, for one, is left as it was when its weapon is equipped.
template <W Id, bool S::*Flag>
bool equippedAnd(const S& s) {
  return is(s.weapon, Id) && s.*Flag;
}

// Builds one row of kFlats and picks its activity test from the template arguments: the weapon
// alone when no Flag is given, the weapon and the flag otherwise. The two bools are positional, so
// the true, true of drellium sets percentFirst and afterSets.
template <W Id, bool S::*Flag = nullptr>
constexpr WeaponFlat flat(std::uint8_t types, FlatStat stat, double (*percent)(const S&), bool percentFirst = false,
                          bool afterSets = false) {
  // The choice must be made with if constexpr: the branch not taken is never instantiated, so
  // equippedAnd is not built around a null member pointer.
  if constexpr (Flag == nullptr)
    return {Id, types, stat, percent, nullptr, percentFirst, afterSets, equipped<Id>};
  else
    return {Id, types, stat, percent, Flag, percentFirst, afterSets, equippedAnd<Id, Flag>};
}

// ---- Amounts ---------------------------------------------------------------------

// Flat parts: percent of DEF, HP or EM.
double dunvekarShare(const S& s) { return lin<10, 30>(s); }
// 0.5 + 0.5r percent of HP: 1.0 at r = 1, 1.5 at r = 2, 3.0 at r = 5. The halves are why it uses
// dec and why its text takes the plain number form.
double selvarineShare(const S& s) { return dec<5, 5>(s); }
// 120 percent of EM at r = 1, 240 at r = 5. Read by the kFlats row, by the chip text and by
// drelliumEm, so one edit here moves all three together.
double drelliumShare(const S& s) { return lin<30, 90>(s); }
double dalvorinShare(const S& s) { return lin<40, 120>(s); }
// Extra hits: percent of ATK.
double aerlithHit(const S&) { return 125.0; }
// 20 percent of ATK at r = 1, 40 at r = 5. The hit functions return percents; weaponPassiveHits
// divides them by 100 before use.
double aubrevinHit(const S& s) { return lin<5, 15>(s); }
double aurimelHit(const S& s) { return lin<15, 25>(s); }
double aulderonHit(const S& s) { return lin<20, 60>(s); }
double aurentheHit(const S& s) { return lin<40, 120>(s); }
// The hit's own damage bonus, which does not count for it.
double aurentheHitBonus(const S& s) { return aurentheBonus(s).v; }
// 80 percent at r = 1, 140 at r = 5, against 200 and 360 for the cryo variant below. The two are
// separate rows in makeHits, and both are computed while vaeldrin is held.
double vaeldrinHit(const S& s) { return lin<15, 65>(s); }
double vaeldrinCryoHit(const S& s) { return lin<40, 160>(s); }
double pescarelHit(const S& s) { return lin<25, 75>(s); }
double gastrowHit(const S& s) { return lin<10, 30>(s); }
double kaldorinHit(const S& s) { return lin<15, 65>(s); }
double kaldorinCryoHit(const S& s) { return lin<40, 160>(s); }
double halbrennHit(const S& s) { return lin<5, 15>(s); }

// ---- Engine tables ---------------------------------------------------------------

constexpr WeaponSwitch kSwitches[] = {
    {W::quintarel, &S::quintarelOn},
    {W::quintarel, &S::quintarelOn2},
    {W::aerlith, &S::aerlithOn},
    {W::umbrisk, &S::umbriskOn},
    {W::skorvane, &S::skorvaneOn},
    {W::skorvane, &S::skorvaneOn2},
    {W::corradin, &S::corradinOn},
    {W::caldrisse, &S::caldrisseOn},
    {W::caldrisse, &S::caldrisseOn2},
    {W::vintara, &S::vintaraOn},
    {W::drellium, &S::drelliumOn},
    {W::dalvorin, &S::dalvorinOn},
    {W::vedrossin, &S::vedrossinOn},
    {W::aubrevin, &S::aubrevinOn},
    {W::aubrevin, &S::aubrevinOn2},
    {W::tocharn, &S::tocharnOn},
    {W::merrivane, &S::merrivaneOn},
    {W::quorlane, &S::quorlaneOn},
    {W::ossadel, &S::ossadelOn},
    {W::ossadel, &S::ossadelOn2},
    {W::aurimel, &S::aurimelOn},
    {W::aurimel, &S::aurimelOn2},
    {W::calvoran, &S::calvoranOn},
    {W::calvoran, &S::calvoranOn2, OnSelect::SetFalse},
    {W::tovarisk, &S::tovariskOn},
    {W::tovarisk, &S::tovariskOn2, OnSelect::SetFalse},
    {W::ferrogast, &S::ferrogastOn},
    {W::tolvenic, &S::tolvenicOn},
    {W::hollisant, &S::hollisantOn},
    // Equipping marguth leaves its flag as it was: only its chip raises it.
    {W::marguth, &S::marguthOn, OnSelect::Keep},
    {W::tovrenna, &S::tovrennaOn},
    {W::tovrenna, &S::tovrennaOn2},
    {W::tovrenna, &S::tovrennaOn3},
};

// The 3 matches onVedrossinStackToggled, which keeps vedrossinOn raised only at three stacks.
// Changing one without the other would let the flag and the stack number disagree.
constexpr WeaponStackOnSelect kStacksOnSelect[] = {{W::vedrossin, &S::vedrossinstack, 3}};

// One bit per attack type, so a row can name several with | and oneTermEach can find an overlap
// between two rows with &.
constexpr std::uint8_t kNormal = typeBit(AT::normal), kCharged = typeBit(AT::charged), kSkill = typeBit(AT::skill);
constexpr WeaponFlat kFlats[] = {
    flat<W::dunvekar>(kNormal | kCharged, FlatStat::def, dunvekarShare),
    flat<W::selvarine>(kNormal, FlatStat::hp, selvarineShare),
    flat<W::drellium, &S::drelliumOn>(kNormal | kSkill, FlatStat::em, drelliumShare, true, true),
    flat<W::dalvorin, &S::dalvorinOn>(kCharged, FlatStat::em, dalvorinShare),
};

// A crit rate row names a single attack type, not a mask as the flats do; a weapon that raised the
// rate of two types would need two rows. The amount is the function that the trawnix chip also
// prints.
constexpr WeaponCritRate kCritRates[] = {{W::trawnix, AT::burst, trawnixBurstCritRate}};

// The weapons the hit tables name, each once.
struct HitWeapons {
  // Sized for the case where no two rows share a weapon, here 4 + 1 = 5 places. Places from size
  // onward would hold a value-initialized id that stands for no row, so readers must stop at size.
  std::array<W, std::size(kFlats) + std::size(kCritRates)> ids{};
  std::size_t size = 0;
};
// Collects the weapons at compile time in order of first appearance, the flats before the crit
// rates. The present rows all name different weapons, so the result holds five ids. A new row in
// either table is picked up without an edit here.
consteval HitWeapons hitWeapons() {
  HitWeapons out;
  auto add = [&out](W w) {
    // A weapon found in both tables, or in several rows, still gets one entry; hitTermsOf gathers
    // all its rows in one go. weaponHitTerms stops at the first match, so a second entry could
    // never be reached.
    for (std::size_t i = 0; i < out.size; ++i)
      if (out.ids[i] == w) return;
    out.ids[out.size++] = w;
  };
  for (const WeaponFlat& f : kFlats) add(f.weapon);
  for (const WeaponCritRate& c : kCritRates) add(c.weapon);
  return out;
}
// Must be a constant: its size sets the length of an index sequence and its ids are tested by if
// constexpr.
constexpr HitWeapons kHitWeapons = hitWeapons();

// A hit takes a single flat per place and a single crit rate from its weapon.
consteval bool oneTermEach() {
  // Compares each pair of rows once. Two flats clash when they share the weapon, the place (before
  // or after the sets) and at least one type bit. hitTermsOf assigns its results and does not add
  // them up, so the later of two such rows would silently replace the earlier. The when flag is
  // not looked at, so even rows whose flags exclude each other are refused.
  for (std::size_t i = 0; i < std::size(kFlats); ++i)
    for (std::size_t j = i + 1; j < std::size(kFlats); ++j)
      if (kFlats[i].weapon == kFlats[j].weapon && kFlats[i].afterSets == kFlats[j].afterSets &&
          (kFlats[i].types & kFlats[j].types))
        return false;
  // The same rule for crit rates; since each row has one type, equality takes the place of the bit
  // test.
  for (std::size_t i = 0; i < std::size(kCritRates); ++i)
    for (std::size_t j = i + 1; j < std::size(kCritRates); ++j)
      if (kCritRates[i].weapon == kCritRates[j].weapon && kCritRates[i].type == kCritRates[j].type) return false;
  return true;
}
// Turns a clash into a build error. To give a weapon two amounts at one place, WeaponHitTerms and
// hitTermsOf would have to change first.
static_assert(oneTermEach(), "a weapon with two flats at one place of a hit type, or two crit rates for one type");

// The terms of weapon K of kHitWeapons, unrolled over the constant rows so
// each row's amount is inlined.
template <std::size_t K>
void hitTermsOf(const S& s, AT t, double em, WeaponHitTerms& out) {
  // K is a template argument, so the id is a constant and rows of other weapons can be dropped at
  // compile time. The held weapon is not tested again here: the caller has already matched it
  // against this id.
  constexpr W id = kHitWeapons.ids[K];
  // The outer lambda receives the row numbers as a pack and is called at once; the fold at its end
  // runs the inner lambda for each row.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto flat = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
      constexpr const WeaponFlat& f = kFlats[J];
      // Rows of other weapons leave no code behind in this instance, so what remains at run time
      // is the type test, the flag test and the amount.
      if constexpr (f.weapon == id) {
        // This return leaves the inner lambda for one row only; the fold still goes on to the next
        // row.
        if (!f.hits(t)) return;
        // Rows without a flag hold a null member pointer, which must not be applied to s. The
        // outer test is made at compile time, so the flag read exists only for rows that have one.
        if constexpr (f.when != nullptr)
          if (!(s.*f.when)) return;
        // DEF and HP come from the final stats, but EM is the caller's em, not s.finalEM. Any stat
        // other than def and hp falls through to em, so a new FlatStat value needs its own branch
        // here.
        const double stat = f.stat == FlatStat::def ? s.finalDEF : f.stat == FlatStat::hp ? s.finalHP : em;
        (f.afterSets ? out.hasAfter : out.hasBefore) = true;
        (f.afterSets ? out.after : out.before) = f.amount(s, stat);
      }
    };
    (flat(std::integral_constant<std::size_t, I>{}), ...);
  }
  (std::make_index_sequence<std::size(kFlats)>{});
  // The second pass does the same for the crit rates. It is independent of the first, so a weapon
  // may fill a flat and a crit rate for the same hit.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    auto crit = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
      constexpr const WeaponCritRate& c = kCritRates[J];
      if constexpr (c.weapon == id) {
        // Exact equality, because a crit rate row carries one type and no bit mask.
        if (c.type != t) return;
        // The has flags are set apart from the amounts, so a term that comes to 0 can still be
        // told from a missing one.
        out.hasCritRate = true;
        out.critRate = c.amount(s);
      }
    };
    (crit(std::integral_constant<std::size_t, I>{}), ...);
  }
  (std::make_index_sequence<std::size(kCritRates)>{});
}

// Two rows for one weapon: the first names no flag, the second names lowHPOn, the flag that
// cindravel's second chip toggles. Both amount functions are also printed by those chips.
constexpr WeaponHpToAtk kHpToAtk[] = {{W::cindravel, cindravelHpAtk}, {W::cindravel, cindravelLowHpAtk, &S::lowHPOn}};

// Makes a title whose number is read from the state through the same function that feeds the hit,
// so label and damage follow the refinement together. For gastrow at r = 1 the number 40 stands
// between ":(" and "%)".
LabelDesc refTitle(std::string_view key, StateNum percent, std::string_view prefix = {}) {
  LabelDesc d = numLabel(key, percent, NumForm::whole, ":(", "%)");
  d.prefix = prefix;
  return d;
}

// Each row names its result fields in the order non-critical, expected, critical, and
// weaponPassiveHits passes them on in that order. They share one type, so a swap would compile and
// mix up the modes. The rows marked true after their test are computed whichever weapon is held;
// the others only while theirs is equipped, so otherwise weaponPassiveHits leaves their fields
// untouched.
std::vector<WeaponHit> makeHits() {
  return {
      {W::aerlith, aerlithHit, &S::aerlithDMGnc, &S::aerlithDMGexp, &S::aerlithDMGc,
       refTitle("Talvarunne Physical AoE", aerlithHit), &S::aerlithOn, true},
      {W::aubrevin, aubrevinHit, &S::aubrevinDMGnc, &S::aubrevinDMGexp, &S::aubrevinDMGc,
       refTitle("Ferrovane additional ATK", aubrevinHit), &S::aubrevinOn2, true},
      {W::aurimel, aurimelHit, &S::aurimelDMGnc, &S::aurimelDMGexp, &S::aurimelDMGc,
       refTitle("Sabravel Vacuum Blade AoE", aurimelHit), &S::aurimelOn2, true},
      {W::aulderon, aulderonHit, &S::aulderonDMGnc, &S::aulderonDMGexp, &S::aulderonDMGc,
       refTitle("Vacuum Blade", aulderonHit), kEquipped<W::aulderon>},
      // Its own DMG bonus share does not count for its hit.
      {W::aurenthe, aurentheHit, &S::aurentheDMGnc, &S::aurentheDMGexp, &S::aurentheDMGc,
       refTitle("Physical DMG", aurentheHit, "Aurenthe"), kEquipped<W::aurenthe>, false, aurentheHitBonus},
      {W::vaeldrin, vaeldrinHit, &S::vaeldrinDMGnc, &S::vaeldrinDMGexp, &S::vaeldrinDMGc,
       refTitle("Galdrisse", vaeldrinHit), kEquipped<W::vaeldrin>, false, nullptr, 5},
      {W::vaeldrin, vaeldrinCryoHit, &S::vaeldrincryoDMGnc, &S::vaeldrincryoDMGexp, &S::vaeldrincryoDMGc,
       refTitle("Galdrisse(Affected by Cryo)", vaeldrinCryoHit), kEquipped<W::vaeldrin>},
      {W::pescarel, pescarelHit, &S::pescarelDMGnc, &S::pescarelDMGexp, &S::pescarelDMGc,
       refTitle("a great surge of fish", pescarelHit), kEquipped<W::pescarel>},
      {W::gastrow, gastrowHit, &S::gastrowDMGnc, &S::gastrowDMGexp, &S::gastrowDMGc,
       refTitle("DMG", gastrowHit, "Gastrow"), kEquipped<W::gastrow>},
      {W::kaldorin, kaldorinHit, &S::kaldorinDMGnc, &S::kaldorinDMGexp, &S::kaldorinDMGc,
       refTitle("Kaldorin", kaldorinHit), kEquipped<W::kaldorin>, false, nullptr, 10},
      {W::kaldorin, kaldorinCryoHit, &S::kaldorincryoDMGnc, &S::kaldorincryoDMGexp, &S::kaldorincryoDMGc,
       refTitle("Cryo", kaldorinCryoHit, "Kaldorin"), kEquipped<W::kaldorin>},
      {W::halbrenn, halbrennHit, &S::halbrennDMGnc, &S::halbrennDMGexp, &S::halbrennDMGc,
       refTitle("Halbrenn", halbrennHit), kEquipped<W::halbrenn>},
  };
}

}  // namespace

// Gathers what the held weapon adds to one hit of type t. A weapon outside kHitWeapons yields the
// default result, with nothing filled in. The caller supplies em, which becomes the base of the EM
// flats.
WeaponHitTerms weaponHitTerms(const CalcState& s, AttackType t, double em) {
  WeaponHitTerms out;
  // A fold over || that acts like a chain of if and else: the first id equal to the held weapon
  // runs its hitTermsOf, the comma turns that into true, and the remaining ids are skipped.
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (void)((is(s.weapon, kHitWeapons.ids[K]) && (hitTermsOf<K>(s, t, em, out), true)) || ...);
  }
  (std::make_index_sequence<kHitWeapons.size>{});
  return out;
}

// Multiplies the step's member i by the stack number, while weaponBonusValues works from the
// member v in double.
Num quintarelStackBonus(const CalcState& s) { return product(quintarelStackStep(s).i, s.quintarelstack); }

// Not a plain product: at r = 1 the stacks give 12, 24 and 40, so the third adds more than the
// first two. Every stack value other than 1 and 2 takes the last formula. r is widened first, so a
// large loaded refinement does not overflow int.
Num skorvaneStackBonus(const CalcState& s) {
  const long long r = s.weaponref;
  if (s.skorvanestack == 1) return 3 * r + 9;
  if (s.skorvanestack == 2) return 6 * r + 18;
  return 10 * r + 30;
}

// Built like skorvaneStackBonus: 8, 16 and 28 at r = 1, with the last formula for any stack value
// other than 1 and 2.
Num caldrisseStackBonus(const CalcState& s) {
  const long long r = s.weaponref;
  if (s.caldrissestack == 1) return 2 * r + 6;
  if (s.caldrissestack == 2) return 4 * r + 12;
  return 7 * r + 21;
}

// Converts the energy recharge above 100 into ATK percent, limited by ossadelAtkCap. At r = 1 the
// rate is 28, so er = 180 gives 80 * 28 / 100 = 22.4 before the cap is applied. er is a parameter
// so that the same formula serves both the final value, in ossadelAtk, and whatever value the user
// of weaponErToAtk passes.
double ossadelAtkPercent(const CalcState& s, double er) {
  const long long r = s.weaponref;
  return std::min((er - 100) * static_cast<double>(7 * r + 21) / 100, ossadelAtkCap(s).v);
}

// Writes its result into the state, so it has to run again after a change of refinement, stack or
// flag, and before the lines that read quintarelDMGpercent.
void weaponBonusValues(CalcState& s) {
  // A further bonus that only the "Glissara Bloom" lines pass as their extra:
  // past the third tenth it shrinks.
  if (!s.quintarelOn2) {
    // The field is cleared explicitly; otherwise the amount from an earlier run would remain after
    // the flag goes down.
    s.quintarelDMGpercent = 0.0;
  } else {
    // The step is multiplied by 3 at one or two stacks, by 2 at three, by 1 at four and by 0 at
    // five, so the bonus is gone at the full flight time. The 64-bit copy keeps 5 - stacks from
    // overflowing for extreme loaded values.
    const long long stacks = s.quintarelstack;
    s.quintarelDMGpercent = quintarelStackStep(s).v * static_cast<double>(stacks >= 3 ? 5 - stacks : 3);
  }
}

// The value for display, taken at the final energy recharge; the ossadel chip prints it next to
// its cap.
double ossadelAtk(const CalcState& s) { return ossadelAtkPercent(s, s.finalER); }

// Hands out the function itself, not a number, so the receiver can apply it to its own energy
// recharge. A null result means there is no such conversion, so it must be tested before the call.
ErToAtk weaponErToAtk(const CalcState& s) { return s.ossadelOn ? &ossadelAtkPercent : nullptr; }

// These spans view constant arrays with static lifetime, so callers may keep them.
std::span<const WeaponSwitch> weaponSwitches() { return kSwitches; }
std::span<const WeaponStackOnSelect> weaponStacksOnSelect() { return kStacksOnSelect; }
std::span<const WeaponFlat> weaponFlats() { return kFlats; }
std::span<const WeaponCritRate> weaponCritRates() { return kCritRates; }
std::span<const WeaponHpToAtk> weaponHpToAtk() { return kHpToAtk; }
std::span<const WeaponHit> weaponHits() {
  // Built on the first call and kept for the rest of the program. The vector is const and never
  // grows, so the returned span and pointers into it stay valid.
  static const std::vector<WeaponHit> hits = makeHits();
  return hits;
}

}  // namespace qm

namespace qm::opt {

namespace {

using S = CalcState;
using W = WeaponId;
constexpr NumForm kInt = NumForm::whole;  // integer formulas: exact wholes
constexpr NumForm kDec = NumForm::plain;  // doubles as they are ("4.0", "12.5")
constexpr NumForm kOne = NumForm::one;

// Every row is followed by a 10-pixel gap.
std::vector<Row> rows(std::initializer_list<Line> lines) {
  // n lines become 2n rows, line and gap in turn, with a gap after the last line too. The elements
  // of an initializer list are const, so each line is copied.
  std::vector<Row> out;
  for (const Line& l : lines) {
    out.emplace_back(l);
    out.emplace_back(Gap{10});
  }
  return out;
}

// A display chip whose tap does nothing.
Control show(Text t, StateCond selected = {}) { return displayChip(std::move(t), selected, Tap::none); }

// Stack chips: plain numbers without a tooltip, named after their weapon.
std::vector<Control> stacks(std::string_view weapon, int S::*v, std::initializer_list<int> ks, Tap tap,
                            Handler h = nullptr) {
  // The label parts join to the weapon name, a blank and "stacks:". The chips read and write the
  // int member v, one chip per number in ks.
  std::vector<Control> out = choiceChips({K(weapon), L(" "), K("stacks:")}, v, ks, tap);
  for (Control& c : out) {
    c.tip({});
    // With a handler given, the tap goes to it, and the handler must then store the number itself,
    // as the two stack handlers below do. Without one, the behavior chosen by tap stays.
    if (h) c.onTap(h);
  }
  return out;
}

// ---- Values shown in chip texts -------------------------------------------------

double drelliumEm(const S& s) { return s.finalEM * drelliumShare(s) / 100; }
// The flat ATK that the EM share comes to at the final EM: a share of 50 with 200 EM would show
// 100.
double nocterreAtk(const S& s) { return nocterreEmShare(s).v * s.finalEM / 100.0; }
double dunvekarDmg(const S& s) { return s.finalDEF * dunvekarShare(s) / 100; }
double sahvrenneAtk(const S& s) { return sahvrenneEmShare(s).v * s.finalEM / 100.0; }
// The share counts once per stack, so with the stacks cleared to 0 the chip shows 0.
double sahvrenneStackAtk(const S& s) { return sahvrenneStackEmShare(s).v * s.finalEM * s.sahvrennestack / 100.0; }

// True for an unknown character as well as for a physical one, since both come back empty from
// caldrisseOwnElement.
bool noOwnElement(const S& s) { return !caldrisseOwnElement(s); }

// ---- Handlers ---------------------------------------------------------------------

// Exactly one of the pair is on after any tap.
void onTovariskToggled(CalcState& s, const Report& r) {
  // r.on is the new state of the tapped chip. Switching the first chip off therefore switches the
  // second on, and the pair can never be both off after a tap.
  s.tovariskOn = r.on;
  s.tovariskOn2 = !r.on;
}
// The mirror image of onTovariskToggled; the two must be changed together or the pair loses its
// exclusive state.
void onTovarisk2Toggled(CalcState& s, const Report& r) {
  s.tovariskOn2 = r.on;
  s.tovariskOn = !r.on;
}
// Stack chips report their number in `value`.
void onCalvoranStackChosen(CalcState& s, const Report& r) {
  // The full-stack flag follows the chosen number: 7, the highest chip, raises it and any lower
  // number drops it. No other chip sets calvoranOn2, since the one that shows it does nothing when
  // tapped.
  s.calvoranstack = r.value;
  s.calvoranOn2 = r.value == 7;
}
// Tapping the number already chosen clears the stack to 0; any other number replaces it.
void onVedrossinStackToggled(CalcState& s, const Report& r) {
  s.vedrossinstack = s.vedrossinstack == r.value ? 0 : r.value;
  // Reads the stack just stored, so it must come second. From 2, a tap on 3 stores 3 and raises
  // the flag; a second tap on 3 stores 0 and drops it; a tap on 1 also drops it.
  s.vedrossinOn = r.value == 3 && s.vedrossinstack == 3;
}

// Quintarel's stack k reads as k tenths of a second: how long the arrow is in the air.
std::vector<Control> quintarelTenths() {
  // Label k - 1 belongs to stack k. The loop bound and the table must keep the same length of
  // five, which is also where the factor in weaponBonusValues reaches 0.
  static constexpr std::string_view kTenths[] = {"0.1s", "0.2s", "0.3s", "0.4s", "0.5s"};
  std::vector<Control> chips;
  for (int k = 1; k <= 5; ++k)
    chips.push_back(
        choiceChip({L(kTenths[k - 1])}, &S::quintarelstack, k).tip({}).captioned({K("Arrow flight time:")}));
  return chips;
}

// Shared by the block of orthevan and grevalis and by the one of stralmont. The text and amount
// are the same; only the flag differs, so each block keeps its own shield state.
Control shieldToggle(bool S::*v) {
  return toggleChip({K("Brossamund: While protected by a shield, this ATK increase effect + "),
                     N(brossamundShieldBoost, kInt), L("%")},
                    v);
}

// Builds the whole section once, in display order. The texts hold functions and member pointers,
// not finished numbers, so the same section can be shown for any later state. A block is tied
// either to one or more weapons or to a flag.
Section makeWeapon() {
  Section sec;
  sec.id = "weapon";
  sec.headerKey = "Weapon bonus";
  sec.select = Select::weapon;
  auto& e = sec.entries;
  // Four blocks follow the flag that equipping their weapon raises.
  e.emplace_back(
      Block(rows({line({show({K("Durmaveld1: Normal and Charged Attack DMG + "), N(quintarelBonus, kInt), L("%")}),
                        show({K("Durmaveld2: "), N(quintarelStackStep, kInt),
                              K("% every 0.1s the arrow is in the air for up to 5 times.")})}),
                  line(quintarelTenths())}),
            &S::quintarelOn));
  // The chance is 60 percent at r = 1 and 100 at r = 5, while the interval falls from 4.0 to 2.0
  // seconds. The 125 comes from aerlithHit, the function behind the computed hit.
  e.emplace_back(
      Block(rows({line({show({K("Talvarunne1: Crit DMG + "), N(aerlithCritDamage, kInt), L("%")}),
                        show({K("Talvarunne2: "), N(lin<10, 50>, kInt), K("% chance get a "), N(aerlithHit, kInt),
                              K("% Physical ATK AoE DMG every "), N(dec<45, -5>, kDec), K("s")})})}),
            &S::aerlithOn));
  // Tied to the weapon, not to umbriskOn: the chip toggles that flag, and a block that followed it
  // would vanish as soon as the chip was switched off.
  e.emplace_back(
      Block(W::umbrisk, rows({line({toggleChip({K("Nevaroth: Charged Attack hits on weak points + 10% Movement SPD & "),
                                                N(umbriskAtkPercent, kInt), K("% ATK for 10s")},
                                               &S::umbriskOn)})})));
  e.emplace_back(Block(W::vintara, rows({line({show({K("Dorvansel: HP +"), N(vintaraHpPercent, kInt), K("% & ATK + "),
                                                     N(vintaraHpToAtk, kOne), K("% of Max HP")},
                                                    &S::vintaraOn)})})));
  e.emplace_back(Block(W::corvaigne, rows({line({show({K("DMG"), L(" "), N(corvaigneBonus, kDec), L("%")})})})));
  // The second chip prints the share and what it comes to: at r = 1 with 200 EM, 120 percent and
  // 240. Its flag also gates the flat term in kFlats.
  e.emplace_back(
      Block(W::drellium,
            rows({line({show({K("Crit Rate"), L(" + "), N(drelliumCritRate, kInt), L("%")}),
                        toggleChip({K("Normal Attack DMG"), L("&"), K("Elemental Skill DMG"), L(" + "),
                                    N(drelliumShare, kInt), L("%"), K("EM"), L("("), N(drelliumEm, kOne), L(")")},
                                   &S::drelliumOn)})})));
  e.emplace_back(Block(W::tolvenic,
                       rows({line({toggleChip({K("DMG"), L(" "), N(tolvenicBonus, kInt), L("%")}, &S::tolvenicOn)})})));
  e.emplace_back(Block(W::nocterre, rows({line({show({K("ATK"), L(" + "), N(nocterreAtk, kOne)})})})));
  e.emplace_back(
      Block(W::corradin, rows({line({toggleChip({K("Vollicant: Normal ATK DMG + "), N(corradinNormalBonus, kInt),
                                                 K("% & Charged ATK DMG - "), N(corradinChargedPenalty, kInt), L("%")},
                                                &S::corradinOn)})})));
  e.emplace_back(
      Block(W::solvendry, rows({line({show({K("Crit Rate"), L(" "), N(solvendryCritRate, kDec), L("%")})})})));
  e.emplace_back(Block(W::kottrel, rows({line({show({K("Normal Attack DMG"), L("&"), K("Charged Attack DMG"), L(" + "),
                                                     N(kottrelBonus, kInt), L("%")})})})));
  // The plain form keeps the halves of selvarineShare visible, such as 1.5 at r = 2, where a whole
  // number would hide them.
  e.emplace_back(
      Block(W::selvarine,
            rows({line({show({K("Healing Bonus"), L(" +"), N(selvarineHealingBonus, kDec), L("%/"),
                              K("Normal Attack DMG"), L(" +"), N(selvarineShare, kDec), K("% of Max HP")})})})));
  e.emplace_back(
      Block(W::esmervane, rows({line({show({K("Damage Bonus"), L(" +"), N(esmervaneBonus, kOne), L("%")})})})));
  // The block can follow skorvaneOn because no chip inside it changes that flag; the toggle works
  // on skorvaneOn2. The stack chips use Tap::set, not the clearing kind, as skorvaneStackBonus
  // would give a cleared stack the top amount.
  e.emplace_back(Block(rows({line({show({K("Brellavon1: ATK + "), N(skorvaneAtkPercent, kInt), L("%")}),
                                   toggleChip({K("Brellavon2: Normal ATK DMG +"), N(skorvaneStackBonus, kInt),
                                               K("% Tormvell stack lv"), N(&S::skorvanestack)},
                                              &S::skorvaneOn2)}),
                             line(stacks("Skorvane", &S::skorvanestack, {1, 2, 3}, Tap::set))}),
                       &S::skorvaneOn));
  e.emplace_back(Block(
      W::somnivel,
      rows({line({show({K("DMG"), L(" +"), N(somnivelBonus, kInt), L("% "), K("EM"), L(" +"), N(somnivelEm, kInt)})}),
            line(stacks("somnivel", &S::somnivelstack, {1, 2, 3, 4}, Tap::set))})));
  // The second chip is disabled when noOwnElement holds, with the reason as its text; the first
  // chip is not affected. As with skorvane, the stack chips do not clear, because
  // caldrisseStackBonus gives any value other than 1 and 2 its highest amount.
  e.emplace_back(Block(
      rows({line({show({K("Caldrisse's Edge1: Element DMG + "), N(caldrisseElementBonus, kInt), L("%")}),
                  toggleChip({K("Caldrisse's Edge2: Character Element DMG +"), N(caldrisseStackBonus, kInt),
                              K("% Caldrisse's Emblem lv"), N(&S::caldrissestack)},
                             &S::caldrisseOn2)
                      .disabledWhen(noOwnElement,
                                    {K("The custom character has no element, so this changes none of its damage")})}),
            line(stacks("Caldrisse", &S::caldrissestack, {1, 2, 3}, Tap::set))}),
      &S::caldrisseOn));
  e.emplace_back(Block(
      W::dalvorin,
      rows({line({show({K("All Element DMG + "), N(dalvorinElementBonus, kInt), L("%")}),
                  toggleChip({K("Charged Attack DMG +"), N(dalvorinShare, kInt), K("% of EM")}, &S::dalvorinOn)})})));
  e.emplace_back(
      Block(W::kirovane, rows({line({show({K("Sharrowind1: Element DMG + "), N(kirovaneElementBonus, kInt), L("%")}),
                                     show({K("Sharrowind2: Normal Atk DMG +"), N(kirovaneNormalBonus, kInt),
                                           K("% Dortavel stack"), N(&S::kirovanestack)})}),
                               line(stacks("Kirovane", &S::kirovanestack, {1, 2}, Tap::setOrClear))})));
  e.emplace_back(Block(
      W::aubrevin,
      rows({line({show({K("Ferrovane1: Crit Rate + "), N(aubrevinCritRate, kInt), K("%")}, &S::aubrevinOn),
                  show({K("Ferrovane2: Movement/ATK SPD + 10% & Normal/Charged hit deal additional DMG equal to "),
                        N(aubrevinHit, kInt), K("% ATK for 12s after Elemental Burst")},
                       &S::aubrevinOn2)})})));
  e.emplace_back(
      Block(W::kelvarro, rows({line({show({K("Normal Attack DMG"), L(" +"), N(kelvarroNormalBonus, kInt), L("% &"),
                                           K("Charged Attack DMG"), L(" +"), N(kelvarroChargedBonus, kInt), L("%")}),
                                     toggleChip({K("Energy reaches 100%")}, &S::kelvarroOn)})})));
  // The low-HP chip writes lowHPOn, the flag of the second row in kHpToAtk. That flag has no row
  // in kSwitches, so that table does not raise it when the weapon is equipped.
  e.emplace_back(Block(W::cindravel, rows({line({show({K("Roskander1: HP + "), N(cindravelHpPercent, kInt),
                                                       K("% ATK + "), N(cindravelHpAtk, kOne), K("% of Max HP")}),
                                                 toggleChip({K("Roskander2: When HP is less than 50%, ATK + "),
                                                             N(cindravelLowHpAtk, kOne), K("% of Max HP")},
                                                            &S::lowHPOn)})})));
  // The energy per seed is 4.5 + 1.5r: 6.0 at r = 1 and 12.0 at r = 5.
  e.emplace_back(Block(
      W::tocharn,
      rows({line({show({K("Iskavorre: Gain 1 Legacy Seed by Elemental Skill up to 3.After Elmental Burst regenerates "),
                        N(dec<45, 15>, kDec), K("Energy for each Seed.")},
                       &S::tocharnOn)})})));
  e.emplace_back(Block(
      W::quorlane, rows({line({show({K("Kaverrin: Normal and Charged Attacks DMG + "), N(quorlaneBonus, kInt), L("%")},
                                    &S::quorlaneOn)})})));
  e.emplace_back(Block(W::albrisse,
                       rows({line({show({K("Normal Attack DMG"), L(" +"), N(albrisseNormalBonus, kInt), L("%")})})})));
  e.emplace_back(Block(W::nimbrel, rows({line({show({K("Elemental Skill DMG"), L("&"), K("Elemental Burst DMG"),
                                                     L(" +"), N(nimbrelBonus, kInt), L("%")})})})));
  e.emplace_back(
      Block(W::merrivane,
            rows({line({toggleChip({K("Mirravolt: ATK + "), N(merrivaneAtkPercent, kInt), L("%")}, &S::merrivaneOn)}),
                  line(stacks("Merrivane", &S::merrivanestack, {1, 2, 3}, Tap::set))})));
  // The three modes are one group that can be cleared; their labels are texts.
  e.emplace_back(Block(
      W::tarrisel,
      rows({line(
          {choiceChip({K("ATK"), L(" + "), N(tarriselAtkPercent, kInt), L("%")}, &S::tarriselmode, 1, Tap::setOrClear),
           choiceChip({K("DMG"), L(" + "), N(tarriselBonus, kInt), L("%")}, &S::tarriselmode, 2, Tap::setOrClear),
           choiceChip({K("EM"), L(" + "), N(tarriselEm, kInt)}, &S::tarriselmode, 3, Tap::setOrClear)})})));
  // The second chip has no flag of its own: it lights up from the stack number and goes dark again
  // below 3.
  e.emplace_back(
      Block(W::mirethal, rows({line({show({K("Elemental Skill DMG"), L(" + "), N(mirethalSkillBonus, kInt), L("%")}),
                                     show({K("DMG"), L(" + "), N(mirethalBonus, kInt), L("%")},
                                          [](const S& s) { return s.mirethalstack == 3; })}),
                               line(stacks("Mirethal", &S::mirethalstack, {1, 2, 3}, Tap::set))})));
  // Shows the amount actually reached at the final energy recharge beside its upper limit, so
  // equal numbers mean that the cap is in force.
  e.emplace_back(
      Block(W::ossadel, rows({line({show({K("Evertholm-Undying Hearth1: ATK+"), N(ossadelAtk, kOne), K("% (MAX "),
                                          N(ossadelAtkCap, kInt), L("%)")},
                                         &S::ossadelOn),
                                    toggleChip({K("Evertholm-Undying Hearth2: ER +"), N(ossadelEnergyRecharge, kInt),
                                                K("% after Elemental Burst")},
                                               &S::ossadelOn2)})})));
  e.emplace_back(Block(
      W::aurimel,
      rows({line(
          {show({K("Sabravel1: Crit Rate + "), N(aurimelCritRate, kInt), K("% & Normal ATK SPD + 10%")}, &S::aurimelOn),
           show({K("Sabravel2: Normal/Charged hit have 50% chance to deal additional AoE DMG equal to "),
                 N(aurimelHit, kInt), K("% ATK")},
                &S::aurimelOn2)})})));
  e.emplace_back(Block(
      W::trawnix,
      rows({line({show({K("Elemental Burst Damage"), L(" + "), N(trawnixBurstBonus, kInt), L("%")})}),
            line({show({K("Elemental Burst Critical Rate"), L(" + "), N(trawnixBurstCritRate, kDec), L("%")})})})));
  // Both toggles have their default tap replaced by the paired handlers. With the plain toggle,
  // each chip would change its own flag alone and both bonuses could be on at once.
  e.emplace_back(
      Block(W::tovarisk, rows({line({toggleChip({K("Valorane1: At least 2 opponents nearby,ATK & DEF increased by "),
                                                 L(" + "), N(tovariskAtkDefPercent, kInt), L("%")},
                                                &S::tovariskOn)
                                         .onTap(onTovariskToggled)}),
                               line({toggleChip({K("Valorane2: Fewer than 2 opponents nearby,ATK increased by "),
                                                 L(" + "), N(tovariskLoneAtkPercent, kInt), L("%")},
                                                &S::tovariskOn2)
                                         .onTap(onTovarisk2Toggled)})})));
  e.emplace_back(
      Block(W::ferrogast,
            rows({line({toggleChip({K("Mersevane: Increased DMG against opponents affected by Hydro or Pyro by "),
                                    N(ferrogastBonus, kInt), L("%")},
                                   &S::ferrogastOn)})})));
  e.emplace_back(Block(W::rumbrecht, rows({line({show({K("DMG"), L(" + "), N(rumbrechtBonus, kInt), L("%")})})})));
  // The last chip only displays calvoranOn2. The flag is driven by onCalvoranStackChosen, so the
  // stack chips must keep that handler for the full-stack bonus to come and go.
  e.emplace_back(Block(
      W::calvoran,
      rows({line({toggleChip({K("Aquilorne1: on hit increases ATK by"), N(calvoranAtkStep, kDec), K("% for 6s")},
                             &S::calvoranOn)}),
            line(stacks("Calvoran", &S::calvoranstack, {1, 2, 3, 4, 5, 6, 7}, Tap::set, onCalvoranStackChosen)),
            line({show(
                {K("Aquilorne2: While in maximum stacks, DMG increased by"), N(calvoranFullStackBonus, kInt), L("%")},
                &S::calvoranOn2)})})));
  e.emplace_back(Block(
      W::qassareth, rows({line({show({K("Normal Attack DMG"), N(qassarethNormalBonus, kOne), L("%")})}),
                          line(stacks("Qassareth", &S::qassarethstack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, Tap::set))})));
  // The attack speed, 12 percent at r = 1 and 24 at r = 5, is formed here for the text alone,
  // unlike the amounts that have a named function.
  e.emplace_back(
      Block(W::hollisant, rows({line({show({K("Ballardon1: ATK + "), N(hollisantAtkPercent, kInt), L("% ")}),
                                      toggleChip({K("Ballardon2: Normal ATK SPD + "), N(lin<3, 9>, kInt), L("% & "),
                                                  K("ATK"), L(" +"), N(hollisantSwitchedAtkPercent, kInt), L("%")},
                                                 &S::hollisantOn)})})));
  // Prints the share of DEF and its value: at r = 1 with 1000 DEF, 40 percent and 400.
  e.emplace_back(
      Block(W::dunvekar, rows({line({show({K("Tanvarelle: DEF + "), N(dunvekarDefPercent, kInt), L("% ")}),
                                     show({K("Tanvarelle:Normal and Charged Attack DMG +"), N(dunvekarShare, kInt),
                                           K("% of DEF"), L("("), N(dunvekarDmg, kOne), L(")")})})})));
  e.emplace_back(Block(W::lumivesk, rows({line({show({K("HP"), L(" + "), N(lumiveskHpPercent, kInt), L("% ")}),
                                                show({K("DMG"), L(" + "), N(lumiveskBonus, kInt), L("%")})})})));
  // Equipping marguth leaves its flag as it was: only this chip raises it.
  e.emplace_back(
      Block(W::marguth, rows({line({show({K("Lupressa1: ATK + "), N(marguthAtkPercent, kInt), L("% ")}),
                                    toggleChip({K("Lupressa2:Party Attack +"), N(marguthPartyAtkPercent, kInt), L("%")},
                                               &S::marguthOn)})})));
  // The first text ends in a blank, the second does not.
  e.emplace_back(
      Block(W::tovrenna,
            rows({line({toggleChip({K("ATK"), L(" + "), N(tovrennaAtkPercent, kInt), L("% ")}, &S::tovrennaOn),
                        toggleChip({K("ATK"), L(" + "), N(tovrennaAtkPercent, kInt), L("%")}, &S::tovrennaOn2),
                        toggleChip({K("HP"), L(" + "), N(tovrennaHpPercent, kInt), L("%")}, &S::tovrennaOn3)})})));
  e.emplace_back(
      Block(W::aulderon,
            rows({line({show({K("Velskarin1: DMG + "), N(aulderonBonus, kInt), L("%")}),
                        show({K("Velskarin2: vacuum blade DMG equal to "), N(aulderonHit, kInt), K("% ATK")})})})));
  // The bonus shown here is the one aurentheHitBonus takes off again for the weapon's own hit.
  e.emplace_back(Block(W::aurenthe, rows({line({show({K("DMG"), L(" + "), N(aurentheBonus, kInt), L("%")})})})));
  // One block and one pair of variables for both weapons.
  e.emplace_back(Block({W::orthevan, W::grevalis},
                       rows({line({show({K("Brossamund: on hit increases ATK by"), N(brossamundStep, kInt), L("%")})}),
                             line(stacks("Orthevan", &S::orthevanstack, {1, 2, 3, 4, 5}, Tap::setOrClear)),
                             line({shieldToggle(&S::orthevanshieldOn)})})));
  // The amounts are shared with the block above, but the stack and shield variables are
  // stralmont's own, so choices made for one block do not carry over to the other.
  e.emplace_back(
      Block(W::stralmont, rows({line({show({K("Brossamund: on hit increases ATK by"), N(brossamundStep, kInt), L("%"),
                                            K("Shield Strength"), N(stralmontShieldStrength, kInt), L("%")})}),
                                line(stacks("Stralmont", &S::stralmontstack, {1, 2, 3, 4, 5}, Tap::setOrClear)),
                                line({shieldToggle(&S::stralmontshieldOn)})})));
  e.emplace_back(Block(W::tessarin, rows({line({show({K("ATK"), L("+"), N(tessarinAtkPercent, kDec), L("%")})}),
                                          line(stacks("Tessarin", &S::tessarinstack, {1, 2, 3, 4}, Tap::setOrClear)),
                                          line({show({K("Elemental Skill Damage"), L("&"), K("Elemental Burst Damage"),
                                                      L(" +"), N(tessarinSkillBurstBonus, kInt), L("%")})})})));
  // The handler takes over from the tap kind and keeps vedrossinOn in step with the stack; the
  // last chip merely lights up from that flag.
  e.emplace_back(
      Block(W::vedrossin,
            rows({line({show({K("HP"), L("+"), N(vedrossinHpPercent, kInt), L("% "), K("EM"), L("+"),
                              N(vedrossinStackEm, kInt)})}),
                  line(stacks("Vedrossin", &S::vedrossinstack, {1, 2, 3}, Tap::setOrClear, onVedrossinStackToggled)),
                  line({show({K("EM"), L(" +"), N(vedrossinFullEm, kInt)}, &S::vedrossinOn)})})));
  e.emplace_back(
      Block(W::sahvrenne, rows({line({show({K("ATK"), L(" + "), N(sahvrenneAtk, kOne), L(" "), K("ATK"), L("+"),
                                            N(sahvrenneStackAtk, kOne)})}),
                                line(stacks("Sahvrenne", &S::sahvrennestack, {1, 2, 3}, Tap::setOrClear))})));
  e.emplace_back(Block(W::garrowin, rows({line({show({K("DMG"), L(" + "), N(garrowinBonus, kOne), L("%")})}),
                                          line(stacks("Garrowin", &S::garrowinstack, {1, 2}, Tap::setOrClear))})));
  e.emplace_back(
      Block(W::sorvaline, rows({line({show({K("DMG"), L("+"), N(sorvalineBonus, kInt), L("%")})}),
                                line(stacks("Sorvaline", &S::sorvalinestack, {1, 2, 3, 4}, Tap::setOrClear))})));
  e.emplace_back(
      Block(W::brannoch, rows({line({show({K("ATK"), L("&"), K("DEF"), L("+"), N(brannochPercent, kDec), L("%")})}),
                               line(stacks("Brannoch", &S::brannochstack, {1, 2, 3, 4}, Tap::setOrClear))})));
  e.emplace_back(Block(W::lissander,
                       rows({line({show({K("Brevanol: (per stack)Deal DMG +"), N(lissanderStackStep, kInt), L("%")})}),
                             line(stacks("Lissander", &S::lissanderstack, {1, 2, 3, 4, 5}, Tap::setOrClear))})));
  e.emplace_back(Block(
      W::pescarel, rows({line({show({K("Maressan:Elemental Burst DMG + "), N(pescarelBurstBonus, kInt), L("%")})})})));
  return sec;
}

}  // namespace

// The section is built on the first call and shared afterwards, so callers get a reference that
// stays valid and must not expect a fresh copy per state.
const Section& weaponSection() {
  static const Section s = makeWeapon();
  return s;
}

}  // namespace qm::opt
