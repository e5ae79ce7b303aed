#pragma once
// The inputs of the character and equipment columns, without widgets: sliders
// with stops, the artifact pieces with their main-stat choices, the sub-stat
// editor's rows and rules, and the lines of a piece's sub-stat card.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/state.h"
#include "calc/substatlist.h"

namespace qm {

// ---- Sliders with stops -------------------------------------------------------

// The stops of a slider from min to max in `divisions` equal steps. Each stop stores the
// integer part of its position, min + k (max - min) / divisions, computed in
// integers so that no rounding of a double can drop a step (level 1 to 90 in 9
// gives 1, 10, 20 ... 90).
struct SliderStops {
  int min;
  int max;
  int divisions;

  int stopCount() const { return divisions + 1; }
  // The value stored at stop k (k clamped into 0..divisions).
  int valueAt(int k) const;
  // The stop whose stored value is v; none for a value no stop stores.
  std::optional<int> indexOf(int v) const;
  // Where v sits on the track, in stops (fractional for a value between stops,
  // clamped to the ends); used to place the thumb of an off-stop value.
  double position(int v) const;
  std::vector<int> values() const;
};

inline constexpr SliderStops kCharacterLevelStops{1, 90, 9};
inline constexpr SliderStops kTalentLevelStops{1, 15, 14};
inline constexpr SliderStops kConstellationStops{0, 6, 6};
inline constexpr SliderStops kWeaponLevelStops{1, 90, 18};
inline constexpr SliderStops kRefinementStops{1, 5, 4};
inline constexpr SliderStops kRarityStops{4, 5, 1};
inline constexpr SliderStops kPieceLevelStops{1, 20, 5};

// One labelled slider of the columns: its translation key, the variable it
// writes and its stops.
struct LevelSliderInfo {
  std::string_view label;
  int CalcState::*var;
  SliderStops stops;
};

// Column 1, top to bottom.
std::span<const LevelSliderInfo> characterSliders();
// The weapon card's level and refinement.
std::span<const LevelSliderInfo> weaponSliders();

// ---- Artifact pieces ----------------------------------------------------------

// The codes a main-stat drop-down stores (artifact3/4/5mainstatcat): the
// first four on every piece, then each piece's own.
namespace mainstat {
inline constexpr int kHp = 1, kAtk = 2, kDef = 3, kEm = 4;
// Sands.
inline constexpr int kEnergyRecharge = 5;
// Goblet.
inline constexpr int kPhysical = 5, kPyro = 6, kHydro = 7, kCryo = 8, kElectro = 9, kAnemo = 10, kGeo = 11,
                     kDendro = 12;
// Circlet.
inline constexpr int kCritRate = 5, kCritDamage = 6, kHealingBonus = 7;
}  // namespace mainstat

// One item of a main-stat drop-down: the code stored, the translation key, and
// whether "%" follows the translated key.
struct MainStatItem {
  int code;
  std::string_view key;
  bool percent;
};

inline constexpr int kPieceCount = 5;

struct ArtifactPiece {
  int number;                  // 1 Flower .. 5 Circlet
  std::string_view slotLabel;  // translation key, e.g. "Flower:"
  std::string_view icon;       // asset path
  std::string_view fixedMain;  // translation key of the fixed main stat, or empty
  int CalcState::*star;
  int CalcState::*level;
  int CalcState::*mainStat;                     // nullptr for Flower and Plume
  std::span<const MainStatItem> mainStatItems;  // empty for Flower and Plume
  int CalcState::*onCount;                      // the sub-stat editor's tick counter
};

// Flower, Plume, Sands, Goblet, Circlet.
std::span<const ArtifactPiece> artifactPieces();
// Piece 1..5; any other number reads piece 1.
const ArtifactPiece& artifactPiece(int number);

// ---- Element icons --------------------------------------------------------------

// The icon of a character's element (the seven elements and the custom
// character's "diy") for the name plate; empty for any other key.
std::string_view elementtoimage(std::string_view element);

// ---- Sub stats --------------------------------------------------------------------

inline constexpr int kSubStatCount = 10;
inline constexpr int kMaxTicks = 4;

// The ten sub stats, in the order of calc/substatlist.h.
enum class SubStat {
#define QM_SUBSTAT_NAME(n, stem, ...) stem,
  QM_SUBSTATS(QM_SUBSTAT_NAME, 0)
#undef QM_SUBSTAT_NAME
};

// The variables of one sub stat of one piece.
struct SubStatVars {
  double CalcState::*real;  // the percent stats
  int CalcState::*whole;    // Elemental Mastery and the flat stats
  bool CalcState::*flag;
  std::string_view name;        // of the value's variable, e.g. "stat1atkpercent"
  std::string_view showcaseId;  // the property a showcase reply names it by
};

// Piece 1..5 (any other number reads piece 1).
const SubStatVars& pieceSubStat(int piece, SubStat stat);
// The ten sub stats of a piece, in the order of calc/substatlist.h.
std::span<const SubStatVars> pieceSubStats(int piece);

// One of the ten sub stats, in the order of the editor's rows.
struct SubStatRow {
  SubStat stat;
  std::string_view word;    // translation key
  std::string_view suffix;  // "%:" or ":"
  bool whole;               // integer stat points; else a percent at one decimal
  double max;               // the minimum is 0
  double step;              // of the arrows
};

std::span<const SubStatRow> subStatRows();

// The variables of editor row `row` of a piece.
const SubStatVars& subStatVars(int piece, int row);
double subStatValue(const CalcState& s, int piece, int row);
bool subStatOn(const CalcState& s, int piece, int row);
// The value as the editor and the card print it: digits for the integer rows,
// the shortest text with a fractional part for the percent rows (5.0, 5.8).
std::string subStatValueText(const CalcState& s, int piece, int row);

// What the editor's controls do. Each returns true when it wrote something.
// Slider at position x: percent rows store x at one decimal, integer rows its
// integer part; the result is kept inside the row's range.
bool subStatSlide(CalcState& s, int piece, int row, double x);
// Arrows: one step up while the value is below the maximum, one step down
// while it is above 0; percent rows round the result to one decimal. The
// result is kept inside 0 and the maximum, so a value loaded off the grid
// (34.75) or out of range never steps further out.
bool subStatStepUp(CalcState& s, int piece, int row);
bool subStatStepDown(CalcState& s, int piece, int row);

// How many of the piece's ten flags are on.
int countSubStatTicks(const CalcState& s, int piece);
// The tick box: counts the flags into the piece's counter first, so a loaded
// build is taken as it is; a tick is refused (returns false, writes nothing
// else) once four are on; an untick is always taken. Afterwards the counter
// equals the number of flags on.
bool subStatSetTicked(CalcState& s, int piece, int row, bool ticked);

// One line of a piece's sub-stat card: translation key and the rest as shown
// ("%:10.0", ":23").
struct SubStatCardLine {
  std::string_view key;
  std::string rest;
};

// The lines of the piece's card: one per flag that is on, in the card's order
// (ATK%, HP%, DEF%, CRIT Rate, CRIT DMG, EM, Energy Recharge, flat ATK, HP,
// DEF). Empty when no flag is on; the card then asks to be clicked.
std::vector<SubStatCardLine> subStatCardLines(const CalcState& s, int piece);
inline constexpr std::string_view kNoSubStatsText = "Please click to set stats";

}  // namespace qm
