/*
 * Expands the one list in artifactsets.def into three constant tables: flag rules, picker entries
 * and showcase ids. The lookups scan a table from the front and give null or an empty view when
 * nothing matches. artifactstatcontrol is the only writer: it stores a slot's new set, then
 * derives the set flags in CalcState from both slots.
 */
#include "calc/artifactsets.h"

#include <utility>

#include "calc/engine.h"

namespace qm {
namespace {

using S = CalcState;

constexpr ArtifactSetInfo regular(std::string_view key, bool S::*two, bool S::*four) {
  return {key, two, TwoPieceRule::Either, four, nullptr, FourPieceRule::Both};
}
constexpr ArtifactSetInfo twoPieceOnly(std::string_view key, bool S::*two) {
  return {key, two, TwoPieceRule::Either, nullptr, nullptr, FourPieceRule::Both};
}
constexpr ArtifactSetInfo custom(std::string_view key, bool S::*two, TwoPieceRule twoRule, bool S::*four,
                                 bool S::*four2, FourPieceRule fourRule) {
  return {key, two, twoRule, four, four2, fourRule};
}

// Each row calls the function named in its kind column with the key and the remaining columns, so
// those columns must fit that function's parameters.
constexpr ArtifactSetInfo kSets[] = {
#define QM_ARTIFACT_SET(id, name, image, showcase, kind, ...) kind(#id, __VA_ARGS__),
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

constexpr ArtifactSetPickerEntry kPickerList[] = {
#define QM_ARTIFACT_SET(id, name, image, ...) {name, #id, image},
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

constexpr std::pair<std::string_view, std::string_view> kShowcaseIds[] = {
#define QM_ARTIFACT_SET(id, name, image, showcase, ...) {showcase, #id},
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

}  // namespace

std::span<const ArtifactSetInfo> artifactSets() { return kSets; }

const ArtifactSetInfo* findArtifactSet(std::string_view key) {
  for (const ArtifactSetInfo& set : kSets)
    if (set.key == key) return &set;
  return nullptr;
}

std::span<const ArtifactSetPickerEntry> artifactSetPickerList() { return kPickerList; }

std::string_view artifactSetName(std::string_view key) {
  for (const ArtifactSetPickerEntry& e : kPickerList)
    if (e.key == key) return e.name;
  return {};
}

std::string_view artifactSetKeyOfShowcaseId(std::string_view id) {
  // Without this test an empty id would match any row whose showcase column is empty.
  if (id.empty()) return {};
  for (const auto& [showcase, key] : kShowcaseIds)
    if (showcase == id) return key;
  return {};
}

std::string_view artifactSetImage(std::string_view key) {
  for (const ArtifactSetPickerEntry& e : kPickerList)
    if (e.key == key) return e.image;
  return {};
}

void artifactstatcontrol(CalcState& s, std::string_view slot, std::string_view key) {
  if (slot == "A")
    s.artifactAselect = std::string(key);
  else if (slot == "B")
    s.artifactBselect = std::string(key);

  // Goes through all sets, not just the new one, so the set that left the slot loses its flags
  // too. If A and B hold the same regular set and B changes, its four-piece flag drops while A
  // keeps the two-piece flag on.
  for (const ArtifactSetInfo& set : kSets) {
    const bool inA = s.artifactAselect == set.key;
    const bool inB = s.artifactBselect == set.key;
    // Written without a null test, so each row must name a two-piece flag.
    s.*set.twoPiece = set.twoRule == TwoPieceRule::Either && (inA || inB);
    const bool both = inA && inB;
    if (set.fourPiece2) s.*set.fourPiece2 = both;
    if (!set.fourPiece) continue;
    // RaiseOnly leaves the flag alone when the slots don't match, so a raised flag survives a
    // change of set here.
    if (set.fourRule == FourPieceRule::RaiseOnly) {
      if (both) s.*set.fourPiece = true;
    } else {
      s.*set.fourPiece = both;
    }
  }
}

}  // namespace qm
