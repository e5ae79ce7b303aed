#include <algorithm>
#include <array>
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
constexpr CharacterInfo kRoster[] = {
#define QM_CHARACTER(id, ...) {.key = #id, __VA_ARGS__},
#include "calc/characters.def"
#undef QM_CHARACTER
};

struct ElementHue {
  std::string_view element;
  std::string_view hue;
};
constexpr ElementHue kElementToColor[] = {
    {"cryo", "light blue"}, {"pyro", "red"},   {"electro", "purple"},     {"geo", "yellow"},
    {"anemo", "green"},     {"hydro", "blue"}, {"dendro", "light green"}, {"physical", "grey"},
};

// Every theme index belongs to exactly one character: the indices are 0 up to
// the number of rows, in any order (a stored theme index keeps its character).
constexpr bool themesAreOneToOne() {
  std::array<bool, kCharacterCount> seen{};
  for (const CharacterInfo& c : kRoster) {
    if (c.color < 0 || static_cast<std::size_t>(c.color) >= kCharacterCount || seen[static_cast<std::size_t>(c.color)])
      return false;
    seen[static_cast<std::size_t>(c.color)] = true;
  }
  return true;
}
static_assert(themesAreOneToOne());

// Default of an ascension table for a character without a row in it.
constexpr double ascensionDefault(CharTable t) {
  switch (t) {
    case CharTable::baseERbyLVL: return 100.0;
    case CharTable::baseCRbyLVL: return 5.0;
    case CharTable::baseCDbyLVL: return 50.0;
    default: return 0.0;
  }
}

bool isBaseTable(CharTable t) {
  return t == CharTable::baseHPbyLVL || t == CharTable::baseDEFbyLVL || t == CharTable::baseATKbyLVL;
}

const double* baseRow(const CharacterInfo& c, CharTable t) {
  return t == CharTable::baseHPbyLVL ? c.baseHP : t == CharTable::baseDEFbyLVL ? c.baseDEF : c.baseATK;
}

// Index of the nearest character level key at or below level, clamped.
int levelIndex(int level) { return std::clamp(level / 10, 0, 9); }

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

const CharacterInfo& characterInfo(CharacterId id) { return kRoster[static_cast<std::size_t>(id)]; }

std::string_view elementtocolor(std::string_view element) {
  for (const auto& e : kElementToColor)
    if (e.element == element) return e.hue;
  return "grey";
}

double charLevelValue(CharTable table, std::optional<CharacterId> character, int level) {
  const CharacterInfo* c = character ? &characterInfo(*character) : nullptr;
  if (isBaseTable(table)) return baseRow(c ? *c : characterInfo(CharacterId::diy), table)[levelIndex(level)];
  if (c && c->ascension.stat == table) return c->ascension.v[levelIndex(level)];
  return ascensionDefault(table);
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
  const CharacterInfo* c = findCharacter(character);
  return c && (isBaseTable(table) || c->ascension.stat == table);
}

}  // namespace qm
