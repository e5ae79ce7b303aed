/*
 * Expands weapons.def twice, into a catalogue of stat curves and a list of picker faces, then
 * answers lookups on both by linear search. Selecting a weapon goes through the catalogue:
 * findWeapon gives the row, and subStatTable says which state table its sub-stat curve fills.
 * Names and images come from the faces instead, grouped by weapon type on first use and never
 * changed afterwards, so the spans handed out stay valid.
 */
#include "calc/weapontable.h"

#include <utility>

#include "calc/state.h"

namespace qm {
namespace {

namespace c = weaponcurve;

// The variadic tail swallows the type, name, image and icon of a row, which only the second
// expansion below needs.
constexpr WeaponInfo kCatalogue[] = {
#define QM_WEAPON(id, altKey, atk, sub, subCurve, ...) {#id, altKey, atk, sub, subCurve},
#include "calc/weapons.def"
#undef QM_WEAPON
};

// Every key a picker offers, in the order of the rows.
constexpr WeaponFace kFaces[] = {
#define QM_WEAPON(id, altKey, atk, sub, subCurve, type, name, image, icon) {#id, #type, name, image, icon},
#define QM_WEAPON_FACE(id, key, type, name, image, icon) {key, #type, name, image, icon},
#include "calc/weapons.def"
#undef QM_WEAPON_FACE
#undef QM_WEAPON
};

// Each picker ends with its "Custom" entry, in the order of kWeaponTypes.
constexpr WeaponPickerEntry kCustom[] = {
    {"Custom", "bow", "images/weapon/Icon_Bow.png"},           {"Custom", "sword", "images/weapon/Icon_Sword.png"},
    {"Custom", "claymore", "images/weapon/Icon_Claymore.png"}, {"Custom", "polearm", "images/weapon/Icon_Polearm.png"},
    {"Custom", "catalyst", "images/weapon/Icon_Catalyst.png"},
};

using PickerLists = std::array<std::vector<WeaponPickerEntry>, kWeaponTypes.size()>;
// Built once, on the first call; later calls return the same lists.
const PickerLists& pickerLists() {
  static const PickerLists lists = [] {
    PickerLists out;
    for (std::size_t t = 0; t < kWeaponTypes.size(); ++t) {
      // A face whose type is not spelled exactly as in kWeaponTypes lands in no list, so
      // weaponName and weaponImage would not find it there.
      for (const WeaponFace& f : kFaces)
        if (f.type == kWeaponTypes[t]) out[t].push_back({f.name, f.key, f.image});
      // Index t serves both arrays, so reordering one without the other would put a custom entry
      // under the wrong type.
      out[t].push_back(kCustom[t]);
    }
    return out;
  }();
  return lists;
}

// Weapons the picker no longer offers but a stored build may still hold.
constexpr std::pair<std::string_view, std::string_view> kRetiredImages[] = {
    {"brisken", "images/weapon/Weapon_Brisken.png"}, {"drevoss", "images/weapon/Weapon_Drevoss.png"},
    {"tiskel", "images/weapon/Weapon_Tiskel.png"},   {"pallisande", "images/weapon/Weapon_Pallisande.png"},
    {"vesmoor", "images/weapon/Weapon_Vesmoor.png"}, {"frellic", "images/weapon/Weapon_Frellic.png"},
    {"joskary", "images/weapon/Weapon_Joskary.png"}, {"narvolt", "images/weapon/Weapon_Narvolt.png"},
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
  // Reached only by a value outside the enumerators; each of them returns above.
  return &CalcState::weapontoatkpercent;
}

std::span<const WeaponInfo> weaponCatalogue() { return kCatalogue; }

// The first matching row wins, by its own key or its second one.
const WeaponInfo* findWeapon(std::string_view key) {
  for (const WeaponInfo& w : kCatalogue)
    if (w.matches(key)) return &w;
  return nullptr;
}

std::span<const WeaponFace> weaponFaces() { return kFaces; }

std::span<const WeaponPickerEntry> weaponPickerList(std::string_view weaponType) {
  for (std::size_t t = 0; t < kWeaponTypes.size(); ++t)
    if (kWeaponTypes[t] == weaponType) return pickerLists()[t];
  return {};
}

std::vector<WeaponPickerEntry> weaponPickerEntries(std::string_view wtype) {
  std::vector<WeaponPickerEntry> out;
  for (std::string_view t : kWeaponTypes) {
    // "bow" passes for one type only, "diy" for all five in turn, and an unknown word for none,
    // which leaves the result empty.
    if (wtype != t && wtype != "diy") continue;
    auto list = weaponPickerList(t);
    out.insert(out.end(), list.begin(), list.end());
  }
  return out;
}

// A custom entry's key is its type word, so "bow" gives "Custom". A retired key gives an empty
// name, though weaponImage still finds its picture.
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
  // Searched last, so a picker entry with the same key takes precedence.
  for (const auto& [k, image] : kRetiredImages)
    if (k == key) return image;
  return {};
}

}  // namespace qm
