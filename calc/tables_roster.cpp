#include <algorithm>
#include <iterator>

#include "calc/tables.h"

namespace qm {
namespace {

// ---- Roster ------------------------------------------------------------------

// One hue per element group: cryo blue, pyro red, electro purple, geo brown;
// the anemo, hydro, dendro and custom rows use the primary hue of their theme.
constexpr std::string_view kCryo = "blue";
constexpr std::string_view kPyro = "red";
constexpr std::string_view kElectro = "purple";
constexpr std::string_view kGeo = "brown";
constexpr std::string_view kAnemo = "green";         // authored
constexpr std::string_view kHydro = "indigo";        // authored
constexpr std::string_view kDendro = "light green";  // authored
constexpr std::string_view kCustom = "grey";         // authored

// Drawer order.
constexpr CharacterInfo kRoster[kRosterSize] = {
#define QM_CHARACTER(id, ...) {#id, __VA_ARGS__},
#include "calc/characters.def"
#undef QM_CHARACTER
};

// Theme index -> character key.
constexpr CharacterKey kThemeToCharacter[kRosterSize] = {
    "tervane", "callisra", "sivette", "talvessa", "velnira",  "brenwyn",  "gummel",  "pellarn",
    "morvath", "quessa",   "marrek",  "loranth",  "pipsa",    "siraven",  "brunov",  "dovrasi",
    "tamsel",  "diy",      "sennali", "vorhun",   "faylinne", "strevia",  "orzella", "kestrin",
    "zerevan", "karveth",  "lommen",  "adrissa",  "tarvanne",
};

struct ElementHue {
  std::string_view element;
  std::string_view hue;
};
constexpr ElementHue kElementToColor[] = {
    {"cryo", "light blue"}, {"pyro", "red"},   {"electro", "purple"},     {"geo", "yellow"},
    {"anemo", "green"},     {"hydro", "blue"}, {"dendro", "light green"}, {"physical", "grey"},
};

// ---- Per-character tables keyed by character level ----------------------------

// Values at the ten character levels 1, 10, 20, ..., 90.
struct CharRow {
  CharacterKey key;
  double v[10];
};

// Base stats: every roster key has a row. Rows not marked are exact; the
// others follow the common growth curve, with the same value at levels 1
// and 10.
constexpr CharRow kBaseHP[] = {
    {"tervane", {763, 763, 1978, 2632, 3939, 5066, 6355, 7495, 8643, 9797}},
    {"callisra", {791, 791, 2053, 2053, 4086, 5256, 6593, 7777, 8968, 10164}},
    {"sivette", {1001, 1001, 2597, 2597, 5170, 6647, 8337, 9833, 11338, 12853}},  // authored from level 50
    {"talvessa", {1005, 1005, 2605, 3466, 5188, 6673, 8371, 9872, 11384, 12904}},  // authored
    {"brenwyn", {1030, 1030, 2670, 3552, 5317, 6839, 8579, 10118, 11667, 13225}},  // authored
    {"velnira", {841, 841, 2180, 2901, 4341, 5584, 7005, 8261, 9526, 10798}},  // authored
    {"gummel", {1001, 1001, 2595, 3452, 5167, 6647, 8337, 9833, 11338, 12853}},  // authored
    {"pellarn", {990, 990, 2566, 3415, 5110, 6574, 8246, 9725, 11214, 12712}},  // authored
    {"morvath", {1144, 1144, 2965, 3946, 5905, 7596, 9528, 11238, 12958, 14689}},  // authored
    {"quessa", {802, 802, 2079, 2766, 4140, 5325, 6680, 7878, 9084, 10298}},  // authored
    {"marrek", {1079, 1079, 2797, 3721, 5570, 7165, 8987, 10599, 12222, 13854}},  // authored
    {"loranth", {1010, 1010, 2618, 3483, 5214, 6706, 8412, 9921, 11440, 12968}},  // authored
    {"pipsa", {912, 912, 2364, 3145, 4708, 6056, 7596, 8959, 10330, 11710}},  // authored
    {"siraven", {859, 859, 2227, 2963, 4434, 5704, 7155, 8438, 9730, 11030}},  // authored
    {"brunov", {757, 757, 1962, 2611, 3908, 5026, 6305, 7436, 8575, 9720}},  // authored
    {"dovrasi", {1167, 1167, 3025, 4025, 6024, 7749, 9720, 11463, 13219, 14984}},  // authored
    {"tamsel", {863, 863, 2237, 2976, 4455, 5730, 7188, 8477, 9775, 11081}},  // authored
    {"sennali", {1194, 1194, 3095, 4118, 6163, 7928, 9945, 11729, 13524, 15331}},  // authored
    {"vorhun", {1049, 1049, 2719, 3618, 5415, 6965, 8737, 10304, 11882, 13469}},  // authored
    {"faylinne", {806, 806, 2089, 2780, 4161, 5352, 6713, 7917, 9130, 10349}},  // authored
    {"strevia", {878, 878, 2276, 3028, 4532, 5830, 7313, 8625, 9945, 11274}},  // authored
    {"orzella", {749, 749, 1941, 2583, 3866, 4973, 6238, 7357, 8484, 9617}},  // authored
    {"kestrin", {970, 970, 2514, 3346, 5007, 6441, 8079, 9528, 10987, 12455}},  // authored
    {"zerevan", {1039, 1819, 2695, 4472, 5366, 6902, 8659, 10213, 11777, 13348}},
    {"karveth", {1103, 1103, 2859, 3804, 5694, 7324, 9187, 10835, 12494, 14163}},  // authored
    {"lommen", {1210, 1210, 3136, 4173, 6246, 8034, 10078, 11886, 13706, 15536}},  // authored
    {"adrissa", {1078, 1078, 2794, 3718, 5565, 7158, 8979, 10589, 12211, 13842}},  // authored
    {"tarvanne", {1020, 1020, 2644, 3518, 5265, 6773, 8496, 10019, 11554, 13097}},  // authored
    {"diy", {900, 900, 2333, 3104, 4646, 5976, 7496, 8841, 10194, 11556}},  // authored
};
constexpr CharRow kBaseDEF[] = {
    {"tervane", {49, 49, 127, 169, 253, 326, 409, 482, 556, 630}},
    {"callisra", {48, 48, 124, 124, 247, 318, 399, 470, 542, 615}},
    {"sivette", {61, 61, 158, 158, 315, 405, 509, 600, 692, 784}},
    {"talvessa", {61, 61, 159, 159, 317, 408, 512, 604, 696, 789}},
    {"brenwyn", {56, 56, 145, 193, 289, 372, 466, 550, 634, 719}},  // authored
    {"velnira", {48, 48, 124, 166, 248, 319, 400, 472, 544, 616}},  // authored
    {"gummel", {68, 68, 176, 235, 351, 452, 566, 668, 770, 873}},  // authored
    {"pellarn", {60, 60, 156, 207, 310, 398, 500, 589, 680, 770}},  // authored
    {"morvath", {57, 57, 148, 197, 294, 378, 475, 560, 646, 732}},  // authored
    {"quessa", {48, 48, 124, 166, 248, 319, 400, 472, 544, 616}},  // authored
    {"marrek", {63, 63, 163, 217, 325, 418, 525, 619, 714, 809}},  // authored
    {"loranth", {59, 59, 153, 203, 305, 392, 491, 580, 668, 758}},  // authored
    {"pipsa", {51, 51, 132, 176, 263, 339, 425, 501, 578, 655}},  // authored
    {"siraven", {52, 52, 135, 179, 268, 345, 433, 511, 589, 668}},  // authored
    {"brunov", {49, 49, 127, 169, 253, 325, 408, 481, 555, 629}},  // authored
    {"dovrasi", {57, 57, 148, 197, 294, 378, 475, 560, 646, 732}},  // authored
    {"tamsel", {54, 54, 140, 186, 279, 359, 450, 530, 612, 693}},  // authored
    {"sennali", {50, 50, 130, 172, 258, 332, 416, 491, 566, 642}},  // authored
    {"vorhun", {61, 61, 158, 210, 315, 405, 508, 599, 691, 783}},  // authored
    {"faylinne", {50, 50, 130, 172, 258, 332, 416, 491, 566, 642}},  // authored
    {"strevia", {53, 53, 137, 183, 274, 352, 441, 521, 600, 681}},  // authored
    {"orzella", {44, 44, 114, 152, 227, 292, 366, 432, 498, 565}},  // authored
    {"kestrin", {58, 58, 150, 200, 299, 385, 483, 570, 657, 745}},  // authored
    {"zerevan", {63, 63, 163, 217, 325, 418, 525, 619, 714, 809}},  // authored
    {"karveth", {60, 60, 156, 207, 310, 398, 500, 589, 680, 770}},  // authored
    {"lommen", {52, 52, 135, 179, 268, 345, 433, 511, 589, 668}},  // authored
    {"adrissa", {57, 57, 148, 197, 294, 378, 475, 560, 646, 732}},  // authored
    {"tarvanne", {70, 70, 181, 241, 361, 465, 583, 688, 793, 899}},  // authored
    {"diy", {55, 55, 143, 190, 284, 365, 458, 540, 623, 706}},  // authored
};
constexpr CharRow kBaseATK[] = {
    {"tervane", {26, 26, 68, 68, 135, 173, 217, 256, 295, 335}},
    {"callisra", {25, 65, 65, 65, 130, 167, 209, 247, 285, 323}},
    {"sivette", {27, 27, 69, 69, 138, 177, 222, 238, 302, 342}},
    {"talvessa", {26, 26, 68, 68, 136, 174, 219, 258, 298, 337}},
    {"brenwyn", {27, 27, 70, 93, 139, 179, 225, 265, 306, 347}},  // authored
    {"velnira", {29, 29, 75, 100, 150, 193, 242, 285, 328, 372}},  // authored
    {"gummel", {19, 19, 49, 66, 98, 126, 158, 187, 215, 244}},  // authored
    {"pellarn", {25, 25, 65, 86, 129, 166, 208, 246, 283, 321}},  // authored
    {"morvath", {18, 18, 47, 62, 93, 120, 150, 177, 204, 231}},  // authored
    {"quessa", {23, 23, 60, 79, 119, 153, 192, 226, 261, 295}},  // authored
    {"marrek", {23, 23, 60, 79, 119, 153, 192, 226, 261, 295}},  // authored
    {"loranth", {21, 21, 54, 72, 108, 139, 175, 206, 238, 270}},  // authored
    {"pipsa", {24, 24, 62, 83, 124, 159, 200, 236, 272, 308}},  // authored
    {"siraven", {27, 27, 70, 93, 139, 179, 225, 265, 306, 347}},  // authored
    {"brunov", {17, 17, 44, 59, 88, 113, 142, 167, 193, 218}},  // authored
    {"dovrasi", {15, 15, 39, 52, 77, 100, 125, 147, 170, 193}},  // authored
    {"tamsel", {21, 21, 54, 72, 108, 139, 175, 206, 238, 270}},  // authored
    {"sennali", {19, 19, 49, 66, 98, 126, 158, 187, 215, 244}},  // authored
    {"vorhun", {26, 26, 67, 90, 134, 173, 217, 255, 295, 334}},  // authored
    {"faylinne", {22, 22, 57, 76, 114, 146, 183, 216, 249, 282}},  // authored
    {"strevia", {23, 23, 60, 79, 119, 153, 192, 226, 261, 295}},  // authored
    {"orzella", {19, 19, 49, 66, 98, 126, 158, 187, 215, 244}},  // authored
    {"kestrin", {24, 24, 62, 83, 124, 159, 200, 236, 272, 308}},  // authored
    {"zerevan", {26, 26, 67, 90, 134, 173, 217, 255, 295, 334}},  // authored
    {"karveth", {25, 25, 65, 86, 129, 166, 208, 246, 283, 321}},  // authored
    {"lommen", {17, 17, 44, 59, 88, 113, 142, 167, 193, 218}},  // authored
    {"adrissa", {20, 20, 52, 69, 103, 133, 167, 196, 227, 257}},  // authored
    {"tarvanne", {22, 22, 57, 76, 114, 146, 183, 216, 249, 282}},  // authored
    {"diy", {22, 22, 57, 76, 114, 146, 183, 216, 249, 282}},  // authored
};

// Ascension rows: flat to level 40, a step at 50, equal at 60 and 70, then
// steps at 80 and 90.
constexpr CharRow kBaseER[] = {
    {"talvessa", {100, 100, 100, 100, 100, 108, 116, 116, 124, 132}},
};
constexpr CharRow kBaseCR[] = {
    {"callisra", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
    {"gummel", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
    {"pellarn", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
    {"quessa", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
    {"siraven", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
    {"kestrin", {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}},
};
constexpr CharRow kBaseCD[] = {
    {"tervane", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"sivette", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"velnira", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"brenwyn", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"marrek", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"vorhun", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
    {"strevia", {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}},
};
constexpr CharRow kAscEM[] = {
    {"pipsa", {0, 0, 0, 0, 0, 24, 48, 48, 72, 96}},
    {"faylinne", {0, 0, 0, 0, 0, 29, 58, 58, 86, 115}},
};
constexpr CharRow kAscHP[] = {
    {"sennali", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
    {"karveth", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
    {"lommen", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
};
constexpr CharRow kAscDEF[] = {
    {"tarvanne", {0, 0, 0, 0, 0, 7.5, 15, 15, 22.5, 30}},
};
constexpr CharRow kAscATK[] = {
    {"loranth", {0, 0, 0, 0, 0, 6, 12, 12, 18, 24}},
    {"orzella", {0, 0, 0, 0, 0, 6, 12, 12, 18, 24}},
};
constexpr CharRow kAscHB[] = {
    {"adrissa", {0, 0, 0, 0, 0, 5.5, 11.1, 11.1, 16.6, 22.1}},
};
constexpr CharRow kAscHydro[] = {
    {"brunov", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
    {"dovrasi", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
};
constexpr CharRow kAscGeo[] = {
    {"morvath", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
};
constexpr CharRow kAscDendro[] = {
    {"tamsel", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
    {"zerevan", {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}},
};

struct CharTableDef {
  std::span<const CharRow> rows;
  double fallback;    // value of a character without a row
  bool hasFallback;   // false: base stats, read the custom character's row
};

// Indexed by CharTable.
constexpr CharTableDef kCharTables[] = {
    {kBaseHP, 0.0, false},     {kBaseDEF, 0.0, false}, {kBaseATK, 0.0, false},
    {kBaseER, 100.0, true},    {kBaseCR, 5.0, true},   {kBaseCD, 50.0, true},
    {kAscEM, 0.0, true},       {kAscHP, 0.0, true},    {kAscDEF, 0.0, true},
    {kAscATK, 0.0, true},      {kAscHB, 0.0, true},    {kAscHydro, 0.0, true},
    {kAscGeo, 0.0, true},      {kAscDendro, 0.0, true},
};
static_assert(std::size(kCharTables) == static_cast<std::size_t>(CharTable::ascDendroDMGpercentbyLVL) + 1);
static_assert(std::size(kBaseHP) == kRosterSize && std::size(kBaseDEF) == kRosterSize &&
              std::size(kBaseATK) == kRosterSize);

// Each table's row of each character, by id, found when the program is
// compiled; the first row of a key counts.
using RowsById = std::array<const CharRow*, kCharacterCount>;
constexpr auto kRowsById = [] {
  std::array<RowsById, std::size(kCharTables)> out{};
  for (std::size_t t = 0; t < std::size(kCharTables); ++t)
    for (const CharRow& r : kCharTables[t].rows) {
      const CharRow*& slot = out[t][static_cast<std::size_t>(r.key.id)];
      if (!slot) slot = &r;
    }
  return out;
}();

const CharRow* findRow(CharTable table, std::optional<CharacterId> character) {
  if (!character) return nullptr;
  return kRowsById[static_cast<std::size_t>(table)][static_cast<std::size_t>(*character)];
}

// Index of the nearest character level key at or below level, clamped.
int levelIndex(int level) {
  return std::clamp(level / 10, 0, 9);
}

}  // namespace

static_assert(std::size(kRoster) == kCharacterCount);

std::span<const CharacterInfo> characterinfo() { return kRoster; }

// The roster lists the characters in id order.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kRoster); ++i)
    if (kRoster[i].key != name(static_cast<CharacterId>(i))) return false;
  return true;
}());

const CharacterInfo* findCharacter(std::string_view key) {
  const std::optional<CharacterId> id = characterIdOf(key);
  return id ? &kRoster[static_cast<std::size_t>(*id)] : nullptr;
}

std::string_view themetocharacter(int themeIndex) {
  if (themeIndex < 0 || themeIndex >= kRosterSize) themeIndex = 0;
  return kThemeToCharacter[themeIndex].name();
}

std::string_view elementtocolor(std::string_view element) {
  for (const auto& e : kElementToColor)
    if (e.element == element) return e.hue;
  return "grey";
}

double charLevelValue(CharTable table, std::optional<CharacterId> character, int level) {
  const CharTableDef& t = kCharTables[static_cast<int>(table)];
  const CharRow* row = findRow(table, character);
  if (!row) {
    if (t.hasFallback) return t.fallback;
    row = findRow(table, CharacterId::diy);
    if (!row) return 0.0;
  }
  return row->v[levelIndex(level)];
}

int charLevelInt(CharTable table, std::optional<CharacterId> character, int level) {
  return static_cast<int>(charLevelValue(table, character, level));
}

double charLevelValue(CharTable table, std::string_view character, int level) {
  return charLevelValue(table, characterIdOf(character), level);
}

int charLevelInt(CharTable table, std::string_view character, int level) {
  return charLevelInt(table, characterIdOf(character), level);
}

bool hasCharRow(CharTable table, std::string_view character) {
  return findRow(table, characterIdOf(character)) != nullptr;
}

}  // namespace qm
