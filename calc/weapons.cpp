#include <string>

#include "calc/engine.h"
#include "calc/weaponpassives.h"
#include "calc/weapontable.h"

namespace qm {

void weaponstatcontrol(CalcState& s, std::string_view requested) {
  // The key may be a view of s.weapon itself (a loader passing the field it
  // just wrote); keep a copy that survives the assignment below.
  const std::string key(requested);
  s.weapon = key;

  // The previous weapon's curves go first: an unknown key leaves base ATK 0 and no sub stat.
  s.weapontoatk = levelTable(weaponcurve::Zero);
  for (WeaponTableMember t :
       {&CalcState::weapontoatkpercent, &CalcState::weapontodefpercent, &CalcState::weapontoERpercent,
        &CalcState::weapontoPhysicalDMGpercent, &CalcState::weapontoPyroDMGpercent, &CalcState::weapontoHydroDMGpercent,
        &CalcState::weapontoCryoDMGpercent, &CalcState::weapontoElectroDMGpercent, &CalcState::weapontoAnemoDMGpercent,
        &CalcState::weapontoGeoDMGpercent, &CalcState::weapontoHPpercent, &CalcState::weapontoEM,
        &CalcState::weapontoCRpercent, &CalcState::weapontoCDpercent})
    s.*t = LevelTable{};

  // The engine writes some of these only where the new weapon has a value at the
  // current level, so a sub stat of another kind would otherwise linger.
  s.weaponHPpercent = 0.0;
  s.weaponHPpercentvalue = 0.0;
  s.weaponatkpercent = 0.0;
  s.weaponatkpercentvalue = 0.0;
  s.weapondefpercent = 0.0;
  s.weapondefpercentvalue = 0.0;
  s.weaponERpercent = 0.0;
  s.weaponCRpercent = 0.0;
  s.weaponCDpercent = 0.0;
  s.weaponEM = 0;
  s.weaponPhysicalDMGpercent = 0.0;
  s.weaponPyroDMGpercent = 0.0;
  s.weaponHydroDMGpercent = 0.0;
  s.weaponCryoDMGpercent = 0.0;
  s.weaponElectroDMGpercent = 0.0;
  s.weaponAnemoDMGpercent = 0.0;
  s.weaponGeoDMGpercent = 0.0;

  const WeaponInfo* selected = findWeapon(key);
  const auto id = selected ? weaponIdOf(selected->key) : std::nullopt;
  // The selected weapon's switches get their selection values; every other weapon's are cleared.
  for (const WeaponSwitch& w : weaponSwitches()) {
    if (w.weapon != id)
      s.*w.flag = false;
    else if (w.onSelect != OnSelect::Keep)
      s.*w.flag = w.onSelect == OnSelect::SetTrue;
  }
  if (!selected) return;
  for (const WeaponStackOnSelect& w : weaponStacksOnSelect())
    if (w.weapon == id) s.*w.stack = w.value;
  s.weapontoatk = levelTable(*selected->atk);
  s.*subStatTable(selected->sub) = levelTable(*selected->subCurve);
}

}  // namespace qm
