// Steps 14 and 15 of buildcalc: the DMG bonus of each attack type and of
// each element. Each bonus adds its rows in a fixed order; a row counts only
// while its condition holds.
#include <algorithm>

#include "calc/engine_stats.h"
#include "calc/tables.h"

namespace qm::steps {

using namespace num;

namespace {

// A key outside the roster reads like the custom character: no element, no
// weapon type, no burst energy.
const CharacterInfo& rosterRow(const std::string& character) {
  if (const CharacterInfo* c = findCharacter(character)) return *c;
  return *findCharacter("diy");
}

// Keeps `part` when the table has no entry at exactly this key.
void takeIfListed(double& part, const LevelTable& t, int key) {
  for (int i = 0; i < t.size; ++i)
    if (t.data[i].key == key) {
      part = t.data[i].value;
      return;
    }
}

// The Goblet's value of an element for its rarity and level, whatever its
// main stat, and the part that counts when the main stat is that element.
void gobletParts(const CalcState& s, double& value, double& part, MainStat body, int code) {
  value = mainStatValue(body, s.gstar, s.glv);
  part = s.artifact4mainstatcat == code ? value : 0.0;
}

}  // namespace

void attackTypeBonuses(CalcState& s) {
  const i64 r = s.weaponref;
  const std::string& c = s.character;
  const std::string& w = s.weapon;
  const bool pellarnq = is(c, "pellarn") && s.pellarnqOn;
  const double corvaigneBuff = 4 * i64{s.corvaigneref} + 12;
  const double tamselEM = std::min(0.06 * s.finalEM, 60.0);

  double n = 0.0;
  if (s.quintarelOn) n += 3 * r + 9;
  if (s.quintarelOn2) n += prod(2 * r + 6, s.quintarelstack);
  if (s.corradinOn) n += 10 * r + 30;
  if (s.wistarel4On) n += 50;
  if (s.qadrenne4On) n += 40;
  if (is(c, "sivette") && s.sivettetalent1On) n += 30;
  if (s.valorane4On) {
    const std::string_view wtype = rosterRow(c).wtype;
    if (wtype != "bow" && wtype != "catalyst") n += 35;
  }
  if (s.skorvaneOn2) {
    if (s.skorvanestack == 1)
      n += 3 * r + 9;
    else if (s.skorvanestack == 2)
      n += 6 * r + 18;
    else
      n += 10 * r + 30;
  }
  if (s.quorlaneOn) n += 5 * r + 15;
  if (s.isvelteholdOn) n += 15;
  if (s.lirabelc2On) n += 15;
  if (s.meteorel4On) n += 40;
  if (pellarnq) n += s.pellarnMalvorraneDMGBonus;
  if (is(w, "kelvarro")) n += s.kelvarroOn ? 8 * r + 24 : 4 * r + 12;
  if (is(w, "albrisse")) n += 6 * r + 18;
  if (is(w, "kirovane")) n += prod(5 * r + 15, s.kirovanestack);
  if (is(c, "marrek") && s.marrekqOn) n += s.marrekOmbrisaNormalATKDMGBonus;
  if (s.dolvenne4On) n += 30;
  if (s.corvaignebuffOn) n += corvaigneBuff;
  if (is(w, "kottrel")) n += 6 * r + 30;
  if (is(w, "qassareth")) n += (3.6 + 1.2 * r) * s.qassarethstack;
  s.normalatkDMGpercent = n;

  double ch = 0.0;
  if (s.wistarel4On) ch += 50;
  if (s.qadrenne4On) ch += 40;
  if (s.quintarelOn) ch += 3 * r + 9;
  if (s.quintarelOn2) ch += prod(2 * r + 6, s.quintarelstack);
  if (s.corradinOn) ch += -10;  // the other side of its Normal Attack bonus
  if (is(c, "sivette") && s.sivettetalent1On) ch += 30;
  if (is(c, "sivette") && s.sivettec6On) ch += 298;
  if (s.mellibrand4On) ch += 35;
  if (s.quorlaneOn) ch += 5 * r + 15;
  if (s.isvelteholdOn) ch += 15;
  if (s.meteorel4On) ch += 40;
  if (s.dolvenne4On) ch += 30;
  if (pellarnq) ch += s.pellarnMalvorraneDMGBonus;
  if (is(w, "kelvarro")) ch += s.kelvarroOn ? 6 * r + 18 : 3 * r + 9;
  if (s.corvaignebuffOn) ch += corvaigneBuff;
  if (is(c, "tamsel")) ch += tamselEM;
  if (is(w, "kottrel")) ch += 6 * r + 30;
  if (is(c, "tarvanne") && s.tarvannec2On) ch += 15;
  s.chargedatkDMGpercent = ch;

  double pl = 0.0;
  if (s.wistarel4On) pl += 50;
  if (s.qadrenne4On) pl += 40;
  if (s.isvelteholdOn) pl += 15;
  if (pellarnq) pl += s.pellarnMalvorraneDMGBonus;
  if (s.corvaignebuffOn) pl += corvaigneBuff;
  s.plungeatkDMGpercent = pl;

  const double lumarra = 8 * i64{s.lumarra4num} + 10;
  double e = 0.0;
  if (s.isveltepressOn) e += 15;
  if (is(c, "quessa")) e += 0.15 * s.finalEM;
  if (is(w, "tessarin")) e += 3 * r + 9;
  if (is(c, "pellarn")) e += s.pellarntalent4DMGpercent;
  if (is(w, "mirethal")) e += prod(3 * r + 9, s.mirethalstack);
  if (is(w, "nimbrel")) e += 6 * r + 18;
  if (s.lumarra4On) e += lumarra;
  s.eskillDMGpercent = e;

  double q = 0.0;
  if (s.regalind2On) q += 20;
  if (s.coravenne4On) q += std::min(s.finalER / 4, 75.0);
  if (is(w, "trawnix")) q += 4 * r + 12;
  if (is(w, "tessarin")) q += 3 * r + 9;
  if (is(c, "talvessa")) q += 90 * s.talvessaSolthranebuff;
  // A party member's skill bonus, scaled by the selected character's burst energy.
  if (!is(c, "talvessa") && s.talvessaeOn)
    q += rosterRow(c).energy * supportTable(SupportTable::talvessaelvtoratio).at(s.talvessaelv);
  if (is(w, "pescarel")) q += 3 * r + 9;
  if (s.isveltepressOn) q += 15;
  if (is(w, "nimbrel")) q += 6 * r + 18;
  if (is(c, "tamsel")) q += tamselEM;
  if (s.lumarra4On) q += lumarra;
  s.eburstDMGpercent = q;

  double a = 0.0;
  if (s.astrelqOn) a += supportTable(SupportTable::astrelqlvtoratio).at(s.astrelqlv);
  if (s.calmessor4On) a += 35;
  if (s.calvoranOn2) a += 3 * r + 9;
  if (s.ferrogastOn) a += 4 * r + 16;
  if (s.manualDMGpercentOn) a += s.manualDMGpercent;
  if (is(w, "aulderon")) a += 2 * r + 6;
  if (is(w, "sorvaline")) a += prod(2 * r + 6, s.sorvalinestack);
  if (is(w, "aurenthe")) a += 3 * r + 9;
  if (is(w, "lissander")) a += prod(r + 5, s.lissanderstack);
  if (s.geo2On) a += 15;
  if (pellarnq) a += s.pellarntalent1DMGpercent;
  if (is(w, "mirethal") && s.mirethalstack == 3) a += 3 * r + 9;
  if (is(w, "tarrisel") && s.tarriselmode == 2) a += 12 * r + 36;
  if (is(w, "lumivesk")) a += 5 * r + 15;
  if (is(c, "siraven") && s.siraventalent4On) a += s.siraventalent4DMGpercent;
  if (is(w, "corvaigne")) a += 7.5 + 2.5 * r;
  if (is(w, "garrowin")) a += (4.5 + 1.5 * r) * s.garrowinstack;
  if (is(w, "somnivel")) a += prod(4 * r + 6, 4 - i64{s.somnivelstack});
  if (s.tolvenicOn) a += 3 * r + 9;
  if (is(w, "rumbrecht")) a += 4 * r + 16;
  if (is(w, "esmervane")) a += std::min(s.finalHP / 1000 * (0.1 + 0.2 * r), double(8 * r + 4));
  s.allDMGpercent = a;

  // A further bonus that only the "Glissara Bloom" lines pass as their extra.
  if (!s.quintarelOn2) {
    s.quintarelDMGpercent = 0.0;
  } else {
    const i64 stacks = s.quintarelstack;
    s.quintarelDMGpercent = prod(2 * r + 6, stacks >= 3 ? 5 - stacks : 3);
  }
}

void elementBonuses(CalcState& s) {
  const i64 r = s.weaponref;
  const std::string& c = s.character;
  const std::string& w = s.weapon;
  const std::string_view element = rosterRow(c).element;
  // Identical amounts that several elements add.
  const double caldrisse = s.caldrisseOn ? 3 * r + 9 : 0.0;
  const double kirovane = is(w, "kirovane") ? 3 * r + 9 : 0.0;
  const double dalvorin = is(w, "dalvorin") ? 3 * r + 9 : 0.0;
  const double ryndalt = 0.04 * s.ryndalem;
  const auto emblem = [&](std::string_view key) {
    return s.caldrisseOn2 && element == key;
  };
  const double emblemAmount = s.caldrissestack == 1   ? 2 * r + 6
                              : s.caldrissestack == 2 ? 4 * r + 12
                                                      : 7 * r + 21;
  double t = 0.0;

  // Physical.
  takeIfListed(s.clevelPhysicalDMGpercent, s.cleveltoPhysicalDMGpercent, s.level);
  takeIfListed(s.weaponPhysicalDMGpercent, s.weapontoPhysicalDMGpercent, s.weaponlv);
  gobletParts(s, s.a4PhysicalDMGpercent, s.a4PhysicalDMGpercentvalue, MainStat::defPhysical, 5);
  t = s.clevelPhysicalDMGpercent + s.weaponPhysicalDMGpercent + s.a4PhysicalDMGpercentvalue;
  if (s.ashvane2On) t += 25 + (s.ashvane4On && s.ashvane4stack == 2 ? 25 : 0);
  if (is(c, "brenwyn") && s.brenwync1On) t += 30;
  if (s.gorevant2On) t += 25;
  if (s.teodricsOn) t += 10 * i64{s.teodricscount};
  s.PhysicalDMGpercent = t;

  // Pyro.
  takeIfListed(s.clevelPyroDMGpercent, s.cleveltoPyroDMGpercent, s.level);
  takeIfListed(s.weaponPyroDMGpercent, s.weapontoPyroDMGpercent, s.weaponlv);
  gobletParts(s, s.a4PyroDMGpercent, s.a4PyroDMGpercentvalue, MainStat::hpAtkElemental, 6);
  t = s.clevelPyroDMGpercent + s.weaponPyroDMGpercent + s.a4PyroDMGpercentvalue;
  if (is(c, "callisra")) t += 2 * i64{s.callisratalent1stack};
  if (is(c, "callisra") && s.callisratalent4On) t += s.callisratalent1stack;
  if (is(c, "callisra") && s.callisraLanthravenOn) t += 25;
  t += caldrisse;
  t += kirovane;
  if (emblem("pyro")) t += emblemAmount;
  if (s.pyrelle2On) t += 15 + (s.pyrelle4On ? 7.5 * s.pyrelle4stack : 0.0);
  if (is(c, "velnira") && s.lowHPOn) t += 33;
  if (s.ryndaltOn) t += ryndalt;
  if (is(c, "pipsa") && s.pipsac6On) t += 15;
  t += dalvorin;
  s.PyroDMGpercent = t;

  // Hydro.
  s.clevelHydroDMGpercent = charLevelValue(CharTable::ascHydroDMGpercentbyLVL, c, s.level);
  takeIfListed(s.weaponHydroDMGpercent, s.weapontoHydroDMGpercent, s.weaponlv);
  gobletParts(s, s.a4HydroDMGpercent, s.a4HydroDMGpercentvalue, MainStat::hpAtkElemental, 7);
  t = s.clevelHydroDMGpercent + s.weaponHydroDMGpercent + s.a4HydroDMGpercentvalue;
  t += caldrisse;
  t += kirovane;
  if (s.ryndaltOn) t += ryndalt;
  if (s.dolvenne2On) t += 15;
  if (s.oshavelle2On) t += 15;
  if (s.oshavelle4On)
    t += s.oshavelle4stack == 1 ? 4 : s.oshavelle4stack == 2 ? 9 : s.oshavelle4stack == 3 ? 15 : 0;
  if (emblem("hydro")) t += emblemAmount;
  if (is(c, "loranth") && s.loranthtalent4On) t += 20;
  if (is(c, "dovrasi") && s.dovrasic6On) t += 40;
  t += dalvorin;
  s.HydroDMGpercent = t;

  // Cryo.
  takeIfListed(s.clevelCryoDMGpercent, s.cleveltoCryoDMGpercent, s.level);
  takeIfListed(s.weaponCryoDMGpercent, s.weapontoCryoDMGpercent, s.weaponlv);
  gobletParts(s, s.a4CryoDMGpercent, s.a4CryoDMGpercentvalue, MainStat::hpAtkElemental, 8);
  t = s.clevelCryoDMGpercent + s.weaponCryoDMGpercent + s.a4CryoDMGpercentvalue;
  if (s.skadrine2On) t += 15;
  if (s.ryndaltOn) t += ryndalt;
  if (is(c, "tervane") && s.tervanetalent4On) t += 20;
  if (is(c, "sivette") && s.sivettetalent4On) t += 18;
  if (s.isveltqOn) t += 15;
  t += caldrisse;
  t += kirovane;
  if (emblem("cryo")) t += emblemAmount;
  t += dalvorin;
  s.CryoDMGpercent = t;

  // Electro.
  takeIfListed(s.clevelElectroDMGpercent, s.cleveltoElectroDMGpercent, s.level);
  takeIfListed(s.weaponElectroDMGpercent, s.weapontoElectroDMGpercent, s.weaponlv);
  gobletParts(s, s.a4ElectroDMGpercent, s.a4ElectroDMGpercentvalue, MainStat::hpAtkElemental, 9);
  t = s.clevelElectroDMGpercent + s.weaponElectroDMGpercent + s.a4ElectroDMGpercentvalue;
  if (s.ryndaltOn) t += ryndalt;
  if (s.stormaval2On) t += 15;
  t += caldrisse;
  t += kirovane;
  if (emblem("electro")) t += emblemAmount;
  if (is(c, "talvessa")) t += 0.4 * (s.finalER - 100);
  if (s.quessac4On && is(c, "quessa")) t += 20;
  t += dalvorin;
  if (is(c, "vorhun") && s.vorhunc2On) t += 10 * i64{s.vorhunc2stack};
  if (is(c, "strevia") && s.streviac6On) t += 6 * i64{s.streviac6stack};
  s.ElectroDMGpercent = t;

  // Anemo: no ryndalt row.
  takeIfListed(s.clevelAnemoDMGpercent, s.cleveltoAnemoDMGpercent, s.level);
  takeIfListed(s.weaponAnemoDMGpercent, s.weapontoAnemoDMGpercent, s.weaponlv);
  gobletParts(s, s.a4AnemoDMGpercent, s.a4AnemoDMGpercentvalue, MainStat::hpAtkElemental, 10);
  t = s.clevelAnemoDMGpercent + s.weaponAnemoDMGpercent + s.a4AnemoDMGpercentvalue;
  if (s.torvalis2On) t += 15;
  if (s.qadrenne2On) t += 15;
  t += caldrisse;
  t += kirovane;
  if (emblem("anemo")) t += emblemAmount;
  t += dalvorin;
  if (s.tavizenqOn) t += supportTable(SupportTable::tavizenqlvtoratio).at(s.tavizenqlv);
  s.AnemoDMGpercent = t;

  // Geo: no ryndalt row.
  s.clevelGeoDMGpercent = charLevelValue(CharTable::ascGeoDMGpercentbyLVL, c, s.level);
  takeIfListed(s.weaponGeoDMGpercent, s.weapontoGeoDMGpercent, s.weaponlv);
  gobletParts(s, s.a4GeoDMGpercent, s.a4GeoDMGpercentvalue, MainStat::hpAtkElemental, 11);
  t = s.clevelGeoDMGpercent + s.weaponGeoDMGpercent + s.a4GeoDMGpercentvalue;
  t += caldrisse;
  t += kirovane;
  if (emblem("geo")) t += emblemAmount;
  if (s.lustrovar4On) t += 6 * i64{s.lustrovar4stack};
  if (s.tobraske3On) t += 15;
  if (s.gravolan2On) t += 15;
  t += dalvorin;
  s.GeoDMGpercent = t;

  // Dendro: no ryndalt row; tamselc2On counts for whoever is selected.
  s.clevelDendroDMGpercent = charLevelValue(CharTable::ascDendroDMGpercentbyLVL, c, s.level);
  takeIfListed(s.weaponDendroDMGpercent, s.weapontoDendroDMGpercent, s.weaponlv);
  gobletParts(s, s.a4DendroDMGpercent, s.a4DendroDMGpercentvalue, MainStat::hpAtkElemental, 12);
  t = s.clevelDendroDMGpercent + s.weaponDendroDMGpercent + s.a4DendroDMGpercentvalue;
  t += caldrisse;
  t += kirovane;
  if (emblem("dendro")) t += emblemAmount;
  t += dalvorin;
  if (s.sylvaren2On) t += 15;
  if (s.tamselc2On) t += 20;
  if (is(c, "zerevan") && s.zerevanc4On) t += 10 * i64{s.zerevanc4stack};
  if (is(c, "lommen") && s.lommentalent1On2) t += 25;
  s.DendroDMGpercent = t;
}

}  // namespace qm::steps
