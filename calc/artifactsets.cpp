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

constexpr ArtifactSetInfo kSets[] = {
    {"skadrine", &S::skadrine2On, TwoPieceRule::Either, &S::skadrine4On, &S::skadrine4On2,
     FourPieceRule::Both},
    regular("mellibrand", &S::mellibrand2On, &S::mellibrand4On),
    regular("regalind", &S::regalind2On, &S::regalind4On),
    regular("valorane", &S::valorane2On, &S::valorane4On),
    regular("amorette", &S::amorette2On, &S::amorette4On),
    regular("stormaval", &S::stormaval2On, &S::stormaval4On),
    // Its 2-piece chip is shown off whatever the slots hold; no stat reads the flag.
    {"calmessor", &S::calmessor2On, TwoPieceRule::AlwaysFalse, &S::calmessor4On, nullptr,
     FourPieceRule::Both},
    regular("wistarel", &S::wistarel2On, &S::wistarel4On),
    regular("pyrelle", &S::pyrelle2On, &S::pyrelle4On),
    regular("coravenne", &S::coravenne2On, &S::coravenne4On),
    regular("ashvane", &S::ashvane2On, &S::ashvane4On),
    regular("lustrovar", &S::lustrovar2On, &S::lustrovar4On),
    twoPieceOnly("gorevant", &S::gorevant2On),
    twoPieceOnly("torvalis", &S::torvalis2On),
    twoPieceOnly("gravolan", &S::gravolan2On),
    regular("stalwen", &S::stalwen2On, &S::stalwen4On),
    regular("meteorel", &S::meteorel2On, &S::meteorel4On),
    regular("tolvessine", &S::tolvessine2On, &S::tolvessine4On),
    regular("roussane", &S::roussane2On, &S::roussane4On),
    regular("dolvenne", &S::dolvenne2On, &S::dolvenne4On),
    regular("nacrelle", &S::nacrelle2On, &S::nacrelle4On),
    regular("aurivane", &S::aurivane2On, &S::aurivane4On),
    // The 4-piece flag is also a saved team buff: the slots may raise it, never drop it.
    {"sylvaren", &S::sylvaren2On, TwoPieceRule::Either, &S::sylvaren4On, nullptr,
     FourPieceRule::RaiseOnly},
    regular("qadrenne", &S::qadrenne2On, &S::qadrenne4On),
    regular("ilvendry", &S::ilvendry2On, &S::ilvendry4On),
    regular("oshavelle", &S::oshavelle2On, &S::oshavelle4On),
    regular("lumarra", &S::lumarra2On, &S::lumarra4On),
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
