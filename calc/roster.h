#pragma once
// What one character adds to the generic panels, tiles, card and analysis.
//
// Every character of characters.def has a file calc/roster/<id>.cpp that
// defines `void registerCharacter_<id>(CharacterParts&)` (QM_CHARACTER_PARTS
// below) and fills in its parts there. The generic code keeps the machinery
// and the order rules: it asks characterParts() for what it shows and places
// the parts among the items every character gets. The registrations run
// once, on first use, from a table generated from characters.def, so no
// registration depends on the order static objects start in.
#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "calc/analysis.h"
#include "calc/cardlines.h"
#include "calc/damagelines.h"
#include "calc/ids.h"
#include "calc/options.h"
#include "calc/state.h"

namespace qm {

// The three talent levels of a run.
struct TalentLevels {
  int na, e, q;
};

// An item placed in one section of a panel or tile. A section is the stretch
// between two of the items every character gets (see the `place` names);
// within a section the items follow `order`, the page's order of characters.
template <class T>
struct Placed {
  int section;
  T item;
  int order;
};

// The sections of each panel and tile, in page order.
namespace place {
// Normal-attack panel: before and after the gap every character gets.
inline constexpr int kNormalBeforeGap = 0, kNormalAfterGap = 1;
// Skill panel: above the gap under the header, between it and the second
// gap, and after that.
inline constexpr int kSkillTop = 0, kSkillUpper = 1, kSkillLower = 2;
// Burst panel: one section; a character without blocks gets no burst card.
inline constexpr int kBurstOnly = 0;
// Talent and constellation option blocks: before and after the gap every
// character gets.
inline constexpr int kTalentsBeforeGap = 0, kTalentsAfterGap = 1;
inline constexpr int kConstellationsBeforeGap = 0, kConstellationsAfterGap = 1;
// The order of the custom character's items: after every other character's,
// whatever number a character added later takes.
inline constexpr int kAfterEveryCharacter = std::numeric_limits<int>::max();
}  // namespace place

struct CharacterParts {
  CharacterId id{};
  // The talent step: the character's talent values at its talent levels.
  void (*talents)(CalcState&, TalentLevels) = nullptr;
  // Talent values the stat steps read whoever is selected (a buff the
  // character gives its party); run for every character before those steps.
  void (*earlyTalents)(CalcState&) = nullptr;
  // While selected: what the character adds to the enemy's DEF reduction.
  int (*enemyDefReduction)(const CalcState&) = nullptr;
  // Whoever is selected: what a party buff of the character adds to the
  // enemy's DEF reduction, after the selected character's own.
  int (*partyEnemyDefReduction)(const CalcState&) = nullptr;
  // Whoever is selected: a share of the party's mastery the character gives,
  // worked out from the base and bonus EM and added after them (the EM step
  // sets those first).
  int (*masteryShare)(CalcState&) = nullptr;
  // While selected: values worked out from the final stats (shields, heals,
  // energy), after every stat step.
  void (*finalStatValues)(CalcState&) = nullptr;
  // While selected: a damage bonus that grows with the mastery, which the
  // analysis EM rows take at the raised mastery.
  double (*masteryBonus)(double em) = nullptr;
  // Blocks of the damage panels.
  std::vector<Placed<BlockDesc>> normalAttack;
  std::vector<Placed<BlockDesc>> skill;
  std::vector<Placed<BlockDesc>> burst;
  // Blocks of the reactions panel, between the common reactions and the rest.
  std::vector<BlockDesc> reactions;
  // Option blocks of the Character tile.
  std::vector<Placed<opt::Entry>> talentOptions;
  std::vector<Placed<opt::Entry>> constellationOptions;
  // The damage card's box: the key lines.
  std::vector<CardBlockDesc> card;
  // The panel analysis; a character without blocks shows the notice.
  std::vector<analysis::AnalysisBlock> analysis;
};

// The parts of a character, registered on first use.
const CharacterParts& characterParts(CharacterId id);
// The parts of a character key; nullptr for a key not in the roster.
const CharacterParts* characterParts(std::string_view key);
// Every character's parts in drawer order.
std::span<const CharacterParts> allCharacterParts();
// The characters that fill in one hook, in drawer order (the engine's steps
// run these on every calculation).
template <class Hook>
std::vector<Hook> hooksOf(Hook CharacterParts::*hook) {
  std::vector<Hook> out;
  for (const CharacterParts& p : allCharacterParts())
    if (p.*hook) out.push_back(p.*hook);
  return out;
}

// Places items in one section of a list.
template <class T>
void placeAll(std::vector<Placed<T>>& list, int section, std::vector<T> items, int order) {
  for (T& item : items) list.push_back({section, std::move(item), order});
}

// Appends every character's items of one section of a list, by their order.
template <class T>
void appendSection(std::vector<T>& out, std::vector<Placed<T>> CharacterParts::*list, int section) {
  std::vector<const Placed<T>*> in;
  for (const CharacterParts& p : allCharacterParts())
    for (const Placed<T>& placed : p.*list)
      if (placed.section == section) in.push_back(&placed);
  std::stable_sort(in.begin(), in.end(), [](const Placed<T>* a, const Placed<T>* b) { return a->order < b->order; });
  for (const Placed<T>* placed : in) out.push_back(placed->item);
}

}  // namespace qm

// Opens the registration function of the character `id` in its own file
// (inside namespace qm).
#define QM_CHARACTER_PARTS(id) void registerCharacter_##id(::qm::CharacterParts& parts)

namespace qm {
#define QM_CHARACTER(id, ...) void registerCharacter_##id(CharacterParts& parts);
#include "calc/characters.def"
#undef QM_CHARACTER
}  // namespace qm
