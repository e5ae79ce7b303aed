/*
 * Stores number tables keyed by a level and hands them out by enum or by name. Artifact main stats
 * come as pairs of a 4-star and a 5-star table, support values and reaction base amounts as single
 * tables. Enum lookups index an array directly, so the array order must follow the enum; name
 * lookups scan a short list and give null for an unknown name. Both routes end at the same
 * constant arrays, so one edit reaches every caller. The code here only selects a table; reading
 * the entry for a level is left to the caller.
 */
#include <cstddef>
#include <iterator>

#include "calc/tables.h"

namespace qm {
namespace {

// ---- Artifact main stats: 4-star and 5-star rows over piece levels 1..20 ----
// A 4-star piece gains nothing from level 16 to 20.
constexpr LevelEntry kFlatHP4[] = {{1, 828}, {4, 1377}, {8, 2108}, {12, 2839}, {16, 3571}, {20, 3571}};
// The 5-star row keeps growing after level 16, here from 3967 to 4780, while its 4-star partner
// repeats 3571. Both rows still list the same six keys.
constexpr LevelEntry kFlatHP5[] = {{1, 920}, {4, 1530}, {8, 2342}, {12, 3155}, {16, 3967}, {20, 4780}};
constexpr LevelEntry kFlatATK4[] = {{1, 54}, {4, 90}, {8, 137}, {12, 185}, {16, 232}, {20, 232}};
constexpr LevelEntry kFlatATK5[] = {{1, 60}, {4, 100}, {8, 152}, {12, 205}, {16, 258}, {20, 311}};
// Shared by HP percent, attack percent and elemental damage: seven names in kMainStatNames lead to
// this pair, so an edit changes all of them.
constexpr LevelEntry kHpAtkElemental4[] = {{1, 8.1}, {4, 13.4}, {8, 20.6}, {12, 27.7}, {16, 34.8}, {20, 34.8}};
constexpr LevelEntry kHpAtkElemental5[] = {{1, 9}, {4, 14.9}, {8, 22.8}, {12, 30.8}, {16, 38.7}, {20, 46.6}};
// Serves defence percent and physical damage alike, under four names in kMainStatNames.
constexpr LevelEntry kDefPhysical4[] = {{1, 10.1}, {4, 16.8}, {8, 25.7}, {12, 34.6}, {16, 43.5}, {20, 43.5}};
constexpr LevelEntry kDefPhysical5[] = {{1, 11.2}, {4, 18.6}, {8, 28.6}, {12, 38.5}, {16, 48.4}, {20, 58.3}};
constexpr LevelEntry kEM4[] = {{1, 32}, {4, 54}, {8, 82}, {12, 111}, {16, 139}, {20, 139}};
constexpr LevelEntry kEM5[] = {{1, 36}, {4, 60}, {8, 91}, {12, 123}, {16, 155}, {20, 187}};
constexpr LevelEntry kER4[] = {{1, 9}, {4, 14.9}, {8, 22.8}, {12, 30.8}, {16, 38.7}, {20, 38.7}};
constexpr LevelEntry kER5[] = {{1, 10}, {4, 16.6}, {8, 25.4}, {12, 34.2}, {16, 43}, {20, 51.8}};
constexpr LevelEntry kCR4[] = {{1, 5.4}, {4, 9}, {8, 13.7}, {12, 18.5}, {16, 23.2}, {20, 23.2}};
constexpr LevelEntry kCR5[] = {{1, 6}, {4, 9.9}, {8, 15.2}, {12, 20.5}, {16, 25.8}, {20, 31.1}};
// Close to twice the kCR rows but not derived from them: at level 4 the 5-star value is 19.9,
// while 2 x 9.9 is 19.8.
constexpr LevelEntry kCD4[] = {{1, 10.8}, {4, 17.9}, {8, 27.4}, {12, 36.9}, {16, 46.4}, {20, 46.4}};
constexpr LevelEntry kCD5[] = {{1, 12}, {4, 19.9}, {8, 30.5}, {12, 41}, {16, 51.6}, {20, 62.2}};
constexpr LevelEntry kHB4[] = {{1, 6.2}, {4, 10.3}, {8, 15.8}, {12, 21.3}, {16, 26.8}, {20, 26.8}};
constexpr LevelEntry kHB5[] = {{1, 6.9}, {4, 11.5}, {8, 17.6}, {12, 23.7}, {16, 29.8}, {20, 35.9}};

// Indexed by the value of MainStat, so the rows must stand in the order of its enumerators. Within
// a row the 4-star table comes first.
constexpr RarityTable kMainStat[] = {
    {kFlatHP4, kFlatHP5},
    {kFlatATK4, kFlatATK5},
    {kHpAtkElemental4, kHpAtkElemental5},
    {kDefPhysical4, kDefPhysical5},
    {kEM4, kEM5},
    {kER4, kER5},
    {kCR4, kCR5},
    {kCD4, kCD5},
    {kHB4, kHB5},
};
// Checks the number of rows against HB as the last enumerator, not their order. If another
// enumerator is added after HB, name that one here.
static_assert(std::size(kMainStat) == static_cast<std::size_t>(MainStat::HB) + 1);

struct NamedMainStat {
  std::string_view name;
  MainStat body;
};
// Several names may share one body. The order is free because the list is searched by name.
constexpr NamedMainStat kMainStatNames[] = {
    {"a1hpbyLVL", MainStat::flatHP},
    {"a2atkbyLVL", MainStat::flatATK},
    {"a3HPpercentbyLVL", MainStat::hpAtkElemental},
    {"a3atkpercentbyLVL", MainStat::hpAtkElemental},
    {"a3defpercentbyLVL", MainStat::defPhysical},
    {"a3ERpercentbyLVL", MainStat::ER},
    {"a3EMbyLVL", MainStat::EM},
    {"a4HPpercentbyLVL", MainStat::hpAtkElemental},
    {"a4atkpercentbyLVL", MainStat::hpAtkElemental},
    {"a4defpercentbyLVL", MainStat::defPhysical},
    {"a4EMbyLVL", MainStat::EM},
    {"a4PhysicalDMGpercentbyLVL", MainStat::defPhysical},
    {"a4ElementDMGpercentbyLVL", MainStat::hpAtkElemental},
    {"a5HPpercentbyLVL", MainStat::hpAtkElemental},
    {"a5atkpercentbyLVL", MainStat::hpAtkElemental},
    {"a5defpercentbyLVL", MainStat::defPhysical},
    {"a5EMbyLVL", MainStat::EM},
    {"a5CRbyLVL", MainStat::CR},
    {"a5CDbyLVL", MainStat::CD},
    {"a5HBbyLVL", MainStat::HB},
};

// ---- Support tables: a teammate's talent level 1..15 -> value ----
constexpr LevelEntry k_holgarqlvtoratio[] = {{1, 56},     {2, 60.2}, {3, 64.4}, {4, 70},   {5, 74.2},
                                             {6, 78.4},   {7, 84},   {8, 89.6}, {9, 95.2}, {10, 100.8},
                                             {11, 106.4}, {12, 112}, {13, 119}, {14, 126}, {15, 133}};
constexpr LevelEntry k_corvessaelvtoratio[] = {{1, 42.96},  {2, 46.18},  {3, 49.4},   {4, 53.7},   {5, 56.92},
                                               {6, 60.14},  {7, 64.44},  {8, 68.74},  {9, 73.03},  {10, 77.33},
                                               {11, 81.62}, {12, 85.92}, {13, 91.29}, {14, 96.66}, {15, 102.03}};
// Rises by 0.01 a level up to 0.3 at level 9, then stays there. The scale is not that of the
// neighbouring tables, which start at values such as 42.96.
constexpr LevelEntry k_talvessaelvtoratio[] = {{1, 0.22}, {2, 0.23}, {3, 0.24}, {4, 0.25}, {5, 0.26},
                                               {6, 0.27}, {7, 0.28}, {8, 0.29}, {9, 0.3},  {10, 0.3},
                                               {11, 0.3}, {12, 0.3}, {13, 0.3}, {14, 0.3}, {15, 0.3}};
constexpr LevelEntry k_tobraskelvtodef[] = {{1, 206},  {2, 222},  {3, 237},  {4, 258},  {5, 273},
                                            {6, 289},  {7, 309},  {8, 330},  {9, 350},  {10, 371},
                                            {11, 392}, {12, 412}, {13, 438}, {14, 464}, {15, 490}};
constexpr LevelEntry k_isveltelvtoratio[] = {{1, 45.66},  {2, 49.08},  {3, 52.5},   {4, 57.07},   {5, 60.49},
                                             {6, 63.92},  {7, 68.48},  {8, 73.05},  {9, 77.62},   {10, 82.18},
                                             {11, 86.75}, {12, 91.31}, {13, 97.02}, {14, 102.73}, {15, 108.43}};
// Level plus 5 up to level 10, which gives 15; the later levels repeat 15.
constexpr LevelEntry k_isveltqlvtoratio[] = {{1, 6},   {2, 7},   {3, 8},   {4, 9},   {5, 10},
                                             {6, 11},  {7, 12},  {8, 13},  {9, 14},  {10, 15},
                                             {11, 15}, {12, 15}, {13, 15}, {14, 15}, {15, 15}};
constexpr LevelEntry k_lirabelqlvtoratio[] = {{1, 32.16}, {2, 34.57},  {3, 36.98},  {4, 40.2},   {5, 42.61},
                                              {6, 45.02}, {7, 48.24},  {8, 51.46},  {9, 54.67},  {10, 57.89},
                                              {11, 61.1}, {12, 64.32}, {13, 68.34}, {14, 72.36}, {15, 76.38}};
// 40 plus twice the level up to level 10, which gives 60, then constant.
constexpr LevelEntry k_astrelqlvtoratio[] = {{1, 42},  {2, 44},  {3, 46},  {4, 48},  {5, 50},
                                             {6, 52},  {7, 54},  {8, 56},  {9, 58},  {10, 60},
                                             {11, 60}, {12, 60}, {13, 60}, {14, 60}, {15, 60}};
constexpr LevelEntry k_tavizenqlvtoratio[] = {{1, 18},    {2, 19.4}, {3, 20.7},  {4, 22.5},  {5, 23.8},
                                              {6, 25.2},  {7, 27},   {8, 28.8},  {9, 30.6},  {10, 32.4},
                                              {11, 34.2}, {12, 36},  {13, 38.3}, {14, 40.5}, {15, 42.8}};
// Has keys 1 to 4 only, unlike the talent tables above. The last step is 4 instead of 2.5, so the
// values cannot be had by multiplying.
constexpr LevelEntry k_lirabelpartynumtoratio[] = {{1, 2.5}, {2, 5}, {3, 7.5}, {4, 11.5}};

// Indexed by SupportTable.
constexpr LevelTable kSupport[] = {
    k_holgarqlvtoratio, k_corvessaelvtoratio, k_talvessaelvtoratio, k_tobraskelvtodef,   k_isveltelvtoratio,
    k_isveltqlvtoratio, k_lirabelqlvtoratio,  k_astrelqlvtoratio,   k_tavizenqlvtoratio, k_lirabelpartynumtoratio,
};
// Holds only while lirabelpartynumtoratio is the last enumerator. It compares counts, so two
// swapped rows would compile and return each other's values.
static_assert(std::size(kSupport) == static_cast<std::size_t>(SupportTable::lirabelpartynumtoratio) + 1);

// ---- Base amount of the level-scaled reactions, character level 1..90 ----
constexpr LevelEntry kReactionBase[] = {
    {1, 8},    {2, 9},    {3, 9},    {4, 10},   {5, 11},   {6, 12},   {7, 12},   {8, 13},   {9, 16},   {10, 17},
    {11, 18},  {12, 20},  {13, 22},  {14, 23},  {15, 27},  {16, 29},  {17, 31},  {18, 34},  {19, 37},  {20, 40},
    {21, 42},  {22, 46},  {23, 48},  {24, 51},  {25, 53},  {26, 56},  {27, 59},  {28, 61},  {29, 64},  {30, 68},
    {31, 71},  {32, 75},  {33, 78},  {34, 81},  {35, 85},  {36, 88},  {37, 92},  {38, 96},  {39, 100}, {40, 104},
    {41, 108}, {42, 112}, {43, 117}, {44, 122}, {45, 128}, {46, 134}, {47, 141}, {48, 148}, {49, 155}, {50, 162},
    {51, 168}, {52, 175}, {53, 182}, {54, 189}, {55, 199}, {56, 208}, {57, 217}, {58, 226}, {59, 236}, {60, 246},
    {61, 257}, {62, 270}, {63, 283}, {64, 296}, {65, 312}, {66, 326}, {67, 340}, {68, 354}, {69, 368}, {70, 383},
    {71, 397}, {72, 412}, {73, 426}, {74, 439}, {75, 457}, {76, 473}, {77, 490}, {78, 506}, {79, 522}, {80, 538},
    {81, 555}, {82, 571}, {83, 588}, {84, 605}, {85, 627}, {86, 644}, {87, 663}, {88, 682}, {89, 703}, {90, 723},
};
// Guards against a dropped or doubled row. The amounts follow no single step (levels 2 and 3 both
// give 9), so a lost one cannot be recomputed.
static_assert(std::size(kReactionBase) == 90);

struct NamedLevelTable {
  std::string_view name;
  LevelTable table;
};
// The character-ascension tables of the five elements without a row stay
// empty: the damage-bonus step finds no entry and keeps its value.
constexpr NamedLevelTable kLevelTables[] = {
    {"holgarqlvtoratio", k_holgarqlvtoratio},     {"corvessaelvtoratio", k_corvessaelvtoratio},
    {"talvessaelvtoratio", k_talvessaelvtoratio}, {"tobraskelvtodef", k_tobraskelvtodef},
    {"isveltelvtoratio", k_isveltelvtoratio},     {"isveltqlvtoratio", k_isveltqlvtoratio},
    {"lirabelqlvtoratio", k_lirabelqlvtoratio},   {"astrelqlvtoratio", k_astrelqlvtoratio},
    {"tavizenqlvtoratio", k_tavizenqlvtoratio},   {"lirabelpartynumtoratio", k_lirabelpartynumtoratio},
    {"electroReactionBaseBYlv", kReactionBase},   {"cleveltoPhysicalDMGpercent", LevelTable{}},
    {"cleveltoPyroDMGpercent", LevelTable{}},     {"cleveltoCryoDMGpercent", LevelTable{}},
    {"cleveltoElectroDMGpercent", LevelTable{}},  {"cleveltoAnemoDMGpercent", LevelTable{}},
};

}  // namespace

// The value is used as an index without a range check, so body must be one of the named
// enumerators.
const RarityTable& mainStatTable(MainStat body) { return kMainStat[static_cast<int>(body)]; }

// Resolves in two steps, name to MainStat and then to the row. "a3atkpercentbyLVL" and
// "a5HPpercentbyLVL" therefore return the same pointer, which cannot tell the names apart. The
// match is exact, including case.
const RarityTable* findMainStatTable(std::string_view name) {
  for (const auto& n : kMainStatNames)
    if (n.name == name) return &mainStatTable(n.body);
  return nullptr;
}

// Like mainStatTable, this expects a named enumerator and does not check the range.
LevelTable supportTable(SupportTable t) { return kSupport[static_cast<int>(t)]; }

// The same rows are found by name through findLevelTable.
LevelTable electroReactionBaseBYlv() { return kReactionBase; }

const LevelTable* findLevelTable(std::string_view name) {
  // The loop variable must remain a reference: the function returns the address of its table
  // member, and a copy would be gone after the return.
  for (const auto& n : kLevelTables)
    if (n.name == name) return &n.table;
  // Null means the name is not listed. A listed name without data, such as
  // "cleveltoPyroDMGpercent", gives a valid pointer to an empty table, so callers must handle both
  // cases.
  return nullptr;
}

}  // namespace qm
