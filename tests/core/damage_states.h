#pragma once
// Calculation states with round factors for the damage and what-if tests.
#include "calc/state.h"

namespace damage_states {

inline void setEveryElement(qm::CalcState& s, double dmgPercent, double resMult) {
  for (double* m : {&s.Physicalresmult, &s.Pyroresmult, &s.Hydroresmult, &s.Electroresmult, &s.Cryoresmult,
                    &s.Anemoresmult, &s.Georesmult, &s.Dendroresmult})
    *m = resMult;
  for (double* d : {&s.PhysicalDMGpercent, &s.PyroDMGpercent, &s.HydroDMGpercent, &s.ElectroDMGpercent,
                    &s.CryoDMGpercent, &s.AnemoDMGpercent, &s.GeoDMGpercent, &s.DendroDMGpercent})
    *d = dmgPercent;
}

inline void setReactionFlats(qm::CalcState& s, double scale) {
  s.aggravateDMG = 1000 * scale;
  s.aggravateDMGem100 = 1200 * scale;
  s.aggravateDMGem23 = 1046 * scale;
  s.spreadDMG = 1500 * scale;
  s.spreadDMGem100 = 1800 * scale;
  s.spreadDMGem23 = 1569 * scale;
}

// A state in which every factor is exact in binary:
//   DEF: level 90, enemy 90, no reduction -> 190 / (190 + 190) = 0.5
//   RES: every multiplier 0.75, so DEF x RES = 0.375
//   bonus: every element 50, normal 25, charged 12.5, plunge 37.5, skill 62.5,
//          burst 75, all-DMG 25 -> a normal line has P = 2
//   crit: CR 50, CD 100 -> K = 1 (nc), 1.5 (exp), 2 (c)
//   ATK 2000 on base 1000, DEF 1000, HP 20000, EM 400; aggravate 1000
//   (em100 1200, em23 1046), spread 1500 (1800, 1569); no weapon flat
inline qm::CalcState exactState() {
  qm::CalcState s;
  s.level = 90;
  s.enemylv = 90;
  s.enemydefreduction = 0;
  setEveryElement(s, 50, 0.75);
  s.normalatkDMGpercent = 25;
  s.chargedatkDMGpercent = 12.5;
  s.plungeatkDMGpercent = 37.5;
  s.eskillDMGpercent = 62.5;
  s.eburstDMGpercent = 75;
  s.allDMGpercent = 25;
  s.finalATK = 2000;
  s.baseATK = 1000;
  s.finalDEF = 1000;
  s.finalHP = 20000;
  s.finalEM = 400;
  s.finalCR = 50;
  s.finalCD = 100;
  s.weapon = "none";
  s.weaponref = 1;
  s.character = "tervane";
  setReactionFlats(s, 1);
  return s;
}

// The same with every bonus 0, every RES multiplier 1 and no reaction flat:
// a non-critical line that ignores DEF shows its flats alone.
inline qm::CalcState neutralState() {
  qm::CalcState s = exactState();
  setEveryElement(s, 0, 1);
  s.normalatkDMGpercent = s.chargedatkDMGpercent = s.plungeatkDMGpercent = 0;
  s.eskillDMGpercent = s.eburstDMGpercent = s.allDMGpercent = 0;
  setReactionFlats(s, 0);
  return s;
}

}  // namespace damage_states
