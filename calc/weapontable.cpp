#include "calc/weapontable.h"

#include <utility>

#include "calc/state.h"

namespace qm {
namespace {

// Passive options by weapon.
constexpr WeaponPassive kQuintarelPassives[] = {{&CalcState::quintarelOn, OnSelect::SetTrue},
                                                {&CalcState::quintarelOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kAerlithPassives[] = {{&CalcState::aerlithOn, OnSelect::SetTrue}};
constexpr WeaponPassive kUmbriskPassives[] = {{&CalcState::umbriskOn, OnSelect::SetTrue}};
constexpr WeaponPassive kSkorvanePassives[] = {{&CalcState::skorvaneOn, OnSelect::SetTrue},
                                               {&CalcState::skorvaneOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kCorradinPassives[] = {{&CalcState::corradinOn, OnSelect::SetTrue}};
constexpr WeaponPassive kCaldrissePassives[] = {{&CalcState::caldrisseOn, OnSelect::SetTrue},
                                                {&CalcState::caldrisseOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kVintaraPassives[] = {{&CalcState::vintaraOn, OnSelect::SetTrue}};
constexpr WeaponPassive kDrelliumPassives[] = {{&CalcState::drelliumOn, OnSelect::SetTrue}};
constexpr WeaponPassive kDalvorinPassives[] = {{&CalcState::dalvorinOn, OnSelect::SetTrue}};
constexpr WeaponPassive kVedrossinPassives[] = {{&CalcState::vedrossinOn, OnSelect::SetTrue}};
constexpr WeaponPassive kAubrevinPassives[] = {{&CalcState::aubrevinOn, OnSelect::SetTrue},
                                               {&CalcState::aubrevinOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kTocharnPassives[] = {{&CalcState::tocharnOn, OnSelect::SetTrue}};
constexpr WeaponPassive kMerrivanePassives[] = {{&CalcState::merrivaneOn, OnSelect::SetTrue}};
constexpr WeaponPassive kQuorlanePassives[] = {{&CalcState::quorlaneOn, OnSelect::SetTrue}};
constexpr WeaponPassive kOssadelPassives[] = {{&CalcState::ossadelOn, OnSelect::SetTrue},
                                              {&CalcState::ossadelOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kAurimelPassives[] = {{&CalcState::aurimelOn, OnSelect::SetTrue},
                                              {&CalcState::aurimelOn2, OnSelect::SetTrue}};
constexpr WeaponPassive kCalvoranPassives[] = {{&CalcState::calvoranOn, OnSelect::SetTrue},
                                               {&CalcState::calvoranOn2, OnSelect::SetFalse}};
constexpr WeaponPassive kTovariskPassives[] = {{&CalcState::tovariskOn, OnSelect::SetTrue},
                                               {&CalcState::tovariskOn2, OnSelect::SetFalse}};
constexpr WeaponPassive kFerrogastPassives[] = {{&CalcState::ferrogastOn, OnSelect::SetTrue}};
constexpr WeaponPassive kTolvenicPassives[] = {{&CalcState::tolvenicOn, OnSelect::SetTrue}};
constexpr WeaponPassive kHollisantPassives[] = {{&CalcState::hollisantOn, OnSelect::SetTrue}};
constexpr WeaponPassive kMarguthPassives[] = {{&CalcState::marguthOn, OnSelect::Keep}};
constexpr WeaponPassive kTovrennaPassives[] = {{&CalcState::tovrennaOn, OnSelect::SetTrue},
                                               {&CalcState::tovrennaOn2, OnSelect::SetTrue},
                                               {&CalcState::tovrennaOn3, OnSelect::SetTrue}};

namespace c = weaponcurve;

// In the order of evaluation; the passive options of every other entry are cleared.
constexpr WeaponInfo kCatalogue[] = {
#define QM_WEAPON(id, ...) {#id, __VA_ARGS__},
#include "calc/weapons.def"
#undef QM_WEAPON
};

// The picker lists, in the order the picker shows them.
constexpr WeaponPickerEntry kBowList[] = {
    {"Quintarel", "quintarel", "images/weapon/Weapon_Quintarel.png"},
    {"Aerlith", "aerlith", "images/weapon/Weapon_Aerlith.png"},
    {"Skorvane", "skorvane", "images/weapon/Weapon_Skorvane.png"},
    {"Dalvorin", "dalvorin", "images/weapon/tamselbis.png"},
    {"Umbrisk", "umbrisk", "images/weapon/Weapon_Umbrisk.png"},
    {"Corradin", "corradin", "images/weapon/Weapon_Corradin.png"},
    {"Tessarin", "tessarin", "images/weapon/Weapon_Tessarin.png"},
    {"Lumivesk", "lumivesk", "images/weapon/siravenbis.png"},
    {"Kelvarro", "kelvarro", "images/weapon/Weapon_Kelvarro.png"},
    {"Nimbrel", "nimbrel", "images/weapon/Weapon_Nimbrel.png"},
    {"Gastrow", "gastrow", "images/weapon/Weapon_Gastrow.png"},
    {"Halveric", "halveric", "images/weapon/Weapon_Halveric.png"},
    {"Lintrave", "lintrave", "images/weapon/Weapon_Lintrave.png"},
    {"Ostavel", "ostavel", "images/weapon/Weapon_Ostavel.png"},
    {"Kottrel", "kottrel", "images/weapon/Weapon_Kottrel.png"},
    {"Custom", "bow", "images/weapon/Icon_Bow.png"},
};
constexpr WeaponPickerEntry kSwordList[] = {
    {"Caldrisse", "caldrisse", "images/weapon/Weapon_Caldrisse.png"},
    {"Vintara", "vintara", "images/weapon/Weapon_Vintara.png"},
    {"Kirovane", "kirovane", "images/weapon/marrekbis.png"},
    {"Aubrevin", "aubrevin", "images/weapon/Weapon_Aubrevin.png"},
    {"Vedrossin", "vedrossin", "images/weapon/sennalibis.png"},
    {"Corvaigne", "corvaigne", "images/weapon/Weapon_Corvaigne.png"},
    {"Drellium", "drellium", "images/weapon/UI_EquipIcon_Sword_Polvaren.png"},
    {"Tocharn", "tocharn", "images/weapon/Weapon_Tocharn.png"},
    {"Merrivane", "merrivane", "images/weapon/Weapon_Merrivane.png"},
    {"Quorlane", "quorlane", "images/weapon/Weapon_Quorlane.png"},
    {"Wendrick", "wendrick", "images/weapon/Weapon_Wendrick.png"},
    {"Garrowin", "garrowin", "images/weapon/Weapon_Garrowin.png"},
    {"Rumbrecht", "rumbrecht", "images/weapon/UI_EquipIcon_Sword_Brallmor.png"},
    {"Peregald", "peregald", "images/weapon/UI_EquipIcon_Sword_Zandrevel.png"},
    {"Solvendry", "solvendry", "images/weapon/Weapon_Solvendry.png"},
    {"Custom", "sword", "images/weapon/Icon_Sword.png"},
};
constexpr WeaponPickerEntry kClaymoreList[] = {
    {"Hollisant", "hollisant", "images/weapon/Weapon_Hollisant.png"},
    {"Dunvekar", "dunvekar", "images/weapon/gummelbis.png"},
    {"Marguth", "marguth", "images/weapon/Weapon_Marguth.png"},
    {"Tovrenna", "tovrenna", "images/weapon/karvethbis.png"},
    {"Pescarel", "pescarel", "images/weapon/Weapon_Pescarel.png"},
    {"Lissander", "lissander", "images/weapon/Weapon_Lissander.png"},
    {"Vaeldrin", "vaeldrin", "images/weapon/Weapon_Vaeldrin.png"},
    {"Orthevan", "orthevan", "images/weapon/Weapon_Orthevan.png"},
    {"Aulderon", "aulderon", "images/weapon/Weapon_Aulderon.png"},
    {"Brannoch", "brannoch", "images/weapon/Weapon_Brannoch.png"},
    {"Custom", "claymore", "images/weapon/Icon_Claymore.png"},
};
constexpr WeaponPickerEntry kPolearmList[] = {
    {"Ossadel", "ossadel", "images/weapon/Weapon_Ossadel.png"},
    {"Aurimel", "aurimel", "images/weapon/Weapon_Aurimel.png"},
    {"Trawnix", "trawnix", "images/weapon/Weapon_Trawnix.png"},
    {"Cindravel", "cindravel", "images/weapon/Weapon_Cindravel.png"},
    {"Calvoran", "calvoran", "images/weapon/Weapon_Calvoran.png"},
    {"Sahvrenne", "sahvrenne", "images/weapon/vorhunbis.png"},
    {"Tovarisk", "tovarisk", "images/weapon/Weapon_Tovarisk.png"},
    {"Ferrogast", "ferrogast", "images/weapon/Weapon_Ferrogast.png"},
    {"Stralmont", "stralmont", "images/weapon/Weapon_Stralmont.png"},
    {"Corvillan", "corvillan", "images/weapon/Weapon_Corvillan.png"},
    {"Fimbrell", "fimbrell", "images/weapon/Weapon_Fimbrell.png"},
    {"Kaldorin", "kaldorin", "images/weapon/Weapon_Kaldorin.png"},
    {"Halbrenn", "halbrenn", "images/weapon/Weapon_Halbrenn.png"},
    {"Albrisse", "albrisse", "images/weapon/Weapon_Albrisse.png"},
    {"Custom", "polearm", "images/weapon/Icon_Polearm.png"},
};
constexpr WeaponPickerEntry kCatalystList[] = {
    {"Mirethal", "mirethal", "images/weapon/quessabis.png"},
    {"somnivel", "somnivel", "images/weapon/faylinnebis.png"},
    {"Grevalis", "grevalis", "images/weapon/Weapon_Grevalis.png"},
    {"Qassareth", "qassareth", "images/weapon/UI_EquipIcon_Catalyst_Olbarith.png"},
    {"Aurenthe", "aurenthe", "images/weapon/Weapon_Aurenthe.png"},
    {"Sorvaline", "sorvaline", "images/weapon/Weapon_Sorvaline.png"},
    {"Tarrisel", "tarrisel", "images/weapon/Weapon_Tarrisel.png"},
    {"Quimbrel", "quimbrel", "images/weapon/Quimbrel.png"},
    {"Nocterre", "nocterre", "images/weapon/Nocterre.png"},
    {"Selvarine", "selvarine", "images/weapon/Weapon_Selvarine.png"},
    {"Cobrival", "cobrival", "images/weapon/Weapon_Cobrival.png"},
    {"Tellavoss", "tellavoss", "images/weapon/Weapon_Tellavoss.png"},
    {"Tolvenic", "tolvenic", "images/weapon/Tolvenic.png"},
    {"Esmervane", "esmervane", "images/weapon/UI_EquipIcon_Catalyst_Vostrand.png"},
    {"Custom", "catalyst", "images/weapon/Icon_Catalyst.png"},
};

// Weapons the picker no longer offers but a stored build may still hold.
constexpr std::pair<std::string_view, std::string_view> kRetiredImages[] = {
    {"brisken", "images/weapon/Weapon_Brisken.png"},
    {"drevoss", "images/weapon/Weapon_Drevoss.png"},
    {"tiskel", "images/weapon/Weapon_Tiskel.png"},
    {"pallisande", "images/weapon/Weapon_Pallisande.png"},
    {"vesmoor", "images/weapon/Weapon_Vesmoor.png"},
    {"frellic", "images/weapon/Weapon_Frellic.png"},
    {"joskary", "images/weapon/Weapon_Joskary.png"},
    {"narvolt", "images/weapon/Weapon_Narvolt.png"},
};

}  // namespace

WeaponTableMember subStatTable(WeaponSubStat sub) {
  switch (sub) {
    case WeaponSubStat::AtkPercent: return &CalcState::weapontoatkpercent;
    case WeaponSubStat::CRPercent: return &CalcState::weapontoCRpercent;
    case WeaponSubStat::CDPercent: return &CalcState::weapontoCDpercent;
    case WeaponSubStat::ERPercent: return &CalcState::weapontoERpercent;
    case WeaponSubStat::HPPercent: return &CalcState::weapontoHPpercent;
    case WeaponSubStat::PhysicalDMGPercent: return &CalcState::weapontoPhysicalDMGpercent;
    case WeaponSubStat::DefPercent: return &CalcState::weapontodefpercent;
    case WeaponSubStat::EM: return &CalcState::weapontoEM;
  }
  return &CalcState::weapontoatkpercent;
}

std::span<const WeaponInfo> weaponCatalogue() { return kCatalogue; }

const WeaponInfo* findWeapon(std::string_view key) {
  for (const WeaponInfo& w : kCatalogue)
    if (w.matches(key)) return &w;
  return nullptr;
}

std::span<const WeaponPickerEntry> weaponPickerList(std::string_view weaponType) {
  if (weaponType == "bow") return kBowList;
  if (weaponType == "sword") return kSwordList;
  if (weaponType == "claymore") return kClaymoreList;
  if (weaponType == "polearm") return kPolearmList;
  if (weaponType == "catalyst") return kCatalystList;
  return {};
}

std::vector<WeaponPickerEntry> weaponPickerEntries(std::string_view wtype) {
  std::vector<WeaponPickerEntry> out;
  for (std::string_view t : kWeaponTypes) {
    if (wtype != t && wtype != "diy") continue;
    auto list = weaponPickerList(t);
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

std::string_view weaponName(std::string_view key) {
  for (std::string_view t : kWeaponTypes)
    for (const WeaponPickerEntry& e : weaponPickerList(t))
      if (e.key == key) return e.name;
  return {};
}

std::string_view weaponImage(std::string_view key) {
  for (std::string_view t : kWeaponTypes)
    for (const WeaponPickerEntry& e : weaponPickerList(t))
      if (e.key == key) return e.image;
  for (const auto& [k, image] : kRetiredImages)
    if (k == key) return image;
  return {};
}

}  // namespace qm
