// The elemental reactions panel: the reaction damages that the engine
// precomputed, each with its bonus in the header. While the dendro-core party
// buff is on, the reactions that can then be critical show as a triple
// (x1, x1.2, x2) instead.
#include <string_view>

#include "calc/elementpanels_parts.h"
#include "calc/roster.h"

namespace qm {

namespace {

using namespace rows;
using namespace reactionrows;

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

  std::vector<ItemDesc> rest =
      critable<&S::hyperbloomDMG>(header("Hyperbloom", &times<&S::hyperbloombonus, 60>), kGreen);
  for (ItemDesc& i : critable<&S::burgeonDMG>(header("Burgeon", &times<&S::burgeonbonus, 60>), kGreen))
    rest.push_back(std::move(i));
  rest.push_back(
      plain(header("Electro-Charged", &times<&S::electrochargedbonus, 24>, "% × 2)"), &S::electrochargedDMG, kPurple)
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
  for (const CharacterParts& p : allCharacterParts())
    blocks.insert(blocks.end(), p.reactions.begin(), p.reactions.end());
  blocks.emplace_back("", std::move(rest));
  return blocks;
}

}  // namespace

const PanelDesc& reactionsPanel() {
  static const PanelDesc panel("Elemental Reactions Panel", reactionBlocks());
  return panel;
}

}  // namespace qm
