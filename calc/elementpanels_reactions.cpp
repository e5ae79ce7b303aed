// The elemental reactions panel: the reaction damages that the engine
// precomputed, each with its bonus in the header. While the dendro-core party
// buff is on, the reactions that can then be critical show as a triple
// (x1, x1.2, x2) instead.
#include <string_view>

#include "calc/elementpanels_parts.h"

namespace qm {

namespace {

using namespace rows;

// The header percent: a reaction bonus times the reaction's factor, given in
// tenths (a whole ratio keeps it a valid template argument for every compiler;
// the quotient is the double nearest the decimal, as the literal was).
template <double S::*B, int Tenths>
double times(const S& s) {
  constexpr double factor = Tenths / 10.0;
  return s.*B * factor;
}

LabelDesc header(std::string_view key, StateNum percent, std::string_view closing = "%)") {
  return numLabel(key, percent, NumForm::one, ":(", closing);
}

LineDesc plain(LabelDesc head, StateNum damage, Swatch colour, std::string_view label = "DMG") {
  return reactionLine(head, keyLabel(label), damage, colour);
}

// A reaction that can be critical: plain while the buff is off, the triple
// in the hue's shades 500, 700 and 900 while it is on.
template <double S::*D>
std::vector<ItemDesc> critable(LabelDesc head, Swatch colour) {
  const StateCond on = &S::faylinneconstellation2On2;
  return {plain(head, D, colour).when(!on),
          precomputedLine(head, &times<D, 10>, &times<D, 12>, &times<D, 20>, hueSwatches(colour.hue)).when(on)};
}

constexpr Swatch kGrey{"grey", 400}, kLightBlue{"light blue", 400}, kRed400{"red", 400}, kGreen{"green", 500},
    kPurple{"purple", 400}, kBlue{"blue", 400}, kRed500{"red", 500};

std::vector<BlockDesc> reactionBlocks() {
  std::vector<ItemDesc> first{
      // Scrolls sideways like Bellanth Cores Bloom, but without a bar.
      plain(keyLabel("Brinavelle", ":(30000HP)"), &S::nacrellebubbleDMG, kGrey).when(&S::nacrelle4On).noScrollBar(),
      plain(header("Superconduct", &S::superconductbonus), &S::superconductDMG, kLightBlue),
      plain(header("Overloaded", &times<&S::overloadedbonus, 40>), &S::overloadedDMG, kRed400)};
  for (ItemDesc& i : critable<&S::bloomDMG>(header("Bloom", &times<&S::bloombonus, 40>), kGreen))
    first.push_back(std::move(i));

  std::vector<ItemDesc> rest = critable<&S::hyperbloomDMG>(header("Hyperbloom", &times<&S::hyperbloombonus, 60>), kGreen);
  for (ItemDesc& i : critable<&S::burgeonDMG>(header("Burgeon", &times<&S::burgeonbonus, 60>), kGreen))
    rest.push_back(std::move(i));
  rest.push_back(plain(header("Electro-Charged", &times<&S::electrochargedbonus, 24>, "% × 2)"),
                       &S::electrochargedDMG, kPurple)
                     .suffix(" × 2"));
  rest.push_back(plain(header("Shattered", &S::shatteredbonus), &S::shatteredDMG, kGrey));
  // Swirl: one header over four value rows, 5 apart.
  const LabelDesc swirl = header("Swirl", &S::swirlbonus);
  rest.push_back(plain(swirl, &S::swirlCryoDMG, kLightBlue, "DMG on Cryo").gap(5));
  rest.push_back(plain(swirl, &S::swirlPyroDMG, kRed400, "DMG on Pyro").noHeader().gap(5));
  rest.push_back(plain(swirl, &S::swirlHydroDMG, kBlue, "DMG on Hydro").noHeader().gap(5));
  rest.push_back(plain(swirl, &S::swirlElectroDMG, kPurple, "DMG on Electro").noHeader());
  for (ItemDesc& i : critable<&S::burningDMG>(header("Burning", &times<&S::burningbonus, 5>), kRed500))
    rest.push_back(std::move(i));

  std::vector<BlockDesc> blocks;
  blocks.emplace_back("", std::move(first));
  blocks.emplace_back("sennali", critable<&S::bellanthcoreDMG>(
                                     header("Bellanth Cores Bloom", &times<&S::bellanthcorebonus, 40>), kGreen));
  blocks.emplace_back("", std::move(rest));
  return blocks;
}

}  // namespace

const PanelDesc& reactionsPanel() {
  static const PanelDesc panel("Elemental Reactions Panel", reactionBlocks());
  return panel;
}

}  // namespace qm
