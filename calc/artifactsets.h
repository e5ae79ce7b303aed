#pragma once
// The artifact sets: their flags, the picker list and the set images.
#include <span>
#include <string_view>

#include "calc/ids.h"

namespace qm {

struct CalcState;

// How a set's flags follow the two slots. "either": one slot holds the set;
// "both": both slots hold it.
enum class TwoPieceRule : unsigned char { Either, AlwaysFalse };
enum class FourPieceRule : unsigned char { Both, RaiseOnly };

struct ArtifactSetInfo {
  std::string_view key;
  bool CalcState::*twoPiece;
  TwoPieceRule twoRule;
  bool CalcState::*fourPiece;   // nullptr for a set without a 4-piece flag
  bool CalcState::*fourPiece2;  // a second 4-piece flag, or nullptr
  FourPieceRule fourRule;
};

// Every set, in the order of artifactsets.def (the pickers' order).
std::span<const ArtifactSetInfo> artifactSets();
const ArtifactSetInfo* findArtifactSet(std::string_view key);

// One entry of the set pickers: translation key of its label, set key, image.
struct ArtifactSetPickerEntry {
  std::string_view name;
  std::string_view key;
  std::string_view image;
};

// The set key of the showcase service's set id; empty when unknown.
std::string_view artifactSetKeyOfShowcaseId(std::string_view id);

// The 27 sets in the order both set pickers list them.
std::span<const ArtifactSetPickerEntry> artifactSetPickerList();
// The image of a set key; empty if unknown.
std::string_view artifactSetImage(std::string_view key);
// The picker's name (a translation key) of a set key; empty if unknown.
std::string_view artifactSetName(std::string_view key);

}  // namespace qm
