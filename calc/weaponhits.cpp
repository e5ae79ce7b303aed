// Step 20: the extra physical hits of weapon passives, precomputed in the three
// critical modes.
#include "calc/critmodes.h"
#include "calc/engine_steps.h"
#include "calc/multipliers.h"

namespace qm::steps {

namespace {

// What every hit of a run shares.
struct HitContext {
  double atk;
  double physical;   // PhysicalDMGpercent
  double all;        // allDMGpercent
  double levelTerm;  // level + 100
  double defDenominator;
  double resmult;
  double crit;       // 1 + CRIT DMG / 100
  double expected;   // the expectation factor
};

HitContext context(const CalcState& s) {
  HitContext c;
  c.atk = s.finalATK;
  c.physical = s.PhysicalDMGpercent;
  c.all = s.allDMGpercent;
  // The DEF multiplier in its two halves, applied one after the other. The
  // enemy's DEF term is clamped at 0, so the denominator stays positive.
  c.levelTerm = defNumerator(s.level);
  c.defDenominator = defDenominator(enemyDefTerm(s.enemydefreduction), s.level, s.enemylv);
  c.resmult = s.Physicalresmult;
  c.crit = critFactor(s.finalCD);
  c.expected = expectedFactor(s.finalCR, s.finalCD);
  return c;
}

// One hit of share p (ATK percent / 100) whose damage bonus loses d percent.
// The products run left to right; the critical factor follows the ATK share.
void hit(const HitContext& h, double p, long long d, double& nc, double& exp, double& c) {
  const double bonus = 1 + h.physical / 100 + h.all / 100 - static_cast<double>(d) / 100;
  c = h.atk * p * h.crit * bonus * h.levelTerm / h.defDenominator * h.resmult;
  nc = h.atk * p * bonus * h.levelTerm / h.defDenominator * h.resmult;
  exp = nc * h.expected;
}

// An ATK share a·r + b percent, formed as an integer first.
double share(long long a, long long b, long long r) { return static_cast<double>(a * r + b) / 100; }

}  // namespace

void weaponPassiveHits(CalcState& s) {
  const HitContext h = context(s);
  const long long r = s.weaponref;
  const std::string& w = s.weapon;

  hit(h, 1.25, 0, s.aerlithDMGnc, s.aerlithDMGexp, s.aerlithDMGc);
  if (is(w, WeaponId::aulderon)) hit(h, share(20, 60, r), 0, s.aulderonDMGnc, s.aulderonDMGexp, s.aulderonDMGc);
  // Its own DMG bonus share does not count for its hit.
  if (is(w, WeaponId::aurenthe))
    hit(h, share(40, 120, r), 3 * r + 9, s.aurentheDMGnc, s.aurentheDMGexp, s.aurentheDMGc);
  if (is(w, WeaponId::pescarel)) hit(h, share(25, 75, r), 0, s.pescarelDMGnc, s.pescarelDMGexp, s.pescarelDMGc);
  if (is(w, WeaponId::gastrow)) hit(h, share(10, 30, r), 0, s.gastrowDMGnc, s.gastrowDMGexp, s.gastrowDMGc);
  if (is(w, WeaponId::halbrenn)) hit(h, share(5, 15, r), 0, s.halbrennDMGnc, s.halbrennDMGexp, s.halbrennDMGc);
  if (is(w, WeaponId::kaldorin)) {
    hit(h, share(15, 65, r), 0, s.kaldorinDMGnc, s.kaldorinDMGexp, s.kaldorinDMGc);
    hit(h, share(40, 160, r), 0, s.kaldorincryoDMGnc, s.kaldorincryoDMGexp, s.kaldorincryoDMGc);
  }
  if (is(w, WeaponId::vaeldrin)) {
    hit(h, share(15, 65, r), 0, s.vaeldrinDMGnc, s.vaeldrinDMGexp, s.vaeldrinDMGc);
    hit(h, share(40, 160, r), 0, s.vaeldrincryoDMGnc, s.vaeldrincryoDMGexp, s.vaeldrincryoDMGc);
  }
  hit(h, share(5, 15, r), 0, s.aubrevinDMGnc, s.aubrevinDMGexp, s.aubrevinDMGc);
  hit(h, share(15, 25, r), 0, s.aurimelDMGnc, s.aurimelDMGexp, s.aurimelDMGc);
}

}  // namespace qm::steps
