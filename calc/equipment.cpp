/*
 * Holds the fixed tables behind the level sliders and artifact pieces, and the editing rules for
 * sub stats. The tables store pointers to CalcState members instead of values, so one constexpr
 * table serves whichever state a caller passes in. A piece number and a row lead through the row
 * table to a set of member pointers, and reads, slides, steps and ticks work through those. Value
 * edits end in one store helper, which keeps the value inside the row's range and reports whether
 * it changed. Ticks go through a separate path that limits how many sub stats a piece may have on.
 */
#include "calc/equipment.h"

#include <algorithm>
#include <cmath>

#include "calc/format.h"

namespace qm {

// ---- Sliders with stops -------------------------------------------------------

int SliderStops::valueAt(int k) const {
  k = std::clamp(k, 0, divisions);
  // Integer division truncates like the slider's handler does; every term is
  // non-negative.
  return min + k * (max - min) / divisions;
}

// Searches from the low end, so if truncation gives two stops the same value, the lower index is
// returned. A value that lies between stops has no index.
std::optional<int> SliderStops::indexOf(int v) const {
  for (int k = 0; k <= divisions; ++k)
    if (valueAt(k) == v) return k;
  return std::nullopt;
}

// Unlike indexOf, this accepts values between stops and gives a fractional place. With min 0, max
// 10 and 4 divisions, stop 1 has the value 2 (10 / 4 truncated), yet 2 maps back to 0.8, not 1.
// Results outside the track are held at its ends.
double SliderStops::position(int v) const {
  const double p = (static_cast<double>(v) - min) * divisions / (static_cast<double>(max) - min);
  return std::clamp(p, 0.0, static_cast<double>(divisions));
}

// Both ends are included, so there is one value more than there are divisions.
std::vector<int> SliderStops::values() const {
  std::vector<int> out;
  for (int k = 0; k <= divisions; ++k) out.push_back(valueAt(k));
  return out;
}

namespace {

using S = CalcState;

constexpr LevelSliderInfo kCharacterSliders[] = {
    {"Lv", &S::level, kCharacterLevelStops},
    {"Normal Attack Lv", &S::normalatklv, kTalentLevelStops},
    {"Elemental Skill Lv", &S::eskilllv, kTalentLevelStops},
    {"Elemental Burst Lv", &S::eburstlv, kTalentLevelStops},
    {"Constellation", &S::Constellation, kConstellationStops},
};

constexpr LevelSliderInfo kWeaponSliders[] = {
    {"Lv", &S::weaponlv, kWeaponLevelStops},
    {"Refinement", &S::weaponref, kRefinementStops},
};

// The first four items are the same in every drop-down.
#define QM_COMMON_MAIN_STATS                                                                   \
  {mainstat::kHp, "HP", true}, {mainstat::kAtk, "ATK", true}, {mainstat::kDef, "DEF", true}, { \
    mainstat::kEm, "Elemental Mastery", false                                                  \
  }

constexpr MainStatItem kSandsItems[] = {QM_COMMON_MAIN_STATS, {mainstat::kEnergyRecharge, "Energy Recharge", true}};
constexpr MainStatItem kGobletItems[] = {QM_COMMON_MAIN_STATS,
                                         {mainstat::kPhysical, "Physical Damage", true},
                                         {mainstat::kPyro, "Pyro Damage", true},
                                         {mainstat::kHydro, "Hydro Damage", true},
                                         {mainstat::kCryo, "Cryo Damage", true},
                                         {mainstat::kElectro, "Electro Damage", true},
                                         {mainstat::kAnemo, "Anemo Damage", true},
                                         {mainstat::kGeo, "Geo Damage", true},
                                         {mainstat::kDendro, "Dendro Damage", true}};
constexpr MainStatItem kCircletItems[] = {QM_COMMON_MAIN_STATS,
                                          {mainstat::kCritRate, "Critical Rate", true},
                                          {mainstat::kCritDamage, "Critical Damage", true},
                                          {mainstat::kHealingBonus, "Healing Bonus", true}};
#undef QM_COMMON_MAIN_STATS

// artifactPiece finds an entry by piece number minus one, so the entries must stay in number
// order. The Flower and Plume have a null main stat pointer and an empty item list; check for null
// before reading the main stat through it.
constexpr ArtifactPiece kPieces[] = {
    {1, "Flower:", "images/Icon_Flower.png", "HP", &S::fstar, &S::flv, nullptr, {}, &S::stat1OnCount},
    {2, "Plume:", "images/Icon_Plume.png", "ATK", &S::pstar, &S::plv, nullptr, {}, &S::stat2OnCount},
    {3, "Sands:", "images/Icon_Sands.png", "", &S::sstar, &S::slv, &S::artifact3mainstatcat, kSandsItems,
     &S::stat3OnCount},
    {4, "Goblet:", "images/Icon_Goblet.png", "", &S::gstar, &S::glv, &S::artifact4mainstatcat, kGobletItems,
     &S::stat4OnCount},
    {5, "Circlet:", "images/Icon_Circlet.png", "", &S::cstar, &S::clv, &S::artifact5mainstatcat, kCircletItems,
     &S::stat5OnCount},
};

struct ElementImage {
  std::string_view element;
  std::string_view image;
};

constexpr ElementImage kElementImages[] = {
    {"pyro", "images/Element_Pyro.png"},     {"hydro", "images/Element_Hydro.png"},
    {"dendro", "images/Element_Dendro.png"}, {"electro", "images/Element_Electro.png"},
    {"anemo", "images/Element_Anemo.png"},   {"cryo", "images/Element_Cryo.png"},
    {"geo", "images/Element_Geo.png"},       {"diy", "images/Element_Custom.png"},
};

// A row number is an index into this table. Its order may differ from that of SubStat, because
// subStatVars translates the row through the stat field.
constexpr SubStatRow kRows[kSubStatCount] = {
    {SubStat::atkpercent, "ATK", "%:", false, 34.8, 0.1},
    {SubStat::hppercent, "HP", "%:", false, 34.8, 0.1},
    {SubStat::defpercent, "DEF", "%:", false, 43.8, 0.1},
    {SubStat::CRpercent, "Critical Rate", "%:", false, 23.4, 0.1},
    {SubStat::CDpercent, "Critical Damage", "%:", false, 46.8, 0.1},
    {SubStat::EM, "Elemental Mastery", ":", true, 138, 1},
    {SubStat::ERpercent, "Energy Recharge", "%:", false, 39, 0.1},
    {SubStat::hp, "HP", ":", true, 1794, 1},
    {SubStat::atk, "ATK", ":", true, 114, 1},
    {SubStat::def, "DEF", ":", true, 138, 1},
};

// The card lists the flat stats as ATK, HP, DEF; the editor as HP, ATK, DEF.
constexpr int kCardOrder[kSubStatCount] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9};

// A sub stat's value is a double or an int; the other pointer stays null.
constexpr double S::*realOf(double S::*v) { return v; }
// Overload choice on the member's type leaves exactly one of the two pointers set, and readers
// test `whole` to know which one to follow.
constexpr double S::*realOf(int S::*) { return nullptr; }
constexpr int S::*wholeOf(int S::*v) { return v; }
constexpr int S::*wholeOf(double S::*) { return nullptr; }

using PieceVars = std::array<SubStatVars, kSubStatCount>;

// pieceSubStat indexes the result by the SubStat value, so QM_SUBSTATS has to list the stats in
// the order of that enum.
#define QM_SUBSTAT_VARS(n, stem, type, zero, id) \
  SubStatVars{realOf(&S::stat##n##stem), wholeOf(&S::stat##n##stem), &S::stat##n##stem##On, "stat" #n #stem, id},
#define QM_PIECE_VARS(n, ...) PieceVars{{QM_SUBSTATS(QM_SUBSTAT_VARS, n)}},
constexpr PieceVars kPieceVars[kPieceCount] = {QM_PIECES(QM_PIECE_VARS)};
#undef QM_PIECE_VARS
#undef QM_SUBSTAT_VARS

// An invalid piece number falls back to the first piece, even when it is too high, whereas a row
// is clamped to the nearest end.
int pieceIndex(int piece) { return piece >= 1 && piece <= kPieceCount ? piece - 1 : 0; }
int rowIndex(int row) { return std::clamp(row, 0, kSubStatCount - 1); }

// Stores a new value, kept inside the row's range. Returns whether it changed.
bool store(CalcState& s, int piece, int row, double v) {
  const SubStatVars vars = subStatVars(piece, row);
  const double max = kRows[rowIndex(row)].max;
  // NaN has to be refused before the clamp, which would let it through to the int conversion or
  // into the state.
  if (std::isnan(v)) return false;
  v = std::clamp(v, 0.0, max);
  if (vars.whole) {
    const int w = static_cast<int>(v);  // in range, truncates toward zero
    if (s.*vars.whole == w) return false;
    s.*vars.whole = w;
    return true;
  }
  if (s.*vars.real == v) return false;
  s.*vars.real = v;
  return true;
}

}  // namespace

std::span<const LevelSliderInfo> characterSliders() { return kCharacterSliders; }
std::span<const LevelSliderInfo> weaponSliders() { return kWeaponSliders; }

std::span<const ArtifactPiece> artifactPieces() { return kPieces; }
const ArtifactPiece& artifactPiece(int number) { return kPieces[pieceIndex(number)]; }

std::string_view elementtoimage(std::string_view element) {
  for (const auto& e : kElementImages)
    if (e.element == element) return e.image;
  return {};
}

std::span<const SubStatRow> subStatRows() { return kRows; }

const SubStatVars& pieceSubStat(int piece, SubStat stat) {
  return kPieceVars[pieceIndex(piece)][static_cast<std::size_t>(stat)];
}

std::span<const SubStatVars> pieceSubStats(int piece) { return kPieceVars[pieceIndex(piece)]; }

const SubStatVars& subStatVars(int piece, int row) { return pieceSubStat(piece, kRows[rowIndex(row)].stat); }

double subStatValue(const CalcState& s, int piece, int row) {
  const SubStatVars v = subStatVars(piece, row);
  return v.whole ? s.*v.whole : s.*v.real;
}

bool subStatOn(const CalcState& s, int piece, int row) { return s.*subStatVars(piece, row).flag; }

std::string subStatValueText(const CalcState& s, int piece, int row) {
  const SubStatVars v = subStatVars(piece, row);
  return v.whole ? fmt::asIs(s.*v.whole) : fmt::asIs(s.*v.real);
}

// A slide can return true from the input check and still change nothing: on a whole row, moving
// from 57 to 57.9 truncates to 57, so the result is false.
bool subStatSlide(CalcState& s, int piece, int row, double x) {
  if (!std::isfinite(x)) return false;
  const bool whole = kRows[rowIndex(row)].whole;
  return store(s, piece, row, whole ? std::trunc(x) : fmt::roundDecimals(x, 1));
}

// Rounding after each step stops binary error from building up: 0.2 + 0.1 is stored as 0.3, not
// 0.30000000000000004. A value already at or above the maximum is left alone.
bool subStatStepUp(CalcState& s, int piece, int row) {
  const SubStatRow& r = kRows[rowIndex(row)];
  const double v = subStatValue(s, piece, row);
  if (!(v < r.max)) return false;
  return store(s, piece, row, r.whole ? v + r.step : fmt::roundDecimals(v + r.step, 1));
}

bool subStatStepDown(CalcState& s, int piece, int row) {
  const SubStatRow& r = kRows[rowIndex(row)];
  const double v = subStatValue(s, piece, row);
  if (!(v > 0)) return false;
  return store(s, piece, row, r.whole ? v - r.step : fmt::roundDecimals(v - r.step, 1));
}

int countSubStatTicks(const CalcState& s, int piece) {
  int n = 0;
  for (const SubStatVars& v : kPieceVars[pieceIndex(piece)]) n += s.*v.flag ? 1 : 0;
  return n;
}

bool subStatSetTicked(CalcState& s, int piece, int row, bool ticked) {
  int CalcState::*counter = artifactPiece(piece).onCount;
  // Recounted from the flags first, so the limit check doesn't depend on a stored counter that may
  // be out of date.
  s.*counter = countSubStatTicks(s, piece);
  bool& flag = s.*subStatVars(piece, row).flag;
  // Only turning on an unticked row can be refused. Unticking, or ticking a row that is already
  // on, succeeds even at the limit.
  if (ticked && !flag && s.*counter >= kMaxTicks) return false;
  flag = ticked;
  s.*counter = countSubStatTicks(s, piece);
  return true;
}

// Ticked rows are listed whatever their value, zero included. Each row number from kCardOrder
// serves both the label lookup and the state lookup.
std::vector<SubStatCardLine> subStatCardLines(const CalcState& s, int piece) {
  std::vector<SubStatCardLine> out;
  for (int row : kCardOrder) {
    if (!subStatOn(s, piece, row)) continue;
    out.push_back({kRows[row].word, std::string(kRows[row].suffix) + subStatValueText(s, piece, row)});
  }
  return out;
}

}  // namespace qm
