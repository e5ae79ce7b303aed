#pragma once
// The damage card's regions as view models: the stat block, the five artifact
// panels, the rank box, the buff chips with the enemy row and the note, and
// the image's file name. Texts come translated through `tr` (the keys
// themselves when it is empty); nothing here draws.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/damagelines.h"
#include "calc/state.h"

namespace qm {

// ---- Stat block --------------------------------------------------------------------

struct CardStatRow {
  std::string_view key;  // label key
  std::string value;
  std::string second;  // the "base + bonus" line of rows 1 to 3, else empty
};
std::array<CardStatRow, 7> cardStatRows(const CalcState& s);

// ---- Artifact panels ------------------------------------------------------------------

struct CardPanelRow {
  std::string_view key;  // label key
  std::string value;
  int valueSize = 15;  // font size of the value
};
struct CardArtifactPanel {
  std::string_view icon;           // the slot's background picture
  bool hasMain = false;            // rows[0] is the main stat (above the divider)
  std::vector<CardPanelRow> rows;  // main stat (if any), then the set sub stats in order
};
std::array<CardArtifactPanel, 5> cardArtifactPanels(const CalcState& s);

// ---- Rank box -------------------------------------------------------------------------

struct CardRank {
  std::string rank, total, pieces;  // pieces: the five points joined by "+"
};
CardRank cardRank(const CalcState& s);

// ---- Buffs and enemy ------------------------------------------------------------------

struct CardChipDesc {
  bool CalcState::*flag;
  std::string_view notFor;  // the chip is left out while this character is selected
  Text pieces;
};
// The 51 chips in card order.
const std::vector<CardChipDesc>& cardChips();
// The chips that are on, in card order, each split into its labels: a key
// right after a key or a number starts the next label. The card draws these.
std::vector<std::vector<std::string>> cardChipLabels(const CalcState& s, const Translate& tr = {});
// The enemy row's two texts: type and level.
std::array<std::string, 2> cardEnemyTexts(const CalcState& s, const Translate& tr = {});
// tr("Note:") + the note; empty for no note.
std::string cardNoteLine(const CalcState& s, const Translate& tr = {});

// ---- Image file --------------------------------------------------------------------------

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
// Reads "yyyy-MM-ddTHH:mm:ss"; false when the text is not such a time.
bool parseLocalTime(std::string_view text, LocalTime& out);
// character + yyyyMMdd + HHmmss + ".png" (tervane20240305140709.png). A
// character key with anything but letters and digits is written with "_"
// in their place, so the name never leaves the chosen folder.
std::string cardFileName(std::string_view character, const LocalTime& t);

}  // namespace qm
