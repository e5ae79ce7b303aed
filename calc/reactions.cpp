// EM factors, reaction bonuses, transformative reaction damages and
// the catalyze flat values.
#include <utility>

#include "calc/engine_steps.h"
#include "calc/statpanels.h"
#include "calc/tables.h"

namespace qm::steps {

namespace {

using i64 = long long;
using panels::Stat;

// num / den with both formed as integers and divided as doubles. A loaded
// build can hold a negative EM that puts the pole of a factor at zero; the
// factor is 0 there instead of an infinity that would reach every reaction.
double emFactor(i64 num, i64 den) { return den != 0 ? static_cast<double>(num) / static_cast<double>(den) : 0.0; }

double amplifyFactor(i64 em) { return emFactor(25 * em, 9 * (em + 1400)); }
double transformFactor(i64 em) { return emFactor(16 * em, em + 2000); }
double catalyzeFactor(i64 em) { return emFactor(5 * em, em + 1200); }

// The reaction's bonus in percent: 100 x (1 + its rows, its EM factor first).
double reactionBonus(Stat reaction, const CalcState& s) { return 100 * panels::bonusSumFrom(reaction, s, 1.0); }
// 1 + another EM factor + the reaction's other rows, in order.
double multiplier(Stat reaction, const CalcState& s, double factor) {
  return panels::bonusSumAfterFirst(reaction, s, 1 + factor);
}

using S = CalcState;

// Each reaction's bonus, in percent.
constexpr std::pair<Stat, double S::*> kBonuses[] = {
    {Stat::aggravate, &S::aggravatebonus},
    {Stat::spread, &S::spreadbonus},
    {Stat::superconduct, &S::superconductbonus},
    {Stat::overloaded, &S::overloadedbonus},
    {Stat::bloom, &S::bloombonus},
    {Stat::bellanthCore, &S::bellanthcorebonus},
    {Stat::hyperbloom, &S::hyperbloombonus},
    {Stat::burgeon, &S::burgeonbonus},
    {Stat::burning, &S::burningbonus},
    {Stat::electroCharged, &S::electrochargedbonus},
    {Stat::shattered, &S::shatteredbonus},
    {Stat::vaporize, &S::vaporizebonus},
    {Stat::melt, &S::meltbonus},
    {Stat::swirl, &S::swirlbonus},
};

// Transformative reactions: never critical, already against the enemy's RES.
struct Transformative {
  double S::*dmg;
  double factor;
  double S::*bonus;
  double S::*resmult;
};
constexpr Transformative kTransformative[] = {
    {&S::superconductDMG, 1, &S::superconductbonus, &S::Cryoresmult},
    {&S::overloadedDMG, 4, &S::overloadedbonus, &S::Pyroresmult},
    {&S::bloomDMG, 4, &S::bloombonus, &S::Dendroresmult},
    {&S::bellanthcoreDMG, 4, &S::bellanthcorebonus, &S::Dendroresmult},
    {&S::hyperbloomDMG, 6, &S::hyperbloombonus, &S::Dendroresmult},
    {&S::burgeonDMG, 6, &S::burgeonbonus, &S::Dendroresmult},
    {&S::burningDMG, 0.5, &S::burningbonus, &S::Pyroresmult},
    {&S::electrochargedDMG, 2.4, &S::electrochargedbonus, &S::Electroresmult},
    {&S::shatteredDMG, 3, &S::shatteredbonus, &S::Physicalresmult},
    {&S::swirlHydroDMG, 1.2, &S::swirlbonus, &S::Hydroresmult},
    {&S::swirlPyroDMG, 1.2, &S::swirlbonus, &S::Pyroresmult},
    {&S::swirlElectroDMG, 1.2, &S::swirlbonus, &S::Electroresmult},
    {&S::swirlCryoDMG, 1.2, &S::swirlbonus, &S::Cryoresmult},
};

}  // namespace

void reactions(CalcState& s) {
  const i64 em = s.finalEM;
  s.amplifyEMbonus = amplifyFactor(em);
  s.transformEMbonus = transformFactor(em);
  s.catalyzeEMbonus = catalyzeFactor(em);
  for (const auto& [reaction, bonus] : kBonuses) s.*bonus = reactionBonus(reaction, s);

  if (s.electroReactionBaseBYlv.empty()) s.electroReactionBaseBYlv = electroReactionBaseBYlv();
  const double base = s.electroReactionBaseBYlv.at(s.level);

  // Catalyze: flat additions to electro and dendro hits.
  const double catalyzeEM100 = catalyzeFactor(em + 100);
  const double catalyzeEM23 = catalyzeFactor(em + 23);
  if (s.aggravateOn) {
    s.aggravateDMG = base * 2 * 1.15 * s.aggravatebonus / 100;
    s.aggravateDMGem100 = base * 2 * 1.15 * multiplier(Stat::aggravate, s, catalyzeEM100);
    s.aggravateDMGem23 = base * 2 * 1.15 * multiplier(Stat::aggravate, s, catalyzeEM23);
  } else {
    s.aggravateDMG = s.aggravateDMGem100 = s.aggravateDMGem23 = 0.0;
  }
  if (s.spreadOn) {
    s.spreadDMG = base * 2 * 1.25 * s.spreadbonus / 100;
    s.spreadDMGem100 = base * 2 * 1.25 * multiplier(Stat::spread, s, catalyzeEM100);
    s.spreadDMGem23 = base * 2 * 1.25 * multiplier(Stat::spread, s, catalyzeEM23);
  } else {
    s.spreadDMG = s.spreadDMGem100 = s.spreadDMGem23 = 0.0;
  }

  for (const Transformative& r : kTransformative) s.*r.dmg = base * r.factor * (s.*r.bonus) / 100 * (s.*r.resmult);

  // The set's bubble keeps its last value while the set is off.
  if (s.nacrelle4On) s.nacrellebubbleDMG = 27000 * s.Physicalresmult;
}

}  // namespace qm::steps
