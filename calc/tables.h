#pragma once
// Constant game data: the roster, the per-character level tables, the enemy
// table, the artifact main-stat tables, the support tables of team buffs and
// the reaction base by level. Everything is read-only static data; lookups
// never allocate, never insert and never fail:
//   - a level that is not a key reads the nearest key below it, clamped into
//     the table (level 0 reads the first key, level 95 the last);
//   - an unknown character reads the table's default (base HP, DEF and ATK,
//     which have no default of their own, read the custom character's row);
//   - an unknown enemy type reads type 1.
#include <span>
#include <string_view>

#include "calc/ids.h"
#include "calc/leveltable.h"

namespace qm {

// ---- Roster -----------------------------------------------------------------

inline constexpr int kCharacterLevels[10] = {1, 10, 20, 30, 40, 50, 60, 70, 80, 90};

enum class CharTable {
  baseHPbyLVL,               // int
  baseDEFbyLVL,              // int
  baseATKbyLVL,              // int
  baseERbyLVL,               // percent; default 100.0
  baseCRbyLVL,               // percent; default 5.0
  baseCDbyLVL,               // percent; default 50.0
  ascEMbyLVL,                // int; default 0
  ascHPpercentbyLVL,         // percent; default 0.0
  ascDEFpercentbyLVL,        // percent; default 0.0
  ascATKpercentbyLVL,        // percent; default 0.0
  ascHBpercentbyLVL,         // percent; default 0.0
  ascHydroDMGpercentbyLVL,   // percent; default 0.0
  ascGeoDMGpercentbyLVL,     // percent; default 0.0
  ascDendroDMGpercentbyLVL,  // percent; default 0.0
};

// The stat a character's ascension raises and its values at the ten
// character levels. baseHPbyLVL marks a row without one (the custom character).
struct AscensionRow {
  CharTable stat = CharTable::baseHPbyLVL;
  double v[10] = {};
};

// One row of characters.def; the columns are described there.
struct CharacterInfo {
  std::string_view key;
  std::string_view iconimage;
  std::string_view splashimage;
  std::string_view element;  // "cryo", "pyro", ..., or "diy"
  std::string_view wtype;    // "bow", "sword", "claymore", "polearm", "catalyst" or "diy"
  int color;                 // theme index, one per row: 0 .. kCharacterCount - 1
  std::string_view en;
  int energy;
  std::string_view tcolor;  // Material hue name, e.g. "blue", "light green"
  bool spoiler;
  bool constype;
  std::string_view defaultWeapon;  // "" for none
  long long showcaseAvatar;        // 0 for none
  int showcaseNormalAttackAt = 0;  // the normal attack's place among the showcase's talent levels
  double baseHP[10];
  double baseDEF[10];
  double baseATK[10];
  AscensionRow ascension;
};

inline constexpr int kDiyThemeIndex = 17;

// All kCharacterCount rows in drawer order (the custom character "diy" last).
std::span<const CharacterInfo> characterinfo();
// The row of a character key; nullptr when the key is not in the roster.
const CharacterInfo* findCharacter(std::string_view key);
// The row of a character id.
const CharacterInfo& characterInfo(CharacterId id);

// Material hue of an element key for damage values and bars ("cryo" is
// "light blue", ...); any key that is not one of the eight elements reads
// "grey", the physical colour.
std::string_view elementtocolor(std::string_view element);

// ---- Per-character tables keyed by character level ---------------------------

// The character's value at a character level (the table's default when the
// character has no row). Int tables hold whole numbers, read exactly.
double charLevelValue(CharTable table, std::string_view character, int level);
// The same, for the int tables (base HP, DEF, ATK and ascension EM).
int charLevelInt(CharTable table, std::string_view character, int level);
// The same by id, for callers that resolve the key once (nothing: a key that
// names no character).
double charLevelValue(CharTable table, std::optional<CharacterId> character, int level);
int charLevelInt(CharTable table, std::optional<CharacterId> character, int level);
// Whether the character has a row of its own in the table.
bool hasCharRow(CharTable table, std::string_view character);

// ---- Enemies -----------------------------------------------------------------

struct EnemyInfo {
  int type;
  // Resistances in whole percent; 999 marks an immunity.
  int physical, pyro, hydro, dendro, electro, anemo, cryo, geo;
  std::string_view name;  // English display name, also its translation key
};

// All 150 rows in drop-down order (types 1..150).
std::span<const EnemyInfo> enemyinfo();
// The row of an enemy type; nullptr when the type is not in the table.
const EnemyInfo* findEnemy(int type);
// The row of an enemy type; an unknown type reads type 1.
const EnemyInfo& enemyInfo(int type);

// ---- Artifact main stats -----------------------------------------------------

inline constexpr int kArtifactLevels[6] = {1, 4, 8, 12, 16, 20};

// Rarity (4 or 5) -> piece level -> main-stat value. A rarity below 5 reads
// the 4-star row, 5 and above the 5-star row.
struct RarityTable {
  LevelTable star4;
  LevelTable star5;
  LevelTable row(int rarity) const { return rarity >= 5 ? star5 : star4; }
  double at(int rarity, int level) const { return row(rarity).at(level); }
};

// The nine distinct bodies behind the twenty named main-stat tables.
enum class MainStat {
  flatHP,          // a1hpbyLVL (int)
  flatATK,         // a2atkbyLVL (int)
  hpAtkElemental,  // a3/a4/a5 HP% and ATK%, a4ElementDMGpercentbyLVL
  defPhysical,     // a3/a4/a5 DEF%, a4PhysicalDMGpercentbyLVL
  EM,              // a3/a4/a5 EM (int)
  ER,              // a3ERpercentbyLVL
  CR,              // a5CRbyLVL
  CD,              // a5CDbyLVL
  HB,              // a5HBbyLVL
};

const RarityTable& mainStatTable(MainStat body);
inline double mainStatValue(MainStat body, int rarity, int level) { return mainStatTable(body).at(rarity, level); }
// A main-stat table by its state name, e.g. "a3atkpercentbyLVL"; nullptr when
// the name is not one of the twenty.
const RarityTable* findMainStatTable(std::string_view name);

// ---- Support tables, reaction base and other level tables ---------------------

enum class SupportTable {
  holgarqlvtoratio,
  corvessaelvtoratio,
  talvessaelvtoratio,
  tobraskelvtodef,  // ints
  isveltelvtoratio,
  isveltqlvtoratio,  // ints
  lirabelqlvtoratio,
  astrelqlvtoratio,  // ints
  tavizenqlvtoratio,
  lirabelpartynumtoratio,  // keyed by party element count 1..4
};

// A teammate's talent level 1..15 (party count 1..4) -> value.
LevelTable supportTable(SupportTable t);
// Character level 1..90 -> base amount of the level-scaled reactions.
LevelTable electroReactionBaseBYlv();
// A level table of this file by its state name (the support tables,
// "electroReactionBaseBYlv" and the five character-ascension tables
// "cleveltoPhysicalDMGpercent" ... "cleveltoAnemoDMGpercent", which are empty).
// nullptr when the name is none of them.
const LevelTable* findLevelTable(std::string_view name);
// The same, by value; an empty table for an unknown name.
inline LevelTable namedLevelTable(std::string_view name) {
  const LevelTable* t = findLevelTable(name);
  return t ? *t : LevelTable{};
}

}  // namespace qm
