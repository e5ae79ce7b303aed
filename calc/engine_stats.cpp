// Energy Recharge, HP, DEF, Elemental Mastery,
// ATK, CRIT Rate, CRIT DMG, shield strength and healing. Every bonus adds its
// rows in a fixed order; a row counts only while its condition holds.
#include <algorithm>
#include <optional>

#include "calc/engine_stats.h"
#include "calc/equipment.h"
#include "calc/roster.h"
#include "calc/statpanels.h"
#include "calc/substatlist.h"
#include "calc/tables.h"
#include "calc/talents.h"

namespace qm::steps {

using namespace num;
using panels::baseSumInt;
using panels::bonusSum;
using panels::partSum;
using panels::Stat;

namespace {

// The entry of a weapon table at exactly this level; nullptr when it has none.
const LevelEntry* entryAt(const LevelTable& t, int key) {
  for (int i = 0; i < t.size; ++i)
    if (t.data[i].key == key) return &t.data[i];
  return nullptr;
}

}  // namespace

RunKeys runKeys(const CalcState& s) { return {characterIdOf(s.character)}; }

void energyRecharge(CalcState& s, const RunKeys& k) {
  s.baseER = charLevelValue(CharTable::baseERbyLVL, k.character, s.level);
  if (const LevelEntry* e = entryAt(s.weapontoERpercent, s.weaponlv)) s.weaponERpercent = e->value;
  s.a3ERpercent = mainStatValue(MainStat::ER, s.sstar, s.slv);
  s.a3ERpercentvalue = s.artifact3mainstatcat == mainstat::kEnergyRecharge ? s.a3ERpercent : 0.0;

  s.bonusERpercent = bonusSum(Stat::er, s);
  s.finalER = s.baseER + s.bonusERpercent;
}

// What a percent sub stat of piece n adds to the base, in piece order.
#define QM_PERCENT_OF_BASE(n, stem, base) \
  s.stat##n##stem##value = s.stat##n##stem##On ? base * s.stat##n##stem / 100.0 : 0.0;

void hp(CalcState& s, const RunKeys& k) {
  const int baseHP = charLevelInt(CharTable::baseHPbyLVL, k.character, s.level);
  s.baseHP = baseHP;
  if (const LevelEntry* e = entryAt(s.weapontoHPpercent, s.weaponlv)) {
    s.weaponHPpercent = e->value;
    s.weaponHPpercentvalue = baseHP * s.weaponHPpercent / 100.0;
  } else {
    s.weaponHPpercentvalue = 0.0;
  }
  s.clevelHPpercent = charLevelValue(CharTable::ascHPpercentbyLVL, k.character, s.level);
  QM_PIECES(QM_PERCENT_OF_BASE, hppercent, baseHP)
  s.a1hp = doubleToInt(mainStatValue(MainStat::flatHP, s.fstar, s.flv));
  s.a3HPpercent = mainStatValue(MainStat::hpAtkElemental, s.sstar, s.slv);
  s.a4HPpercent = mainStatValue(MainStat::hpAtkElemental, s.gstar, s.glv);
  s.a5HPpercent = mainStatValue(MainStat::hpAtkElemental, s.cstar, s.clv);
  s.a3HPpercentvalue = s.artifact3mainstatcat == mainstat::kHp ? baseHP * s.a3HPpercent / 100.0 : 0.0;
  s.a4HPpercentvalue = s.artifact4mainstatcat == mainstat::kHp ? baseHP * s.a4HPpercent / 100.0 : 0.0;
  s.a5HPpercentvalue = s.artifact5mainstatcat == mainstat::kHp ? baseHP * s.a5HPpercent / 100.0 : 0.0;

  s.bonusHP = bonusSum(Stat::hp, s);
  s.finalHP = baseHP + s.bonusHP;
}

void def(CalcState& s, const RunKeys& k) {
  const int baseDEF = charLevelInt(CharTable::baseDEFbyLVL, k.character, s.level);
  s.baseDEF = baseDEF;
  s.cleveldefpercent = charLevelValue(CharTable::ascDEFpercentbyLVL, k.character, s.level);
  // A weapon without a DEF% sub stat at this level reads 0.0 here; the main
  // page shows the row only while its value is not 0.
  if (const LevelEntry* e = entryAt(s.weapontodefpercent, s.weaponlv)) {
    s.weapondefpercent = e->value;
    s.weapondefpercentvalue = baseDEF * s.weapondefpercent / 100.0;
  } else {
    s.weapondefpercent = 0.0;
    s.weapondefpercentvalue = 0.0;
  }
  QM_PIECES(QM_PERCENT_OF_BASE, defpercent, baseDEF)
  s.a3defpercent = mainStatValue(MainStat::defPhysical, s.sstar, s.slv);
  s.a4defpercent = mainStatValue(MainStat::defPhysical, s.gstar, s.glv);
  s.a5defpercent = mainStatValue(MainStat::defPhysical, s.cstar, s.clv);
  s.a3defpercentvalue = s.artifact3mainstatcat == mainstat::kDef ? baseDEF * s.a3defpercent / 100.0 : 0.0;
  s.a4defpercentvalue = s.artifact4mainstatcat == mainstat::kDef ? baseDEF * s.a4defpercent / 100.0 : 0.0;
  s.a5defpercentvalue = s.artifact5mainstatcat == mainstat::kDef ? baseDEF * s.a5defpercent / 100.0 : 0.0;

  s.bonusDEF = bonusSum(Stat::def, s);
  s.finalDEF = baseDEF + s.bonusDEF;
}

void elementalMastery(CalcState& s) {
  // Every value here is an int; the fractional rows are rounded on their own
  // before they are added. Whole amounts are summed in double, which is exact
  // for them and cannot overflow whatever a loaded build holds.
  if (const LevelEntry* e = entryAt(s.weapontoEM, s.weaponlv)) s.weaponEM = doubleToInt(e->value);
  s.a3EM = doubleToInt(mainStatValue(MainStat::EM, s.sstar, s.slv));
  s.a4EM = doubleToInt(mainStatValue(MainStat::EM, s.gstar, s.glv));
  s.a5EM = doubleToInt(mainStatValue(MainStat::EM, s.cstar, s.clv));
  s.a3EMvalue = s.artifact3mainstatcat == mainstat::kEm ? s.a3EM : 0;
  s.a4EMvalue = s.artifact4mainstatcat == mainstat::kEm ? s.a4EM : 0;
  s.a5EMvalue = s.artifact5mainstatcat == mainstat::kEm ? s.a5EM : 0;
  s.baseEM = clampInt(baseSumInt(Stat::em, s));
  s.bonusEM = doubleToInt(bonusSum(Stat::em, s));

  // A share is taken from the party's EM without any share itself.
  static const std::vector<int (*)(CalcState&)> shares = hooksOf(&CharacterParts::masteryShare);
  i64 em = i64{s.baseEM} + s.bonusEM;
  for (int (*share)(CalcState&) : shares) em += share(s);
  s.finalEM = clampInt(em);
}

void atk(CalcState& s, const RunKeys& k) {
  s.charbaseATK = charLevelInt(CharTable::baseATKbyLVL, k.character, s.level);
  s.weaponbaseATK = doubleToInt(s.weapontoatk.at(s.weaponlv));
  const int baseATK = clampInt(baseSumInt(Stat::atk, s));
  s.baseATK = baseATK;
  QM_PIECES(QM_PERCENT_OF_BASE, atkpercent, baseATK)
  if (const LevelEntry* e = entryAt(s.weapontoatkpercent, s.weaponlv)) {
    s.weaponatkpercent = e->value;
    s.weaponatkpercentvalue = baseATK * s.weaponatkpercent / 100.0;
  } else {
    s.weaponatkpercent = 0.0;
  }
  s.clevelATKpercent = charLevelValue(CharTable::ascATKpercentbyLVL, k.character, s.level);
  s.a2atk = doubleToInt(mainStatValue(MainStat::flatATK, s.pstar, s.plv));
  s.a3atkpercent = mainStatValue(MainStat::hpAtkElemental, s.sstar, s.slv);
  s.a4atkpercent = mainStatValue(MainStat::hpAtkElemental, s.gstar, s.glv);
  s.a5atkpercent = mainStatValue(MainStat::hpAtkElemental, s.cstar, s.clv);
  s.a3atkpercentvalue = s.artifact3mainstatcat == mainstat::kAtk ? baseATK * s.a3atkpercent / 100.0 : 0.0;
  s.a4atkpercentvalue = s.artifact4mainstatcat == mainstat::kAtk ? baseATK * s.a4atkpercent / 100.0 : 0.0;
  s.a5atkpercentvalue = s.artifact5mainstatcat == mainstat::kAtk ? baseATK * s.a5atkpercent / 100.0 : 0.0;

  s.bonusATK = bonusSum(Stat::atk, s);
  s.finalATK = baseATK + s.bonusATK;
}

void critRate(CalcState& s, const RunKeys& k) {
  s.baseCR = charLevelValue(CharTable::baseCRbyLVL, k.character, s.level);
  const LevelEntry* e = entryAt(s.weapontoCRpercent, s.weaponlv);
  s.weaponCRpercent = e ? e->value : 0.0;
  s.a5CRpercent = mainStatValue(MainStat::CR, s.cstar, s.clv);
  s.a5CRpercentvalue = s.artifact5mainstatcat == mainstat::kCritRate ? s.a5CRpercent : 0.0;

  s.bonusCRpercent = bonusSum(Stat::critRate, s);
  // Stored unclamped; readers that use it as a chance limit it themselves.
  s.finalCR = s.baseCR + s.bonusCRpercent;
  // Burst hits only; not part of finalCR.
  s.trawnixburstCRpercent = bonusSum(Stat::burstCrit, s);
}

void critDmg(CalcState& s, const RunKeys& k) {
  s.baseCD = charLevelValue(CharTable::baseCDbyLVL, k.character, s.level);
  if (const LevelEntry* e = entryAt(s.weapontoCDpercent, s.weaponlv)) s.weaponCDpercent = e->value;
  s.a5CDpercent = mainStatValue(MainStat::CD, s.cstar, s.clv);
  s.a5CDpercentvalue = s.artifact5mainstatcat == mainstat::kCritDamage ? s.a5CDpercent : 0.0;

  s.bonusCDpercent = bonusSum(Stat::critDmg, s);
  s.finalCD = s.baseCD + s.bonusCDpercent;
}

void shieldAndHealing(CalcState& s, const RunKeys& k) {
  s.shieldstrengthpercent = bonusSum(Stat::shield, s);
  s.clevelHBpercent = charLevelValue(CharTable::ascHBpercentbyLVL, k.character, s.level);
  s.a5HBpercent = mainStatValue(MainStat::HB, s.cstar, s.clv);
  s.HBpercent = bonusSum(Stat::healing, s);
  s.healingreceivedpercent = partSum(Stat::healing, panels::kSecond, s);
}

}  // namespace qm::steps
