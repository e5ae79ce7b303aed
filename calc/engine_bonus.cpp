// The DMG bonus of each attack type and of
// each element. Each bonus adds its rows in a fixed order; a row counts only
// while its condition holds.
#include <algorithm>

#include "calc/engine_stats.h"
#include "calc/equipment.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "calc/weaponpassives.h"

namespace qm::steps {

using namespace num;
using panels::bonusSum;
using panels::Stat;

namespace {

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
constexpr ElementParts kPhysical{
    &S::clevelPhysicalDMGpercent,  &S::cleveltoPhysicalDMGpercent, nullptr,
    &S::weaponPhysicalDMGpercent,  &S::weapontoPhysicalDMGpercent, &S::a4PhysicalDMGpercent,
    &S::a4PhysicalDMGpercentvalue, MainStat::defPhysical,          mainstat::kPhysical};
constexpr ElementParts kPyro{&S::clevelPyroDMGpercent,  &S::cleveltoPyroDMGpercent, nullptr,
                             &S::weaponPyroDMGpercent,  &S::weapontoPyroDMGpercent, &S::a4PyroDMGpercent,
                             &S::a4PyroDMGpercentvalue, MainStat::hpAtkElemental,   mainstat::kPyro};
constexpr ElementParts kHydro{&S::clevelHydroDMGpercent,
                              nullptr,
                              &kAscHydro,
                              &S::weaponHydroDMGpercent,
                              &S::weapontoHydroDMGpercent,
                              &S::a4HydroDMGpercent,
                              &S::a4HydroDMGpercentvalue,
                              MainStat::hpAtkElemental,
                              mainstat::kHydro};
constexpr ElementParts kCryo{&S::clevelCryoDMGpercent,  &S::cleveltoCryoDMGpercent, nullptr,
                             &S::weaponCryoDMGpercent,  &S::weapontoCryoDMGpercent, &S::a4CryoDMGpercent,
                             &S::a4CryoDMGpercentvalue, MainStat::hpAtkElemental,   mainstat::kCryo};
constexpr ElementParts kElectro{&S::clevelElectroDMGpercent,  &S::cleveltoElectroDMGpercent, nullptr,
                                &S::weaponElectroDMGpercent,  &S::weapontoElectroDMGpercent, &S::a4ElectroDMGpercent,
                                &S::a4ElectroDMGpercentvalue, MainStat::hpAtkElemental,      mainstat::kElectro};
constexpr ElementParts kAnemo{&S::clevelAnemoDMGpercent,  &S::cleveltoAnemoDMGpercent, nullptr,
                              &S::weaponAnemoDMGpercent,  &S::weapontoAnemoDMGpercent, &S::a4AnemoDMGpercent,
                              &S::a4AnemoDMGpercentvalue, MainStat::hpAtkElemental,    mainstat::kAnemo};
constexpr ElementParts kGeo{&S::clevelGeoDMGpercent,
                            nullptr,
                            &kAscGeo,
                            &S::weaponGeoDMGpercent,
                            &S::weapontoGeoDMGpercent,
                            &S::a4GeoDMGpercent,
                            &S::a4GeoDMGpercentvalue,
                            MainStat::hpAtkElemental,
                            mainstat::kGeo};
constexpr ElementParts kDendro{&S::clevelDendroDMGpercent,
                               nullptr,
                               &kAscDendro,
                               &S::weaponDendroDMGpercent,
                               &S::weapontoDendroDMGpercent,
                               &S::a4DendroDMGpercent,
                               &S::a4DendroDMGpercentvalue,
                               MainStat::hpAtkElemental,
                               mainstat::kDendro};

// Keeps `part` when the table has no entry at exactly this key.
void takeIfListed(double& part, const LevelTable& t, int key) {
  for (int i = 0; i < t.size; ++i)
    if (t.data[i].key == key) {
      part = t.data[i].value;
      return;
    }
}

// Writes the ascension, weapon and Goblet parts of one element, the first
// rows of its total. The Goblet value is read for the Goblet's rarity and
// level whatever its main stat; its part counts only when the main stat is
// this element.
void writeParts(CalcState& s, const RunKeys& k, const ElementParts& e) {
  if (e.ascTable)
    s.*e.ascension = charLevelValue(*e.ascTable, k.character, s.level);
  else
    takeIfListed(s.*e.ascension, s.*e.ascensionLevels, s.level);
  takeIfListed(s.*e.weapon, s.*e.weaponLevels, s.weaponlv);
  s.*e.gobletValue = mainStatValue(e.gobletBody, s.gstar, s.glv);
  s.*e.gobletPart = s.artifact4mainstatcat == e.gobletCode ? s.*e.gobletValue : 0.0;
}

}  // namespace

void attackTypeBonuses(CalcState& s) {
  s.normalatkDMGpercent = bonusSum(Stat::normal, s);
  s.chargedatkDMGpercent = bonusSum(Stat::charged, s);
  s.plungeatkDMGpercent = bonusSum(Stat::plunge, s);
  s.eskillDMGpercent = bonusSum(Stat::skill, s);
  s.eburstDMGpercent = bonusSum(Stat::burst, s);
  s.allDMGpercent = bonusSum(Stat::all, s);

  weaponBonusValues(s);
}

void elementBonuses(CalcState& s, const RunKeys& k) {
  struct Element {
    const ElementParts* parts;
    Stat stat;
    double CalcState::*total;
  };
  static constexpr Element kElements[] = {
      {&kPhysical, Stat::physical, &CalcState::PhysicalDMGpercent},
      {&kPyro, Stat::pyro, &CalcState::PyroDMGpercent},
      {&kHydro, Stat::hydro, &CalcState::HydroDMGpercent},
      {&kCryo, Stat::cryo, &CalcState::CryoDMGpercent},
      {&kElectro, Stat::electro, &CalcState::ElectroDMGpercent},
      {&kAnemo, Stat::anemo, &CalcState::AnemoDMGpercent},
      {&kGeo, Stat::geo, &CalcState::GeoDMGpercent},
      {&kDendro, Stat::dendro, &CalcState::DendroDMGpercent},
  };
  for (const Element& e : kElements) {
    writeParts(s, k, *e.parts);
    s.*e.total = bonusSum(e.stat, s);
  }
}

}  // namespace qm::steps
