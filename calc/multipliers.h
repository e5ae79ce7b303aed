#pragma once
// Enemy RES and DEF multipliers, shared by the engine, the reactions, the
// precomputed hits and the damage formula.

namespace qm {

// RES (whole percent, may be negative) to damage factor.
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
  const double t = 1.0 - defReduction / 100.0;
  return t < 0.0 ? 0.0 : t;
}

// DEF multiplier for character level L, enemy level E and total reduction d.
inline double defMultiplier(int level, int enemyLevel, int defReduction) {
  return (level + 100) / (enemyDefTerm(defReduction) * (enemyLevel + 100) + 100 + level);
}

}  // namespace qm
