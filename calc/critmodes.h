#pragma once
// The three critical modes of a precomputed hit: non-critical (nc), expected
// (exp) and critical (c).

namespace qm {

// The factor of a critical hit: 1 + CRIT DMG / 100.
inline double critFactor(double finalCD) { return 1 + finalCD / 100; }

// The expectation factor 1 + (CRIT DMG / 100 × CR′) / 100, where CR′ is the
// CRIT Rate limited to 0..100. It lies between 1 and the critical factor.
inline double expectedFactor(double finalCR, double finalCD) {
  const double cr = finalCR > 100 ? 100.0 : (finalCR < 0 ? 0.0 : finalCR);
  return 1 + (finalCD / 100 * cr) / 100;
}

}  // namespace qm
