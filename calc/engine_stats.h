#pragma once
// The stat steps of buildcalc: character change, any-buff flag, early talent
// values, enemy DEF reduction, the base stats, critical stats, shield and
// healing, DMG bonuses and enemy RES. Each function runs one step (or a small
// group of them) on the state; buildcalc calls them in order.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "calc/ids.h"
#include "calc/state.h"

namespace qm::steps {

void characterChange(CalcState& s);    // step 1
void clearKeepWeapon(CalcState& s);    // step 2
void anyBuffFlag(CalcState& s);        // step 3
void earlyTalentValues(CalcState& s);  // step 4
void enemyDefReduction(CalcState& s);  // step 5

// What the stat steps look up more than once, resolved once per run.
struct RunKeys {
  std::optional<CharacterId> character;  // nothing for a key outside the roster
};
RunKeys runKeys(const CalcState& s);

void energyRecharge(CalcState& s, const RunKeys& k);    // step 6
void hp(CalcState& s, const RunKeys& k);                // step 7
void def(CalcState& s, const RunKeys& k);               // step 8
void elementalMastery(CalcState& s);                    // step 9
void atk(CalcState& s, const RunKeys& k);               // step 10
void critRate(CalcState& s, const RunKeys& k);          // step 11
void critDmg(CalcState& s, const RunKeys& k);           // step 12
void shieldAndHealing(CalcState& s, const RunKeys& k);  // step 13
void attackTypeBonuses(CalcState& s);                   // step 14
void elementBonuses(CalcState& s, const RunKeys& k);    // step 15
void enemyRes(CalcState& s);                            // step 16

// The default weapon of a built-in character; empty for "diy" and unknown keys.
std::string_view defaultWeapon(std::string_view character);

// Number helpers shared by the stat steps. Inputs are ints of any value a
// loaded build can hold, so integer amounts are formed in 64 bits and
// products of two inputs in double: exact for every value below 2^53 (all
// the game produces), and free of overflow for the rest.
namespace num {

using i64 = long long;

using qm::is;  // by id: a misspelt name does not compile

// The integer product a × b.
constexpr double prod(double a, double b) { return a * b; }

// a × b / 100 with the integer product formed first ("b % of a").
constexpr double pct(i64 a, i64 b) { return prod(static_cast<double>(a), static_cast<double>(b)) / 100.0; }

// A 64-bit amount stored in an int, saturating at the ends.
constexpr int clampInt(i64 v) {
  constexpr i64 lo = std::numeric_limits<int>::min();
  constexpr i64 hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}
// A whole double stored in an int, saturating at the ends; NaN gives 0.
inline int doubleToInt(double v) {
  if (!(v == v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// Nearest integer, halves away from zero (2.5 -> 3, -2.5 -> -3).
inline int roundHalfAway(double x) { return doubleToInt(std::round(x)); }
// Truncated toward zero (18.9 -> 18, -18.9 -> -18).
inline int truncToInt(double x) { return doubleToInt(std::trunc(x)); }

}  // namespace num

}  // namespace qm::steps
