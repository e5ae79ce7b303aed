// The enemy's RES to each element after every
// reduction, and the RES multiplier of each element.
#include "calc/engine_stats.h"
#include "calc/multipliers.h"
#include "calc/setpassives.h"
#include "calc/roster/adrissa.h"
#include "calc/roster/loranth.h"
#include "calc/roster/morvath.h"
#include "calc/roster/pipsa.h"
#include "calc/roster/sennali.h"
#include "calc/roster/tervane.h"
#include "calc/tables.h"
#include "calc/teambuffs.h"

namespace qm::steps {

using namespace num;

void enemyRes(CalcState& s) {
  const EnemyInfo& enemy = enemyInfo(s.enemytype);  // an unknown type reads type 1
  const std::string& c = s.character;

  // The reductions, each 0 while its condition is off. All are whole numbers,
  // so a RES stays an int; it has no lower or upper bound.
  const i64 morvathe = s.morvatheOn ? morvathDunhallowResShred(s).i : 0;
  const i64 manual = s.manualresdebuffOn ? s.manualresdebuff : 0;
  const i64 torvalisShred = s.torvalisOn ? torvalisResShred(s).i : 0;
  const i64 superconduct = s.superconductOn ? superconductResShred(s).i : 0;
  const i64 isveltq = s.isveltqOn ? truncToInt(supportTable(SupportTable::isveltqlvtoratio).at(s.isveltqlv)) : 0;
  const i64 brenwyn = s.brenwyneresdebuffOn ? truncToInt(s.brenwynSkelluneRESDecrease) : 0;
  const i64 pipsa = is(c, CharacterId::pipsa) && s.pipsac1On ? pipsaC1PyroResShred(s).i : 0;
  const i64 loranth = is(c, CharacterId::loranth) && s.loranthc2On ? loranthC2HydroResShred(s).i : 0;
  const i64 sennali = is(c, CharacterId::sennali) && s.sennalic2resOn ? sennaliC2ResShred(s).i : 0;
  const i64 sylvarenShred = s.sylvaren4On ? sylvarenResShred(s).i : 0;
  const i64 tavizen = s.tavizenqOn ? 30 : 0;
  const i64 adrissa = s.adrissac4resOn ? adrissaC4AnemoResShred(s).i : 0;
  const i64 tervane = s.tervanec1On ? tervaneC1CryoResShred(s).i : 0;
  const i64 geo = s.geo2On ? geoResonanceResShred(s).i : 0;

  // Each RES is stored first, then its multiplier is taken from the stored value.
  s.enemyPhysicalres = clampInt(enemy.physical - brenwyn - morvathe - manual - superconduct - isveltq);
  s.Physicalresmult = resMultiplier(s.enemyPhysicalres);
  s.enemyPyrores = clampInt(enemy.pyro - morvathe - torvalisShred - pipsa - manual);
  s.Pyroresmult = resMultiplier(s.enemyPyrores);
  s.enemyHydrores = clampInt(enemy.hydro - morvathe - torvalisShred - loranth - sennali - manual);
  s.Hydroresmult = resMultiplier(s.enemyHydrores);
  s.enemyDendrores = clampInt(enemy.dendro - morvathe - sylvarenShred - sennali - manual);
  s.Dendroresmult = resMultiplier(s.enemyDendrores);
  s.enemyElectrores = clampInt(enemy.electro - morvathe - torvalisShred - manual);
  s.Electroresmult = resMultiplier(s.enemyElectrores);
  s.enemyAnemores = clampInt(enemy.anemo - morvathe - tavizen - adrissa - manual);
  s.Anemoresmult = resMultiplier(s.enemyAnemores);
  s.enemyCryores = clampInt(enemy.cryo - tervane - brenwyn - torvalisShred - morvathe - manual - isveltq);
  s.Cryoresmult = resMultiplier(s.enemyCryores);
  s.enemyGeores = clampInt(enemy.geo - morvathe - manual - geo);
  s.Georesmult = resMultiplier(s.enemyGeores);
}

}  // namespace qm::steps
