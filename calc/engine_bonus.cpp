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
  return *findCharacter(name(CharacterId::diy));
}

// Where one element keeps its parts. The ascension part comes from a level
// table (kept when it has no entry for the level) or, with `ascTable` set,
// from a per-character table.
struct ElementParts {
  double CalcState::*ascension;
  LevelTable CalcState::*ascensionLevels;
  const CharTable* ascTable;
  double CalcState::*weapon;
  LevelTable CalcState::*weaponLevels;
  double CalcState::*gobletValue;
  double CalcState::*gobletPart;
  MainStat gobletBody;
  int gobletCode;  // artifact4mainstatcat of this element
};

constexpr CharTable kAscHydro = CharTable::ascHydroDMGpercentbyLVL;
constexpr CharTable kAscGeo = CharTable::ascGeoDMGpercentbyLVL;
constexpr CharTable kAscDendro = CharTable::ascDendroDMGpercentbyLVL;

using S = CalcState;
constexpr ElementParts kPhysical{&S::clevelPhysicalDMGpercent, &S::cleveltoPhysicalDMGpercent, nullptr,
                                 &S::weaponPhysicalDMGpercent, &S::weapontoPhysicalDMGpercent,
                                 &S::a4PhysicalDMGpercent, &S::a4PhysicalDMGpercentvalue, MainStat::defPhysical, 5};
constexpr ElementParts kPyro{&S::clevelPyroDMGpercent, &S::cleveltoPyroDMGpercent, nullptr,
                             &S::weaponPyroDMGpercent, &S::weapontoPyroDMGpercent,
                             &S::a4PyroDMGpercent, &S::a4PyroDMGpercentvalue, MainStat::hpAtkElemental, 6};
constexpr ElementParts kHydro{&S::clevelHydroDMGpercent, nullptr, &kAscHydro,
                              &S::weaponHydroDMGpercent, &S::weapontoHydroDMGpercent,
                              &S::a4HydroDMGpercent, &S::a4HydroDMGpercentvalue, MainStat::hpAtkElemental, 7};
constexpr ElementParts kCryo{&S::clevelCryoDMGpercent, &S::cleveltoCryoDMGpercent, nullptr,
                             &S::weaponCryoDMGpercent, &S::weapontoCryoDMGpercent,
                             &S::a4CryoDMGpercent, &S::a4CryoDMGpercentvalue, MainStat::hpAtkElemental, 8};
constexpr ElementParts kElectro{&S::clevelElectroDMGpercent, &S::cleveltoElectroDMGpercent, nullptr,
                                &S::weaponElectroDMGpercent, &S::weapontoElectroDMGpercent,
                                &S::a4ElectroDMGpercent, &S::a4ElectroDMGpercentvalue, MainStat::hpAtkElemental, 9};
constexpr ElementParts kAnemo{&S::clevelAnemoDMGpercent, &S::cleveltoAnemoDMGpercent, nullptr,
                              &S::weaponAnemoDMGpercent, &S::weapontoAnemoDMGpercent,
                              &S::a4AnemoDMGpercent, &S::a4AnemoDMGpercentvalue, MainStat::hpAtkElemental, 10};
constexpr ElementParts kGeo{&S::clevelGeoDMGpercent, nullptr, &kAscGeo,
                            &S::weaponGeoDMGpercent, &S::weapontoGeoDMGpercent,
                            &S::a4GeoDMGpercent, &S::a4GeoDMGpercentvalue, MainStat::hpAtkElemental, 11};
constexpr ElementParts kDendro{&S::clevelDendroDMGpercent, nullptr, &kAscDendro,
                               &S::weaponDendroDMGpercent, &S::weapontoDendroDMGpercent,
                               &S::a4DendroDMGpercent, &S::a4DendroDMGpercentvalue, MainStat::hpAtkElemental, 12};

// Keeps `part` when the table has no entry at exactly this key.
void takeIfListed(double& part, const LevelTable& t, int key) {
  for (int i = 0; i < t.size; ++i)
    if (t.data[i].key == key) {
      part = t.data[i].value;
      return;
    }
}

// Writes the ascension, weapon and Goblet parts of one element and returns
// their sum, the start of its total. The Goblet value is read for the
// Goblet's rarity and level whatever its main stat; its part counts only when
// the main stat is this element.
double startTotal(CalcState& s, const ElementParts& e) {
  if (e.ascTable)
    s.*e.ascension = charLevelValue(*e.ascTable, s.character, s.level);
  else
    takeIfListed(s.*e.ascension, s.*e.ascensionLevels, s.level);
  takeIfListed(s.*e.weapon, s.*e.weaponLevels, s.weaponlv);
  s.*e.gobletValue = mainStatValue(e.gobletBody, s.gstar, s.glv);
  s.*e.gobletPart = s.artifact4mainstatcat == e.gobletCode ? s.*e.gobletValue : 0.0;
  return s.*e.ascension + s.*e.weapon + s.*e.gobletPart;
}

}  // namespace

void attackTypeBonuses(CalcState& s) {
  const i64 r = s.weaponref;
  const std::string& c = s.character;
  const std::string& w = s.weapon;
  const bool pellarnq = is(c, CharacterId::pellarn) && s.pellarnqOn;
  const double corvaigneBuff = 4 * i64{s.corvaigneref} + 12;
  const double tamselEM = std::min(0.06 * s.finalEM, 60.0);

  double n = 0.0;
  if (s.quintarelOn) n += 3 * r + 9;
  if (s.quintarelOn2) n += prod(2 * r + 6, s.quintarelstack);
  if (s.corradinOn) n += 10 * r + 30;
  if (s.wistarel4On) n += 50;
  if (s.qadrenne4On) n += 40;
  if (is(c, CharacterId::sivette) && s.sivettetalent1On) n += 30;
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
  if (is(w, WeaponId::kelvarro)) n += s.kelvarroOn ? 8 * r + 24 : 4 * r + 12;
  if (is(w, WeaponId::albrisse)) n += 6 * r + 18;
  if (is(w, WeaponId::kirovane)) n += prod(5 * r + 15, s.kirovanestack);
  if (is(c, CharacterId::marrek) && s.marrekqOn) n += s.marrekOmbrisaNormalATKDMGBonus;
  if (s.dolvenne4On) n += 30;
  if (s.corvaignebuffOn) n += corvaigneBuff;
  if (is(w, WeaponId::kottrel)) n += 6 * r + 30;
  if (is(w, WeaponId::qassareth)) n += (3.6 + 1.2 * r) * s.qassarethstack;
  s.normalatkDMGpercent = n;

  double ch = 0.0;
  if (s.wistarel4On) ch += 50;
  if (s.qadrenne4On) ch += 40;
  if (s.quintarelOn) ch += 3 * r + 9;
  if (s.quintarelOn2) ch += prod(2 * r + 6, s.quintarelstack);
  if (s.corradinOn) ch += -10;  // the other side of its Normal Attack bonus
  if (is(c, CharacterId::sivette) && s.sivettetalent1On) ch += 30;
  if (is(c, CharacterId::sivette) && s.sivettec6On) ch += 298;
  if (s.mellibrand4On) ch += 35;
  if (s.quorlaneOn) ch += 5 * r + 15;
  if (s.isvelteholdOn) ch += 15;
  if (s.meteorel4On) ch += 40;
  if (s.dolvenne4On) ch += 30;
  if (pellarnq) ch += s.pellarnMalvorraneDMGBonus;
  if (is(w, WeaponId::kelvarro)) ch += s.kelvarroOn ? 6 * r + 18 : 3 * r + 9;
  if (s.corvaignebuffOn) ch += corvaigneBuff;
  if (is(c, CharacterId::tamsel)) ch += tamselEM;
  if (is(w, WeaponId::kottrel)) ch += 6 * r + 30;
  if (is(c, CharacterId::tarvanne) && s.tarvannec2On) ch += 15;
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
  if (is(c, CharacterId::quessa)) e += 0.15 * s.finalEM;
  if (is(w, WeaponId::tessarin)) e += 3 * r + 9;
  if (is(c, CharacterId::pellarn)) e += s.pellarntalent4DMGpercent;
  if (is(w, WeaponId::mirethal)) e += prod(3 * r + 9, s.mirethalstack);
  if (is(w, WeaponId::nimbrel)) e += 6 * r + 18;
  if (s.lumarra4On) e += lumarra;
  s.eskillDMGpercent = e;

  double q = 0.0;
  if (s.regalind2On) q += 20;
  if (s.coravenne4On) q += std::min(s.finalER / 4, 75.0);
  if (is(w, WeaponId::trawnix)) q += 4 * r + 12;
  if (is(w, WeaponId::tessarin)) q += 3 * r + 9;
  if (is(c, CharacterId::talvessa)) q += 90 * s.talvessaSolthranebuff;
  // A party member's skill bonus, scaled by the selected character's burst energy.
  if (!is(c, CharacterId::talvessa) && s.talvessaeOn)
    q += rosterRow(c).energy * supportTable(SupportTable::talvessaelvtoratio).at(s.talvessaelv);
  if (is(w, WeaponId::pescarel)) q += 3 * r + 9;
  if (s.isveltepressOn) q += 15;
  if (is(w, WeaponId::nimbrel)) q += 6 * r + 18;
  if (is(c, CharacterId::tamsel)) q += tamselEM;
  if (s.lumarra4On) q += lumarra;
  s.eburstDMGpercent = q;

  double a = 0.0;
  if (s.astrelqOn) a += supportTable(SupportTable::astrelqlvtoratio).at(s.astrelqlv);
  if (s.calmessor4On) a += 35;
  if (s.calvoranOn2) a += 3 * r + 9;
  if (s.ferrogastOn) a += 4 * r + 16;
  if (s.manualDMGpercentOn) a += s.manualDMGpercent;
  if (is(w, WeaponId::aulderon)) a += 2 * r + 6;
  if (is(w, WeaponId::sorvaline)) a += prod(2 * r + 6, s.sorvalinestack);
  if (is(w, WeaponId::aurenthe)) a += 3 * r + 9;
  if (is(w, WeaponId::lissander)) a += prod(r + 5, s.lissanderstack);
  if (s.geo2On) a += 15;
  if (pellarnq) a += s.pellarntalent1DMGpercent;
  if (is(w, WeaponId::mirethal) && s.mirethalstack == 3) a += 3 * r + 9;
  if (is(w, WeaponId::tarrisel) && s.tarriselmode == 2) a += 12 * r + 36;
  if (is(w, WeaponId::lumivesk)) a += 5 * r + 15;
  if (is(c, CharacterId::siraven) && s.siraventalent4On) a += s.siraventalent4DMGpercent;
  if (is(w, WeaponId::corvaigne)) a += 7.5 + 2.5 * r;
  if (is(w, WeaponId::garrowin)) a += (4.5 + 1.5 * r) * s.garrowinstack;
  if (is(w, WeaponId::somnivel)) a += prod(4 * r + 6, 4 - i64{s.somnivelstack});
  if (s.tolvenicOn) a += 3 * r + 9;
  if (is(w, WeaponId::rumbrecht)) a += 4 * r + 16;
  if (is(w, WeaponId::esmervane)) a += std::min(s.finalHP / 1000 * (0.1 + 0.2 * r), double(8 * r + 4));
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
  // The caldrisseOn, kirovane and dalvorin rows add one amount to every
  // element that lists them.
  const double passive = 3 * r + 9;
  const bool kirovane = is(w, WeaponId::kirovane);
  const bool dalvorin = is(w, WeaponId::dalvorin);
  const double ryndalt = 0.04 * s.ryndalem;
  const auto emblem = [&](std::string_view key) {
    return s.caldrisseOn2 && element == key;
  };
  const double emblemAmount = s.caldrissestack == 1   ? 2 * r + 6
                              : s.caldrissestack == 2 ? 4 * r + 12
                                                      : 7 * r + 21;

  // Physical.
  double t = startTotal(s, kPhysical);
  if (s.ashvane2On) t += 25 + (s.ashvane4On && s.ashvane4stack == 2 ? 25 : 0);
  if (is(c, CharacterId::brenwyn) && s.brenwync1On) t += 30;
  if (s.gorevant2On) t += 25;
  if (s.teodricsOn) t += 10 * i64{s.teodricscount};
  s.PhysicalDMGpercent = t;

  // Pyro.
  t = startTotal(s, kPyro);
  if (is(c, CharacterId::callisra)) t += 2 * i64{s.callisratalent1stack};
  if (is(c, CharacterId::callisra) && s.callisratalent4On) t += s.callisratalent1stack;
  if (is(c, CharacterId::callisra) && s.callisraLanthravenOn) t += 25;
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("pyro")) t += emblemAmount;
  if (s.pyrelle2On) t += 15 + (s.pyrelle4On ? 7.5 * s.pyrelle4stack : 0.0);
  if (is(c, CharacterId::velnira) && s.lowHPOn) t += 33;
  if (s.ryndaltOn) t += ryndalt;
  if (is(c, CharacterId::pipsa) && s.pipsac6On) t += 15;
  if (dalvorin) t += passive;
  s.PyroDMGpercent = t;

  // Hydro.
  t = startTotal(s, kHydro);
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (s.ryndaltOn) t += ryndalt;
  if (s.dolvenne2On) t += 15;
  if (s.oshavelle2On) t += 15;
  if (s.oshavelle4On)
    t += s.oshavelle4stack == 1 ? 4 : s.oshavelle4stack == 2 ? 9 : s.oshavelle4stack == 3 ? 15 : 0;
  if (emblem("hydro")) t += emblemAmount;
  if (is(c, CharacterId::loranth) && s.loranthtalent4On) t += 20;
  if (is(c, CharacterId::dovrasi) && s.dovrasic6On) t += 40;
  if (dalvorin) t += passive;
  s.HydroDMGpercent = t;

  // Cryo.
  t = startTotal(s, kCryo);
  if (s.skadrine2On) t += 15;
  if (s.ryndaltOn) t += ryndalt;
  if (is(c, CharacterId::tervane) && s.tervanetalent4On) t += 20;
  if (is(c, CharacterId::sivette) && s.sivettetalent4On) t += 18;
  if (s.isveltqOn) t += 15;
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("cryo")) t += emblemAmount;
  if (dalvorin) t += passive;
  s.CryoDMGpercent = t;

  // Electro.
  t = startTotal(s, kElectro);
  if (s.ryndaltOn) t += ryndalt;
  if (s.stormaval2On) t += 15;
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("electro")) t += emblemAmount;
  if (is(c, CharacterId::talvessa)) t += 0.4 * (s.finalER - 100);
  if (s.quessac4On && is(c, CharacterId::quessa)) t += 20;
  if (dalvorin) t += passive;
  if (is(c, CharacterId::vorhun) && s.vorhunc2On) t += 10 * i64{s.vorhunc2stack};
  if (is(c, CharacterId::strevia) && s.streviac6On) t += 6 * i64{s.streviac6stack};
  s.ElectroDMGpercent = t;

  // Anemo: no ryndalt row.
  t = startTotal(s, kAnemo);
  if (s.torvalis2On) t += 15;
  if (s.qadrenne2On) t += 15;
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("anemo")) t += emblemAmount;
  if (dalvorin) t += passive;
  if (s.tavizenqOn) t += supportTable(SupportTable::tavizenqlvtoratio).at(s.tavizenqlv);
  s.AnemoDMGpercent = t;

  // Geo: no ryndalt row.
  t = startTotal(s, kGeo);
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("geo")) t += emblemAmount;
  if (s.lustrovar4On) t += 6 * i64{s.lustrovar4stack};
  if (s.tobraske3On) t += 15;
  if (s.gravolan2On) t += 15;
  if (dalvorin) t += passive;
  s.GeoDMGpercent = t;

  // Dendro: no ryndalt row; tamselc2On counts for whoever is selected.
  t = startTotal(s, kDendro);
  if (s.caldrisseOn) t += passive;
  if (kirovane) t += passive;
  if (emblem("dendro")) t += emblemAmount;
  if (dalvorin) t += passive;
  if (s.sylvaren2On) t += 15;
  if (s.tamselc2On) t += 20;
  if (is(c, CharacterId::zerevan) && s.zerevanc4On) t += 10 * i64{s.zerevanc4stack};
  if (is(c, CharacterId::lommen) && s.lommentalent1On2) t += 25;
  s.DendroDMGpercent = t;
}

}  // namespace qm::steps
