#pragma once
// The weapon table: base ATK and sub-stat curves over the 19 weapon levels, the
// catalogue that weaponstatcontrol walks, and the picker lists with their images.
// Everything here is constant data; table handles in the state point into it.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "calc/ids.h"
#include "calc/leveltable.h"

namespace qm {

struct CalcState;

inline constexpr int kWeaponLevelCount = 19;
inline constexpr int kWeaponLevels[kWeaponLevelCount] = {1,  5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                         50, 55, 60, 65, 70, 75, 80, 85, 90};

// One value per weapon level, keyed by kWeaponLevels.
using WeaponCurve = std::array<LevelEntry, kWeaponLevelCount>;

constexpr LevelTable levelTable(const WeaponCurve& c) { return LevelTable(c.data(), kWeaponLevelCount); }

namespace weaponcurve {

constexpr WeaponCurve curve(const double (&v)[kWeaponLevelCount]) {
  WeaponCurve c{};
  for (int i = 0; i < kWeaponLevelCount; ++i) c[i] = LevelEntry{kWeaponLevels[i], v[i]};
  return c;
}

// Base ATK of an unknown weapon: 0 at every level.
inline constexpr WeaponCurve Zero = curve({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

// Base ATK (whole numbers).
inline constexpr WeaponCurve A1 =
    curve({38, 48, 61, 73, 86, 105, 129, 140, 151, 182, 193, 223, 234, 264, 274, 304, 314, 344, 354});
inline constexpr WeaponCurve A2 =
    curve({38, 48, 61, 73, 86, 117, 129, 140, 151, 182, 193, 223, 234, 264, 274, 304, 314, 344, 354});
inline constexpr WeaponCurve A3 =
    curve({39, 50, 65, 79, 94, 127, 141, 155, 169, 202, 216, 249, 263, 296, 309, 342, 355, 388, 401});
inline constexpr WeaponCurve A4 =
    curve({41, 54, 69, 84, 99, 140, 155, 169, 184, 224, 238, 278, 293, 333, 347, 387, 401, 440, 454});
inline constexpr WeaponCurve A5 =
    curve({42, 56, 74, 91, 109, 152, 170, 187, 205, 248, 266, 306, 327, 370, 388, 431, 449, 492, 510});
inline constexpr WeaponCurve A6 =
    curve({42, 56, 74, 91, 109, 152, 170, 187, 205, 248, 266, 309, 327, 370, 388, 431, 449, 492, 510});
inline constexpr WeaponCurve A7 =
    curve({44, 58, 76, 93, 110, 158, 176, 193, 210, 258, 275, 324, 341, 390, 408, 457, 475, 524, 542});
inline constexpr WeaponCurve A8 =
    curve({44, 59, 79, 99, 119, 165, 185, 205, 226, 273, 293, 340, 361, 408, 429, 476, 497, 544, 565});
inline constexpr WeaponCurve A9 =
    curve({46, 62, 82, 102, 122, 173, 194, 214, 235, 287, 308, 361, 382, 435, 457, 510, 532, 586, 608});
inline constexpr WeaponCurve A10 =
    curve({48, 65, 87, 110, 133, 188, 212, 236, 261, 316, 341, 398, 423, 480, 506, 563, 590, 648, 674});
inline constexpr WeaponCurve A11 =
    curve({49, 68, 93, 119, 145, 203, 230, 258, 286, 346, 374, 435, 464, 525, 555, 617, 648, 709, 741});

// Sub stats in percent.
inline constexpr WeaponCurve S1 =
    curve({4.5, 5.2, 6.1, 7.0, 8.0, 8.9, 9.8, 10.7, 11.6, 12.5, 13.4, 14.3, 15.2, 16.1, 17.0, 17.9, 18.9, 19.8, 20.7});
inline constexpr WeaponCurve S2 =
    curve({4.8, 5.6, 6.5, 7.5, 8.5, 9.5, 10.4, 11.4, 12.4, 13.3, 14.3, 15.3, 16.2, 17.2, 18.2, 19.1, 20.1, 21.1, 22.1});
inline constexpr WeaponCurve S3 = curve(
    {5.1, 5.9, 7.0, 8.0, 9.0, 10.0, 11.1, 12.1, 13.1, 14.2, 15.2, 16.2, 17.3, 18.3, 19.3, 20.3, 21.4, 22.4, 23.4});
inline constexpr WeaponCurve S4 = curve(
    {6.0, 7.0, 8.2, 9.4, 10.6, 11.8, 13.0, 14.2, 15.5, 16.7, 17.9, 19.1, 20.3, 21.5, 22.7, 23.9, 25.1, 26.4, 27.6});
inline constexpr WeaponCurve S5 = curve(
    {6.7, 7.7, 9.1, 10.4, 11.8, 13.1, 14.5, 15.8, 17.2, 18.5, 19.9, 21.2, 22.6, 23.9, 25.2, 26.6, 27.9, 29.3, 30.6});
inline constexpr WeaponCurve S6 = curve(
    {6.8, 7.9, 9.3, 10.6, 12.0, 13.4, 14.8, 16.1, 17.5, 18.9, 20.3, 21.6, 23.0, 24.4, 25.3, 27.1, 28.5, 29.9, 31.2});
inline constexpr WeaponCurve S7 = curve(
    {7.2, 8.4, 9.8, 11.3, 12.7, 14.2, 15.6, 17.1, 18.5, 20.0, 21.4, 22.9, 24.4, 25.8, 27.3, 28.7, 30.2, 31.6, 33.1});
inline constexpr WeaponCurve S8 = curve(
    {7.5, 8.7, 10.2, 11.7, 13.3, 14.8, 16.3, 17.8, 19.3, 20.8, 22.4, 23.9, 25.4, 26.9, 28.4, 29.9, 31.5, 33.0, 34.5});
inline constexpr WeaponCurve S9 = curve(
    {7.7, 8.9, 10.4, 12.0, 13.5, 15.1, 16.6, 18.2, 19.7, 21.3, 22.8, 24.4, 25.9, 27.5, 29.0, 30.5, 32.1, 33.6, 35.2});
inline constexpr WeaponCurve S10 = curve(
    {8.0, 9.3, 10.9, 12.5, 14.1, 15.8, 17.4, 19.0, 20.6, 22.2, 23.8, 25.4, 27.1, 28.7, 30.3, 31.9, 33.5, 35.1, 36.8});
inline constexpr WeaponCurve S11 = curve(
    {9.0, 9.3, 10.9, 12.5, 14.1, 15.8, 17.4, 19.0, 20.6, 22.2, 23.8, 25.4, 27.1, 28.7, 30.3, 31.9, 33.5, 35.1, 36.8});
inline constexpr WeaponCurve S12 = curve(
    {9.0, 10.5, 12.3, 14.1, 15.9, 17.7, 19.5, 21.4, 23.2, 25.0, 26.8, 28.6, 30.4, 32.3, 34.1, 35.7, 37.7, 39.5, 41.3});
inline constexpr WeaponCurve S13 = curve(
    {9.0, 10.5, 12.3, 14.1, 15.9, 17.7, 19.5, 21.4, 23.2, 25.0, 26.8, 28.6, 30.4, 32.3, 34.1, 35.9, 37.7, 39.5, 41.3});
inline constexpr WeaponCurve S14 = curve(
    {9.6, 11.2, 13.1, 15.0, 17.0, 18.9, 20.8, 22.8, 24.7, 26.7, 28.6, 30.5, 32.5, 34.4, 36.3, 38.3, 40.2, 42.2, 44.1});
inline constexpr WeaponCurve S15 = curve(
    {10.0, 11.6, 13.6, 15.7, 17.7, 19.7, 21.7, 23.7, 25.8, 27.8, 29.8, 31.8, 33.8, 35.9, 37.9, 39.9, 41.9, 43.9, 45.9});
inline constexpr WeaponCurve S16 = curve(
    {10.2, 11.9, 13.9, 16.0, 18.0, 20.1, 22.2, 24.2, 26.3, 28.4, 30.4, 32.5, 34.6, 36.6, 38.7, 40.7, 42.8, 44.9, 46.9});
inline constexpr WeaponCurve S17 = curve(
    {10.8, 12.5, 14.7, 16.9, 19.1, 21.3, 23.4, 25.6, 27.8, 30.0, 32.2, 34.4, 36.5, 38.7, 40.9, 43.1, 45.3, 47.4, 49.6});
inline constexpr WeaponCurve S18 = curve(
    {11.3, 13.1, 15.3, 17.6, 19.9, 22.2, 24.4, 26.7, 29.0, 31.3, 33.5, 35.8, 38.1, 40.4, 42.6, 44.9, 47.2, 49.5, 51.7});
inline constexpr WeaponCurve S19 = curve(
    {12.0, 13.9, 16.4, 18.8, 21.2, 23.6, 26.1, 28.5, 30.9, 33.3, 35.7, 38.2, 40.6, 43.0, 45.4, 47.9, 50.3, 52.7, 55.1});
inline constexpr WeaponCurve S20 = curve(
    {13.3, 15.5, 18.2, 20.9, 23.6, 26.3, 28.9, 31.6, 34.3, 37.0, 39.7, 42.4, 45.1, 47.8, 50.5, 53.2, 55.9, 58.6, 61.3});
inline constexpr WeaponCurve S21 = curve(
    {14.4, 16.7, 19.6, 22.5, 25.4, 28.4, 31.3, 34.2, 37.1, 40.0, 42.9, 45.8, 48.7, 51.6, 54.5, 57.4, 60.3, 63.2, 66.2});
inline constexpr WeaponCurve S22 = curve(
    {15.0, 17.4, 20.5, 23.5, 26.5, 29.6, 32.6, 35.6, 38.7, 41.7, 44.7, 47.8, 50.8, 53.8, 56.8, 59.9, 62.9, 65.9, 69.0});
inline constexpr WeaponCurve S23 = curve(
    {19.2, 22.3, 26.2, 30.0, 33.9, 37.8, 41.7, 45.6, 49.4, 53.3, 57.2, 61.1, 65.0, 68.8, 72.7, 76.6, 80.4, 84.3, 88.2});

// Elemental Mastery (whole numbers).
inline constexpr WeaponCurve M1 =
    curve({36, 42, 49, 56, 64, 71, 78, 85, 93, 100, 107, 115, 122, 129, 136, 144, 151, 158, 165});
inline constexpr WeaponCurve M2 =
    curve({41, 47, 56, 64, 72, 80, 89, 97, 105, 113, 122, 130, 138, 146, 154, 163, 171, 179, 187});
inline constexpr WeaponCurve M3 =
    curve({43, 50, 59, 68, 76, 85, 94, 103, 111, 120, 129, 137, 146, 155, 164, 172, 181, 190, 198});
inline constexpr WeaponCurve M4 =
    curve({48, 56, 65, 75, 85, 95, 104, 114, 124, 133, 143, 153, 162, 172, 182, 191, 201, 211, 221});
inline constexpr WeaponCurve M5 =
    curve({58, 67, 79, 90, 102, 113, 125, 137, 148, 160, 172, 183, 195, 206, 218, 230, 241, 253, 265});

}  // namespace weaponcurve

// The one sub stat a weapon carries, and so the state table that it fills.
enum class WeaponSubStat : unsigned char {
  AtkPercent,
  CRPercent,
  CDPercent,
  ERPercent,
  HPPercent,
  PhysicalDMGPercent,
  DefPercent,
  EM,
};

// The state table that holds a sub stat's curve.
using WeaponTableMember = LevelTable CalcState::*;
WeaponTableMember subStatTable(WeaponSubStat sub);

struct WeaponInfo {
  std::string_view key;
  std::string_view altKey;  // a second key that selects the same entry, or empty
  const WeaponCurve* atk;
  WeaponSubStat sub;
  const WeaponCurve* subCurve;

  constexpr bool matches(std::string_view k) const { return k == key || (!altKey.empty() && k == altKey); }
};

// Every weapon, in the order of weapons.def.
std::span<const WeaponInfo> weaponCatalogue();
// The entry a key selects (exact, case-sensitive), or nullptr.
const WeaponInfo* findWeapon(std::string_view key);

// One entry of the weapon picker: translation key of its label, weapon key, image.
struct WeaponPickerEntry {
  std::string_view name;
  std::string_view key;
  std::string_view image;
};

// A key that a picker offers: a weapon's own key, or a second key with a name of its own.
struct WeaponFace {
  std::string_view key;
  std::string_view type;  // one of kWeaponTypes
  std::string_view name;  // translation key of the picker's label
  std::string_view image;
  std::string_view showcaseIcon;  // the showcase's icon name of the weapon
};
// Every face, in the order of weapons.def.
std::span<const WeaponFace> weaponFaces();

// The five weapon types, in the order the picker lists them for the custom character.
inline constexpr std::array<std::string_view, 5> kWeaponTypes = {"bow", "sword", "claymore", "polearm", "catalyst"};

// The picker list of one weapon type, ending with its "Custom" entry; empty for any other word.
std::span<const WeaponPickerEntry> weaponPickerList(std::string_view weaponType);
// What the picker offers a character of weapon type wtype: its own list, all five for "diy".
std::vector<WeaponPickerEntry> weaponPickerEntries(std::string_view wtype);
// The image of a weapon key (picker keys, retired weapons, "Custom" type words); empty if unknown.
std::string_view weaponImage(std::string_view key);
// The picker's name (a translation key) of a weapon key; empty if the pickers do not list it.
std::string_view weaponName(std::string_view key);

}  // namespace qm
