// Steps 6 to 13 of buildcalc: Energy Recharge, HP, DEF, Elemental Mastery,
// ATK, CRIT Rate, CRIT DMG, shield strength and healing. Every bonus adds its
// rows in a fixed order; a row counts only while its condition holds.
#include <algorithm>
#include <optional>

#include "calc/engine_stats.h"
#include "calc/tables.h"
#include "calc/talents.h"

namespace qm::steps {

using namespace num;

namespace {

// The entry of a weapon table at exactly this level; nullptr when it has none.
const LevelEntry* entryAt(const LevelTable& t, int key) {
  for (int i = 0; i < t.size; ++i)
    if (t.data[i].key == key) return &t.data[i];
  return nullptr;
}

}  // namespace

void energyRecharge(CalcState& s) {
  const i64 r = s.weaponref;
  s.baseER = charLevelValue(CharTable::baseERbyLVL, s.character, s.level);
  if (const LevelEntry* e = entryAt(s.weapontoERpercent, s.weaponlv)) s.weaponERpercent = e->value;
  s.a3ERpercent = mainStatValue(MainStat::ER, s.sstar, s.slv);
  s.a3ERpercentvalue = s.artifact3mainstatcat == 5 ? s.a3ERpercent : 0.0;

  double b = 0.0;
  b += s.weaponERpercent;
  b += s.a3ERpercentvalue;
  if (s.stat1ERpercentOn) b += s.stat1ERpercent;
  if (s.stat2ERpercentOn) b += s.stat2ERpercent;
  if (s.stat3ERpercentOn) b += s.stat3ERpercent;
  if (s.stat4ERpercentOn) b += s.stat4ERpercent;
  if (s.stat5ERpercentOn) b += s.stat5ERpercent;
  if (s.coravenne2On) b += 20;
  if (s.manualERpercentOn) b += s.manualERpercent;
  if (s.ossadelOn2) b += 5 * r + 25;
  if (is(s.character, CharacterId::strevia) && s.streviatalent4On) b += 15;
  s.bonusERpercent = b;
  s.finalER = s.baseER + s.bonusERpercent;
}

void hp(CalcState& s) {
  const i64 r = s.weaponref;
  const int baseHP = charLevelInt(CharTable::baseHPbyLVL, s.character, s.level);
  s.baseHP = baseHP;
  if (const LevelEntry* e = entryAt(s.weapontoHPpercent, s.weaponlv)) {
    s.weaponHPpercent = e->value;
    s.weaponHPpercentvalue = baseHP * s.weaponHPpercent / 100.0;
  } else {
    s.weaponHPpercentvalue = 0.0;
  }
  s.clevelHPpercent = charLevelValue(CharTable::ascHPpercentbyLVL, s.character, s.level);
  s.stat1hppercentvalue = s.stat1hppercentOn ? baseHP * s.stat1hppercent / 100.0 : 0.0;
  s.stat2hppercentvalue = s.stat2hppercentOn ? baseHP * s.stat2hppercent / 100.0 : 0.0;
  s.stat3hppercentvalue = s.stat3hppercentOn ? baseHP * s.stat3hppercent / 100.0 : 0.0;
  s.stat4hppercentvalue = s.stat4hppercentOn ? baseHP * s.stat4hppercent / 100.0 : 0.0;
  s.stat5hppercentvalue = s.stat5hppercentOn ? baseHP * s.stat5hppercent / 100.0 : 0.0;
  s.a1hp = doubleToInt(mainStatValue(MainStat::flatHP, s.fstar, s.flv));
  s.a3HPpercent = mainStatValue(MainStat::hpAtkElemental, s.sstar, s.slv);
  s.a4HPpercent = mainStatValue(MainStat::hpAtkElemental, s.gstar, s.glv);
  s.a5HPpercent = mainStatValue(MainStat::hpAtkElemental, s.cstar, s.clv);
  s.a3HPpercentvalue = s.artifact3mainstatcat == 1 ? baseHP * s.a3HPpercent / 100.0 : 0.0;
  s.a4HPpercentvalue = s.artifact4mainstatcat == 1 ? baseHP * s.a4HPpercent / 100.0 : 0.0;
  s.a5HPpercentvalue = s.artifact5mainstatcat == 1 ? baseHP * s.a5HPpercent / 100.0 : 0.0;

  const std::string& c = s.character;
  const std::string& w = s.weapon;
  double b = 0.0;
  b += s.weaponHPpercentvalue;
  b += s.clevelHPpercent * baseHP / 100.0;
  b += s.stat1hppercentvalue;
  if (s.stat1hpOn) b += s.stat1hp;
  b += s.a1hp;
  b += s.stat2hppercentvalue;
  if (s.stat2hpOn) b += s.stat2hp;
  b += s.a3HPpercentvalue;
  b += s.stat3hppercentvalue;
  if (s.stat3hpOn) b += s.stat3hp;
  b += s.a4HPpercentvalue;
  b += s.stat4hppercentvalue;
  if (s.stat4hpOn) b += s.stat4hp;
  b += s.a5HPpercentvalue;
  b += s.stat5hppercentvalue;
  if (s.stat5hpOn) b += s.stat5hp;
  if (s.vintaraOn) b += (5 * r + 15) / 100.0 * baseHP;
  if (s.stalwen2On) b += 0.2 * baseHP;
  if (s.lumarra2On) b += 0.2 * baseHP;
  if (is(w, WeaponId::cindravel)) b += (5 * r + 15) / 100.0 * baseHP;
  if (is(c, CharacterId::marrek) && s.marrekc2On && s.marrekTalviquestack >= 3) b += 0.5 * baseHP;
  if (is(w, WeaponId::lumivesk)) b += pct(baseHP, 4 * r + 12);
  // 6, 12, 18 % for one to three element types in the party, 30 % for four.
  if (is(c, CharacterId::siraven) && s.siraventalent1num < 4)
    b += static_cast<double>(i64{s.siraventalent1num} * 6) / 100.0 * baseHP;
  if (is(c, CharacterId::siraven) && s.siraventalent1num == 4) b += 0.3 * baseHP;
  if (is(c, CharacterId::siraven) && s.siravenc4On)
    b += static_cast<double>(i64{s.siravenc4stack} * 10) / 100.0 * baseHP;
  if (s.hydro2On) b += 0.25 * baseHP;
  if (is(w, WeaponId::vedrossin)) b += (5 * r + 15) / 100.0 * baseHP;
  if (is(w, WeaponId::tovrenna) && s.tovrennaOn3) b += (8 * r + 24) / 100.0 * baseHP;
  if (is(c, CharacterId::karveth) && s.karvethc1On) b += 0.2 * baseHP;
  if (s.manualhppercentOn) b += pct(baseHP, s.manualhppercent);
  s.bonusHP = b;
  s.finalHP = baseHP + s.bonusHP;
}

void def(CalcState& s) {
  const i64 r = s.weaponref;
  const int baseDEF = charLevelInt(CharTable::baseDEFbyLVL, s.character, s.level);
  s.baseDEF = baseDEF;
  s.cleveldefpercent = charLevelValue(CharTable::ascDEFpercentbyLVL, s.character, s.level);
  // A weapon without a DEF% sub stat at this level reads 0.0 here; the main
  // page shows the row only while its value is not 0.
  if (const LevelEntry* e = entryAt(s.weapontodefpercent, s.weaponlv)) {
    s.weapondefpercent = e->value;
    s.weapondefpercentvalue = baseDEF * s.weapondefpercent / 100.0;
  } else {
    s.weapondefpercent = 0.0;
    s.weapondefpercentvalue = 0.0;
  }
  s.stat1defpercentvalue = s.stat1defpercentOn ? baseDEF * s.stat1defpercent / 100.0 : 0.0;
  s.stat2defpercentvalue = s.stat2defpercentOn ? baseDEF * s.stat2defpercent / 100.0 : 0.0;
  s.stat3defpercentvalue = s.stat3defpercentOn ? baseDEF * s.stat3defpercent / 100.0 : 0.0;
  s.stat4defpercentvalue = s.stat4defpercentOn ? baseDEF * s.stat4defpercent / 100.0 : 0.0;
  s.stat5defpercentvalue = s.stat5defpercentOn ? baseDEF * s.stat5defpercent / 100.0 : 0.0;
  s.a3defpercent = mainStatValue(MainStat::defPhysical, s.sstar, s.slv);
  s.a4defpercent = mainStatValue(MainStat::defPhysical, s.gstar, s.glv);
  s.a5defpercent = mainStatValue(MainStat::defPhysical, s.cstar, s.clv);
  s.a3defpercentvalue = s.artifact3mainstatcat == 3 ? baseDEF * s.a3defpercent / 100.0 : 0.0;
  s.a4defpercentvalue = s.artifact4mainstatcat == 3 ? baseDEF * s.a4defpercent / 100.0 : 0.0;
  s.a5defpercentvalue = s.artifact5mainstatcat == 3 ? baseDEF * s.a5defpercent / 100.0 : 0.0;

  const std::string& w = s.weapon;
  double b = 0.0;
  b += s.cleveldefpercent * baseDEF / 100.0;
  b += s.weapondefpercentvalue;
  b += s.stat1defpercentvalue;
  if (s.stat1defOn) b += s.stat1def;
  b += s.stat2defpercentvalue;
  if (s.stat2defOn) b += s.stat2def;
  b += s.a3defpercentvalue;
  b += s.stat3defpercentvalue;
  if (s.stat3defOn) b += s.stat3def;
  b += s.a4defpercentvalue;
  b += s.stat4defpercentvalue;
  if (s.stat4defOn) b += s.stat4def;
  b += s.a5defpercentvalue;
  b += s.stat5defpercentvalue;
  if (s.stat5defOn) b += s.stat5def;
  if (s.tovariskOn) b += pct(baseDEF, 4 * r + 12);
  if (is(w, WeaponId::dunvekar)) b += pct(baseDEF, 7 * r + 21);
  if (is(w, WeaponId::brannoch)) b += baseDEF * ((4.5 + 1.5 * r) * s.brannochstack) / 100.0;
  if (s.lustrovar2On) b += pct(baseDEF, 30);
  if (s.lustrovar4On) b += pct(i64{baseDEF} * 6, s.lustrovar4stack);
  if (s.brenwynToskavelOn) b += pct(i64{baseDEF} * 30, s.brenwynToskavelstack);
  if (s.tobraske1On) b += supportTable(SupportTable::tobraskelvtodef).at(s.tobraskelv);
  if (s.tobrasktalentOn) b += pct(baseDEF, 25);
  if (s.manualdefpercentOn) b += pct(baseDEF, s.manualdefpercent);
  s.bonusDEF = b;
  s.finalDEF = baseDEF + s.bonusDEF;
}

void elementalMastery(CalcState& s) {
  // Every value here is an int; the fractional rows are rounded on their own
  // before they are added. Whole amounts are summed in double, which is exact
  // for them and cannot overflow whatever a loaded build holds.
  const i64 r = s.weaponref;
  if (const LevelEntry* e = entryAt(s.weapontoEM, s.weaponlv)) s.weaponEM = doubleToInt(e->value);
  s.a3EM = doubleToInt(mainStatValue(MainStat::EM, s.sstar, s.slv));
  s.a4EM = doubleToInt(mainStatValue(MainStat::EM, s.gstar, s.glv));
  s.a5EM = doubleToInt(mainStatValue(MainStat::EM, s.cstar, s.clv));
  s.a3EMvalue = s.artifact3mainstatcat == 4 ? s.a3EM : 0;
  s.a4EMvalue = s.artifact4mainstatcat == 4 ? s.a4EM : 0;
  s.a5EMvalue = s.artifact5mainstatcat == 4 ? s.a5EM : 0;
  s.baseEM = clampInt(i64{charLevelInt(CharTable::ascEMbyLVL, s.character, s.level)} + s.weaponEM);

  const std::string& c = s.character;
  const std::string& w = s.weapon;
  double b = 0.0;
  b += s.a3EMvalue;
  b += s.a4EMvalue;
  b += s.a5EMvalue;
  if (s.stat1EMOn) b += s.stat1EM;
  if (s.stat2EMOn) b += s.stat2EM;
  if (s.stat3EMOn) b += s.stat3EM;
  if (s.stat4EMOn) b += s.stat4EM;
  if (s.stat5EMOn) b += s.stat5EM;
  if (s.mellibrand2On) b += 80;
  if (is(w, WeaponId::tarrisel) && s.tarriselmode == 3) b += 60 * r + 180;
  if (is(c, CharacterId::tamsel) && s.tamseltalent1On) b += 50;
  if (s.dendro2On) b += 50 + (s.dendro2p1On ? 20 : 0) + (s.dendro2p2On ? 30 : 0);
  if (s.manualEMOn) b += s.manualEM;
  if (s.halvericbuffOn) b += 25 * i64{s.halvericref} + 75;
  if (s.aurivane2On) b += 80;
  if (s.ilvendry2On) b += 80;
  if (s.aurivane4On) b += 150 - 50 * i64{s.aurivane4num};
  if (s.tamselc4On1) b += 60;
  if (s.tamselc4On2) b += 60;
  if (is(c, CharacterId::sennali) && s.sennalitalent1On) b += 100;
  if (is(w, WeaponId::vedrossin))
    b += roundHalfAway(s.finalHP * (0.09 + 0.03 * r) * s.vedrossinstack / 100.0);
  if (s.vedrossinOn) b += roundHalfAway(s.finalHP * (0.15 + 0.05 * r) / 100.0);
  if (is(c, CharacterId::vorhun) && s.vorhunqOn) b += 100;
  if (is(w, WeaponId::somnivel)) b += prod(8 * r + 24, i64{s.somnivelstack} - 1);
  if (is(c, CharacterId::faylinne) && s.faylinnec4On) b += 20 * i64{s.faylinnec4num} + 80;
  if (is(c, CharacterId::zerevan) && s.zerevanc2On) b += 50 * i64{s.zerevanc2stack};
  if (is(c, CharacterId::lommen) && s.lommenc4On) b += 80;
  s.bonusEM = doubleToInt(b);

  // The share is taken from the party's highest EM without the share itself.
  s.teamhighestEM = s.faylinnetalent1selfEMOn ? clampInt(i64{s.baseEM} + s.bonusEM)
                                              : s.faylinnetalent1manualEM;
  s.faylinnetalent1EM = is(c, CharacterId::faylinne) && s.faylinneqOn && s.faylinnetalent1On
                            ? std::min(roundHalfAway(s.teamhighestEM * 0.25), 250)
                            : 0;
  s.finalEM = clampInt(i64{s.baseEM} + s.bonusEM + s.faylinnetalent1EM);
}

void atk(CalcState& s) {
  const i64 r = s.weaponref;
  s.charbaseATK = charLevelInt(CharTable::baseATKbyLVL, s.character, s.level);
  s.weaponbaseATK = doubleToInt(s.weapontoatk.at(s.weaponlv));
  const int baseATK = clampInt(i64{s.charbaseATK} + s.weaponbaseATK +
                               (s.manualbasicatkOn ? s.manualbasicatk : 0));
  s.baseATK = baseATK;
  s.stat1atkpercentvalue = s.stat1atkpercentOn ? baseATK * s.stat1atkpercent / 100.0 : 0.0;
  s.stat2atkpercentvalue = s.stat2atkpercentOn ? baseATK * s.stat2atkpercent / 100.0 : 0.0;
  s.stat3atkpercentvalue = s.stat3atkpercentOn ? baseATK * s.stat3atkpercent / 100.0 : 0.0;
  s.stat4atkpercentvalue = s.stat4atkpercentOn ? baseATK * s.stat4atkpercent / 100.0 : 0.0;
  s.stat5atkpercentvalue = s.stat5atkpercentOn ? baseATK * s.stat5atkpercent / 100.0 : 0.0;
  if (const LevelEntry* e = entryAt(s.weapontoatkpercent, s.weaponlv)) {
    s.weaponatkpercent = e->value;
    s.weaponatkpercentvalue = baseATK * s.weaponatkpercent / 100.0;
  } else {
    s.weaponatkpercent = 0.0;
  }
  s.clevelATKpercent = charLevelValue(CharTable::ascATKpercentbyLVL, s.character, s.level);
  s.a2atk = doubleToInt(mainStatValue(MainStat::flatATK, s.pstar, s.plv));
  s.a3atkpercent = mainStatValue(MainStat::hpAtkElemental, s.sstar, s.slv);
  s.a4atkpercent = mainStatValue(MainStat::hpAtkElemental, s.gstar, s.glv);
  s.a5atkpercent = mainStatValue(MainStat::hpAtkElemental, s.cstar, s.clv);
  s.a3atkpercentvalue = s.artifact3mainstatcat == 2 ? baseATK * s.a3atkpercent / 100.0 : 0.0;
  s.a4atkpercentvalue = s.artifact4mainstatcat == 2 ? baseATK * s.a4atkpercent / 100.0 : 0.0;
  s.a5atkpercentvalue = s.artifact5mainstatcat == 2 ? baseATK * s.a5atkpercent / 100.0 : 0.0;

  // p % of base ATK, the integer product formed first.
  const auto ofBase = [baseATK](i64 p) { return pct(baseATK, p); };
  const std::string& c = s.character;
  const std::string& w = s.weapon;
  double b = 0.0;
  // The equipment. The Plume's flat ATK sub stat is not among these rows.
  b += s.weaponatkpercentvalue;
  b += s.stat1atkpercentvalue;
  if (s.stat1atkOn) b += s.stat1atk;
  b += s.a2atk;
  b += s.stat2atkpercentvalue;
  b += s.a3atkpercentvalue;
  b += s.stat3atkpercentvalue;
  if (s.stat3atkOn) b += s.stat3atk;
  b += s.a4atkpercentvalue;
  b += s.stat4atkpercentvalue;
  if (s.stat4atkOn) b += s.stat4atk;
  b += s.a5atkpercentvalue;
  b += s.stat5atkpercentvalue;
  if (s.stat5atkOn) b += s.stat5atk;
  b += baseATK * s.clevelATKpercent / 100.0;
  // Passives, sets, team buffs and options.
  if (s.umbriskOn) b += ofBase(9 * r + 27);
  if (s.tovariskOn) b += ofBase(4 * r + 12);
  if (s.tovariskOn2) b += ofBase(6 * r + 18);
  if (s.pyro2On) b += ofBase(25);
  if (s.stalwen4pOn) b += ofBase(20);
  if (s.regalind4pOn) b += ofBase(20);
  if (s.valorane2On) b += ofBase(18);
  if (s.wistarel2On) b += ofBase(18);
  if (s.tolvessine2On) b += ofBase(18);
  if (s.roussane2On) b += ofBase(18);
  if (s.roussane4On) b += ofBase(10 * i64{s.roussane4stack} + 8);
  if (is(w, WeaponId::brannoch)) b += baseATK * ((4.5 + 1.5 * r) * s.brannochstack) / 100.0;
  if (s.regalind4On) b += ofBase(20);
  if (s.tellavossOn) b += ofBase(48);
  if (s.holgarqOn) {
    const double t = supportTable(SupportTable::holgarqlvtoratio).at(s.holgarqlv);
    b += s.holgarbasicatk * (t + (s.holgarc1On ? 20 : 0)) / 100.0;
  }
  if (s.corvessaeOn)
    b += s.corvessabasicatk * supportTable(SupportTable::corvessaelvtoratio).at(s.corvessaelv) / 100.0;
  if (s.manualatkOn) b += s.manualatk;
  if (s.manualatkpercentOn) b += ofBase(s.manualatkpercent);
  if (s.merrivaneOn) b += ofBase(3 * r + 9) * s.merrivanestack;
  if (s.calvoranOn) b += baseATK * (2.5 + 0.7 * r) / 100.0 * s.calvoranstack;
  if (s.skorvaneOn) b += ofBase(5 * r + 15);
  if (s.vintaraOn) b += s.finalHP * (0.9 + 0.3 * r) / 100.0;
  if (is(w, WeaponId::cindravel)) b += s.finalHP * (0.6 + 0.2 * r) / 100.0;
  if (is(w, WeaponId::cindravel) && s.lowHPOn) b += s.finalHP * (0.8 + 0.2 * r) / 100.0;
  if (is(w, WeaponId::tarrisel) && s.tarriselmode == 1) b += ofBase(15 * r + 45);
  if (is(c, CharacterId::velnira) && s.velniraeOn) {
    // T % of max HP, capped at four times base ATK.
    const double t = talentValue("velnira", "ivoressa atk increase", s.eskilllv).value_or(0.0);
    b += std::min(s.finalHP * t / 100.0, prod(4, baseATK));
  }
  if (s.ossadelOn)  // not raised to 0 below 100 % Energy Recharge
    b += baseATK / 100.0 * std::min((s.finalER - 100) * (7 * r + 21) / 100.0, double(10 * r + 70));
  if (is(w, WeaponId::hollisant)) b += ofBase(4 * r + 12);
  if (s.hollisantOn) b += ofBase(5 * r + 15);
  if (s.ashvane4On) b += ofBase(9 * i64{s.ashvane4stack});
  if (is(w, WeaponId::marguth)) b += ofBase(5 * r + 15);
  if (is(w, WeaponId::marguth) && s.marguthOn) b += ofBase(10 * r + 30);
  if (is(w, WeaponId::orthevan) || is(w, WeaponId::grevalis))
    b += prod(prod(baseATK, r + 3), s.orthevanstack) * (s.orthevanshieldOn ? 2 : 1) / 100.0;
  if (is(w, WeaponId::stralmont))
    b += prod(prod(baseATK, r + 3), s.stralmontstack) * (s.stralmontshieldOn ? 2 : 1) / 100.0;
  if (is(w, WeaponId::tessarin)) {
    // Full stacks give 12r + 36, more than four single stacks.
    if (s.tessarinstack == 4)
      b += ofBase(12 * r + 36);
    else
      b += baseATK * ((7.5 + 2.5 * r) * s.tessarinstack) / 100.0;
  }
  if (is(c, CharacterId::gummel) && s.gummelqOn)
    b += s.finalDEF * s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK / 100.0;
  if (is(c, CharacterId::pipsa) && s.pipsatalent4On) b += ofBase(10);
  if (s.halvericbuffOn || s.corvaignebuffOn) {
    // One buff counts its own refinement; the two together do not add up:
    // the larger refinement counts (as the Basic panel's rows say).
    const i64 ref = !s.corvaignebuffOn ? s.halvericref
                    : !s.halvericbuffOn ? s.corvaigneref
                    : s.halvericref > s.corvaigneref ? s.halvericref
                                                      : s.corvaigneref;
    b += ofBase(5 * ref + 15);
  }
  if (s.aurivane4On) b += ofBase(14 * i64{s.aurivane4num});
  if (is(w, WeaponId::sahvrenne))
    b += (prod(13 * r + 39, s.finalEM) + prod(prod(7 * r + 21, s.finalEM), s.sahvrennestack)) / 100.0;
  if (is(w, WeaponId::nocterre)) b += pct(6 * r + 18, s.finalEM);
  if (is(c, CharacterId::strevia) && s.streviac4On) b += ofBase(25);
  if (is(c, CharacterId::kestrin) && s.kestrinPyroOn) b += ofBase(30);
  if (is(w, WeaponId::tovrenna) && s.tovrennaOn) b += ofBase(5 * r + 15);
  if (is(w, WeaponId::tovrenna) && s.tovrennaOn2) b += ofBase(5 * r + 15);
  if (s.oshavelle4On) {
    const int p = s.oshavelle4stack == 1 ? 7 : s.oshavelle4stack == 2 ? 16 : s.oshavelle4stack == 3 ? 25 : 0;
    b += ofBase(p);
  }
  if (is(c, CharacterId::tarvanne) && s.tarvanneqOn)
    b += (s.tarvanneBreskalonATKBonus + (s.tarvannec6On ? 50 : 0)) * s.finalDEF / 100.0;
  s.bonusATK = b;
  s.finalATK = baseATK + s.bonusATK;
}

void critRate(CalcState& s) {
  const i64 r = s.weaponref;
  s.baseCR = charLevelValue(CharTable::baseCRbyLVL, s.character, s.level);
  const LevelEntry* e = entryAt(s.weapontoCRpercent, s.weaponlv);
  s.weaponCRpercent = e ? e->value : 0.0;
  s.a5CRpercent = mainStatValue(MainStat::CR, s.cstar, s.clv);
  s.a5CRpercentvalue = s.artifact5mainstatcat == 5 ? s.a5CRpercent : 0.0;

  const std::string& c = s.character;
  const std::string& w = s.weapon;
  double b = 0.0;
  b += s.weaponCRpercent;
  b += s.a5CRpercentvalue;
  if (s.stat1CRpercentOn) b += s.stat1CRpercent;
  if (s.stat2CRpercentOn) b += s.stat2CRpercent;
  if (s.stat3CRpercentOn) b += s.stat3CRpercent;
  if (s.stat4CRpercentOn) b += s.stat4CRpercent;
  if (s.stat5CRpercentOn) b += s.stat5CRpercent;
  if (is(c, CharacterId::tervane) && s.tervanetalent1On) b += 20;
  if (s.aubrevinOn) b += r + 3;
  if (s.aurimelOn) b += 2 * r + 6;
  if (s.skadrine4On) b += 20;
  if (s.skadrine4On2) b += 20;
  if (s.cryo2On) b += 15;
  if (s.manualCRpercentOn) b += s.manualCRpercent;
  if (s.velnirac6On) b += 100;
  if (is(w, WeaponId::solvendry)) b += 10.5 + 3.5 * r;
  if (is(c, CharacterId::dovrasi)) b += -100;
  if (is(c, CharacterId::sennali) && s.sennalic6On) b += std::min(s.finalHP * 0.0006, 30.0);
  if (is(c, CharacterId::strevia) && s.streviatalent4On) b += 15;
  if (is(c, CharacterId::kestrin) && s.kestrinCryoOn) b += 20;
  if (is(w, WeaponId::drellium)) b += r + 3;
  if (is(c, CharacterId::zerevan) && s.zerevanc6On) b += 10;
  s.bonusCRpercent = b;
  // Stored unclamped; readers that use it as a chance limit it themselves.
  s.finalCR = s.baseCR + s.bonusCRpercent;
  // Burst hits only; not part of finalCR.
  s.trawnixburstCRpercent = is(w, WeaponId::trawnix) ? 4.5 + 1.5 * r : 0.0;
}

void critDmg(CalcState& s) {
  const i64 r = s.weaponref;
  s.baseCD = charLevelValue(CharTable::baseCDbyLVL, s.character, s.level);
  if (const LevelEntry* e = entryAt(s.weapontoCDpercent, s.weaponlv)) s.weaponCDpercent = e->value;
  s.a5CDpercent = mainStatValue(MainStat::CD, s.cstar, s.clv);
  s.a5CDpercentvalue = s.artifact5mainstatcat == 6 ? s.a5CDpercent : 0.0;

  const std::string& c = s.character;
  double b = 0.0;
  b += s.weaponCDpercent;
  b += s.a5CDpercentvalue;
  if (s.stat1CDpercentOn) b += s.stat1CDpercent;
  if (s.stat2CDpercentOn) b += s.stat2CDpercent;
  if (s.stat3CDpercentOn) b += s.stat3CDpercent;
  if (s.stat4CDpercentOn) b += s.stat4CDpercent;
  if (s.stat5CDpercentOn) b += s.stat5CDpercent;
  if (s.aerlithOn) b += 5 * r + 15;
  if (s.corvessac6On) b += 60;
  if (s.tobraskc6On && s.tobraske1On) b += 10;
  if (s.tobraskc6On && s.tobraske3On) b += 30;
  if (s.tavizenc6On) b += 40;
  if (is(c, CharacterId::sennali) && s.sennalic6On) b += std::min(s.finalHP * 0.0012, 60.0);
  if (s.manualCDpercentOn) b += s.manualCDpercent;
  if (is(c, CharacterId::zerevan) && s.zerevanc6On) b += 70;
  s.bonusCDpercent = b;
  s.finalCD = s.baseCD + s.bonusCDpercent;
}

void shieldAndHealing(CalcState& s) {
  const i64 r = s.weaponref;
  const std::string& c = s.character;
  const std::string& w = s.weapon;

  i64 shield = 0;
  if (s.geo2On) shield += 15;
  if (s.stalwen4On) shield += 30;
  if (s.meteorel2On) shield += 35;
  if (is(w, WeaponId::stralmont)) shield += 5 * r + 15;
  // Only while morvath is selected, although morvatheOn is a team buff.
  if (is(c, CharacterId::morvath) && s.morvatheOn) shield += 5 * i64{s.morvathQuivarelstack};
  s.shieldstrengthpercent = static_cast<double>(shield);

  s.clevelHBpercent = charLevelValue(CharTable::ascHBpercentbyLVL, s.character, s.level);
  s.a5HBpercent = mainStatValue(MainStat::HB, s.cstar, s.clv);
  double hb = 0.0;
  hb += s.clevelHBpercent;
  if (is(c, CharacterId::dovrasi)) hb += 25;
  if (s.nacrelle2On) hb += 15;
  if (is(w, WeaponId::selvarine)) hb += 7.5 + 2.5 * r;
  if (s.artifact5mainstatcat == 7) hb += s.a5HBpercent;
  if (s.amorette2On) hb += 15;
  if (is(c, CharacterId::lommen) && s.lommentalent1On) hb += 20;
  s.HBpercent = hb;
  s.healingreceivedpercent = s.amorette4On ? 20.0 : 0.0;
}

}  // namespace qm::steps
