#pragma once
// Enemy RES and DEF multipliers, shared by the engine, the reactions, the
// precomputed hits and the damage formula.

namespace qm {

// RES (whole percent, may be negative) to damage factor. Tested in this
// order: below 0, up to 75, 800 and above (immune), else the 76..799 curve.
inline double resMultiplier(int res) {
  if (res < 0) return 1.0 - res / 2.0 / 100.0;
  if (res < 76) return 1.0 - res / 100.0;
  if (res > 799) return 0.0;
  return 1.0 / ((4 * res) / 100.0 + 1.0);
}

// The enemy's DEF term (1 - d/100), scaled by the hit's DEF-ignore factor by
// callers that have one. A reduction of 100 or more leaves no DEF at all:
// clamping at 0 keeps the denominator positive for any level.
inline double enemyDefTerm(int defReduction) {
  if (defReduction == 0) return 1.0;  // the usual case, without the division
  const double t = 1.0 - defReduction / 100.0;
  return t < 0.0 ? 0.0 : t;
}

// Levels below 1 come only from hand-edited builds; they read as 1, so the
// DEF multiplier stays finite and positive whatever a build holds.
inline double defLevel(int level) { return level < 1 ? 1.0 : static_cast<double>(level); }

// The two halves of the DEF multiplier, for callers that apply them one after
// the other: L + 100, and (enemy DEF term) × (E + 100) + 100 + L.
inline double defNumerator(int level) { return defLevel(level) + 100; }
inline double defDenominator(double enemyDefTerm, int level, int enemyLevel) {
  return enemyDefTerm * (defLevel(enemyLevel) + 100) + 100 + defLevel(level);
}

// DEF multiplier for character level L, enemy level E and total reduction d:
// (L + 100) / ((1 - d/100) × (E + 100) + 100 + L).
inline double defMultiplier(int level, int enemyLevel, int defReduction) {
  return defNumerator(level) / defDenominator(enemyDefTerm(defReduction), level, enemyLevel);
}

}  // namespace qm
