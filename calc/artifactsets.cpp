#include "calc/artifactsets.h"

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
constexpr ArtifactSetInfo custom(std::string_view key, bool S::*two, TwoPieceRule twoRule,
                                 bool S::*four, bool S::*four2, FourPieceRule fourRule) {
  return {key, two, twoRule, four, four2, fourRule};
}

constexpr ArtifactSetInfo kSets[] = {
#define QM_ARTIFACT_SET(id, kind, ...) kind(#id, __VA_ARGS__),
#include "calc/artifactsets.def"
#undef QM_ARTIFACT_SET
};

constexpr ArtifactSetPickerEntry kPickerList[] = {
    {"Skadrine", "skadrine", "images/Item_Skadrine.png"},
    {"Mellibrand", "mellibrand", "images/Item_Mellibrand.png"},
    {"Regalind", "regalind", "images/Item_Regalind.png"},
    {"Valorane", "valorane", "images/Item_Valorane.png"},
    {"Amorette", "amorette", "images/Item_Amorette.png"},
    {"Stormaval", "stormaval", "images/Item_Stormaval.png"},
    {"Calmessor", "calmessor", "images/Item_Calmessor.png"},
    {"Wistarel", "wistarel", "images/Item_Wistarel.png"},
    {"Coravenne", "coravenne", "images/Item_Coravenne.png"},
    {"Pyrelle", "pyrelle", "images/Item_Pyrelle.png"},
    {"Tolvessine", "tolvessine", "images/Item_Tolvessine.png"},
    {"Roussane", "roussane", "images/Item_Roussane.png"},
    {"Ashvane", "ashvane", "images/Item_Ashvane.png"},
    {"Lustrovar", "lustrovar", "images/Item_Lustrovar.png"},
    {"Gorevant", "gorevant", "images/Item_Gorevant.png"},
    {"Torvalis", "torvalis", "images/Item_Torvalis.png"},
    {"Gravolan", "gravolan", "images/Item_Gravolan.png"},
    {"Stalwen", "stalwen", "images/Item_Stalwen.png"},
    {"Meteorel", "meteorel", "images/Item_Meteorel.png"},
    {"Dolvenne", "dolvenne", "images/Item_Dolvenne.png"},
    {"Nacrelle", "nacrelle", "images/Item_Nacrelle.png"},
    {"Aurivane", "aurivane", "images/Item_Aurivane.png"},
    {"Sylvaren", "sylvaren", "images/Item_Sylvaren.png"},
    {"Qadrenne", "qadrenne", "images/UI_RelicIcon_15027_4.png"},
    {"Ilvendry", "ilvendry", "images/UI_RelicIcon_15028_4.png"},
    {"Oshavelle", "oshavelle", "images/UI_RelicIcon_15029_4.png"},
    {"Lumarra", "lumarra", "images/UI_RelicIcon_15030_4.png"},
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

  for (const ArtifactSetInfo& set : kSets) {
    const bool inA = s.artifactAselect == set.key;
    const bool inB = s.artifactBselect == set.key;
    s.*set.twoPiece = set.twoRule == TwoPieceRule::Either && (inA || inB);
    const bool both = inA && inB;
    if (set.fourPiece2) s.*set.fourPiece2 = both;
    if (!set.fourPiece) continue;
    if (set.fourRule == FourPieceRule::RaiseOnly) {
      if (both) s.*set.fourPiece = true;
    } else {
      s.*set.fourPiece = both;
    }
  }
}

}  // namespace qm
