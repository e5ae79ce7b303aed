// Step 18: EM factors, reaction bonuses, transformative reaction damages and
// the catalyze flat values.
#include "calc/engine_steps.h"
#include "calc/tables.h"

namespace qm::steps {

namespace {

using i64 = long long;

// num / den with both formed as integers and divided as doubles. A loaded
// build can hold a negative EM that puts the pole of a factor at zero; the
// factor is 0 there instead of an infinity that would reach every reaction.
double emFactor(i64 num, i64 den) {
  return den != 0 ? static_cast<double>(num) / static_cast<double>(den) : 0.0;
}

double amplifyFactor(i64 em) { return emFactor(25 * em, 9 * (em + 1400)); }
double transformFactor(i64 em) { return emFactor(16 * em, em + 2000); }
double catalyzeFactor(i64 em) { return emFactor(5 * em, em + 1200); }

// Shares that a max HP of the dendro support adds: 0.8 % per 1000 HP up to
// 40 % for catalyze reactions, 2 % per 1000 HP up to 100 % for the others.
double catalyzeHpShare(double hp) { return hp < 50000 ? hp * 0.8 / 100000 : 0.4; }
double otherHpShare(double hp) { return hp < 50000 ? hp * 2 / 100000 : 1.0; }

}  // namespace

void reactions(CalcState& s) {
  const i64 em = s.finalEM;
  s.amplifyEMbonus = amplifyFactor(em);
  s.transformEMbonus = transformFactor(em);
  s.catalyzeEMbonus = catalyzeFactor(em);

  if (s.electroReactionBaseBYlv.empty()) s.electroReactionBaseBYlv = electroReactionBaseBYlv();
  const double base = s.electroReactionBaseBYlv.at(s.level);

  // Shares; each is 0 while its condition is off, so adding it changes nothing.
  const bool ownOlmveridan = s.olmveridanOn && is(s.character, CharacterId::lommen);
  const bool teamOlmveridan = s.olmveridanOn && !is(s.character, CharacterId::lommen);
  const double ownHp = s.finalHP;
  const double teamHp = static_cast<double>(s.lommenhp);
  const double ownCatalyze = ownOlmveridan ? catalyzeHpShare(ownHp) : 0.0;
  const double teamCatalyze = teamOlmveridan ? catalyzeHpShare(teamHp) : 0.0;
  const double ownOther = ownOlmveridan ? otherHpShare(ownHp) : 0.0;
  const double teamOther = teamOlmveridan ? otherHpShare(teamHp) : 0.0;
  const double storm = s.stormaval4On ? 0.4 : 0.0;
  const double stormCatalyze = s.stormaval4On ? 0.2 : 0.0;
  const double pyrelle = s.pyrelle4On ? 0.4 : 0.0;
  const double pyrelleAmplify = s.pyrelle4On ? 0.15 : 0.0;
  const double ilvendry = s.ilvendry4On ? 0.4 + 0.1 * s.ilvendry4stack : 0.0;
  double bellanthHp = 0.0;
  if (s.sennaliBellanthCoreOn && s.finalHP > 30000) {
    bellanthHp = (s.finalHP - 30000) * 0.00009;
    if (bellanthHp > 4) bellanthHp = 4;
  }

  // Catalyze: flat additions to electro and dendro hits.
  const double catalyzeEM100 = catalyzeFactor(em + 100);
  const double catalyzeEM23 = catalyzeFactor(em + 23);
  s.aggravatebonus = 100 * (1 + s.catalyzeEMbonus + stormCatalyze + ownCatalyze + teamCatalyze);
  if (s.aggravateOn) {
    s.aggravateDMG = base * 2 * 1.15 * s.aggravatebonus / 100;
    s.aggravateDMGem100 = base * 2 * 1.15 * (1 + catalyzeEM100 + stormCatalyze + ownCatalyze + teamCatalyze);
    s.aggravateDMGem23 = base * 2 * 1.15 * (1 + catalyzeEM23 + stormCatalyze + ownCatalyze + teamCatalyze);
  } else {
    s.aggravateDMG = s.aggravateDMGem100 = s.aggravateDMGem23 = 0.0;
  }
  s.spreadbonus = 100 * (1 + s.catalyzeEMbonus + ownCatalyze + teamCatalyze);
  if (s.spreadOn) {
    s.spreadDMG = base * 2 * 1.25 * s.spreadbonus / 100;
    s.spreadDMGem100 = base * 2 * 1.25 * (1 + catalyzeEM100 + ownCatalyze + teamCatalyze);
    s.spreadDMGem23 = base * 2 * 1.25 * (1 + catalyzeEM23 + ownCatalyze + teamCatalyze);
  } else {
    s.spreadDMG = s.spreadDMGem100 = s.spreadDMGem23 = 0.0;
  }

  // Transformative reactions: never critical, already against the enemy's RES.
  const double t = s.transformEMbonus;
  auto damage = [base](double factor, double bonus, double resmult) {
    return base * factor * bonus / 100 * resmult;
  };
  s.superconductbonus = 100 * (1 + t + storm);
  s.superconductDMG = damage(1, s.superconductbonus, s.Cryoresmult);
  s.overloadedbonus = 100 * (1 + t + storm + pyrelle);
  s.overloadedDMG = damage(4, s.overloadedbonus, s.Pyroresmult);
  s.bloombonus = 100 * (1 + t + ilvendry + ownOther + teamOther);
  s.bloomDMG = damage(4, s.bloombonus, s.Dendroresmult);
  // Bellanth Cores take the team share only, never the own one.
  s.bellanthcorebonus = 100 * (1 + t + bellanthHp + ilvendry + teamOther);
  s.bellanthcoreDMG = damage(4, s.bellanthcorebonus, s.Dendroresmult);
  s.hyperbloombonus = 100 * (1 + t + storm + ilvendry + ownOther + teamOther);
  s.hyperbloomDMG = damage(6, s.hyperbloombonus, s.Dendroresmult);
  s.burgeonbonus = 100 * (1 + t + pyrelle + ilvendry + ownOther + teamOther);
  s.burgeonDMG = damage(6, s.burgeonbonus, s.Dendroresmult);
  s.burningbonus = 100 * (1 + t + pyrelle + ownOther + teamOther);
  s.burningDMG = damage(0.5, s.burningbonus, s.Pyroresmult);
  s.electrochargedbonus = 100 * (1 + t + storm);
  s.electrochargedDMG = damage(2.4, s.electrochargedbonus, s.Electroresmult);
  s.shatteredbonus = 100 * (1 + t);
  s.shatteredDMG = damage(3, s.shatteredbonus, s.Physicalresmult);

  // The set's bubble keeps its last value while the set is off.
  if (s.nacrelle4On) s.nacrellebubbleDMG = 27000 * s.Physicalresmult;

  s.vaporizebonus = 100 * (1 + s.amplifyEMbonus + pyrelleAmplify);
  s.meltbonus = 100 * (1 + s.amplifyEMbonus + pyrelleAmplify);

  s.swirlbonus = 100 * (1 + t);
  s.swirlHydroDMG = damage(1.2, s.swirlbonus, s.Hydroresmult);
  s.swirlPyroDMG = damage(1.2, s.swirlbonus, s.Pyroresmult);
  s.swirlElectroDMG = damage(1.2, s.swirlbonus, s.Electroresmult);
  s.swirlCryoDMG = damage(1.2, s.swirlbonus, s.Cryoresmult);
}

}  // namespace qm::steps
