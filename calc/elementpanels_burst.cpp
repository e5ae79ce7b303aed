// The elemental burst panel: the blocks the characters register (their own
// files); the card is left out for a character that registers none.
#include <optional>

#include "calc/elementpanels_parts.h"
#include "calc/roster.h"

namespace qm {

bool hasBurstCard(const CalcState& s) {
  const std::optional<CharacterId> id = characterIdOf(s.character);
  return !id || !characterParts(*id).burst.empty();
}

namespace {

std::vector<BlockDesc> burstBlocks() {
  std::vector<BlockDesc> b;
  appendSection(b, &CharacterParts::burst, place::kBurstOnly);
  return b;
}

}  // namespace

const PanelDesc& burstPanel() {
  static const PanelDesc panel("Elemental Burst Panel", burstBlocks(), &hasBurstCard);
  return panel;
}

}  // namespace qm
