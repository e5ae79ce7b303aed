// The elemental skill panel: the blocks the characters register (their own
// files) in three sections, between the gaps every character gets.
#include "calc/elementpanels_parts.h"
#include "calc/roster.h"

namespace qm {

double healAmount(const CalcState& s, double pct, double stat, double fix) {
  return (pct * stat / 100 + fix) * (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

double shieldAmount(double pct, double stat, double fix) { return pct * stat / 100 + fix; }

namespace {

std::vector<BlockDesc> skillBlocks() {
  std::vector<BlockDesc> b;
  appendSection(b, &CharacterParts::skill, place::kSkillTop);
  b.emplace_back("", std::vector<ItemDesc>{GapDesc(10)});  // under the header, whoever is selected
  appendSection(b, &CharacterParts::skill, place::kSkillUpper);
  b.emplace_back("", std::vector<ItemDesc>{GapDesc(10)});
  appendSection(b, &CharacterParts::skill, place::kSkillLower);
  return b;
}

}  // namespace

const PanelDesc& skillPanel() {
  static const PanelDesc panel("Elemental Skill Panel", skillBlocks());
  return panel;
}

}  // namespace qm
