// The "Normal ATK DMG Panel": the blocks the characters register (their own
// files), then the weapon-passive hit lines.
#include "calc/damagepanels.h"
#include "calc/ids.h"
#include "calc/roster.h"
#include "calc/weaponpassives.h"

namespace qm {

namespace {

// The extra hits of the weapon passives, in their table's order.
BlockDesc weaponHitLines() {
  std::vector<ItemDesc> lines;
  for (const WeaponHit& h : weaponHits())
    lines.emplace_back(precomputedLine(h.title, h.nc, h.exp, h.c, hueSwatches("grey")).when(h.shown).gap(h.gap));
  return BlockDesc("", std::move(lines));
}

}  // namespace

const PanelDesc& normalAttackPanel() {
  static const PanelDesc panel("Normal ATK DMG Panel", [] {
    std::vector<BlockDesc> blocks;
    appendSection(blocks, &CharacterParts::normalAttack, place::kNormalBeforeGap);
    blocks.emplace_back("", std::vector<ItemDesc>{GapDesc(10)});  // whoever is selected
    appendSection(blocks, &CharacterParts::normalAttack, place::kNormalAfterGap);
    blocks.push_back(weaponHitLines());
    return blocks;
  }());
  return panel;
}

}  // namespace qm
