/*
 * Builds tiles whose damage figures rest on the manual fields of the state, one field for each
 * attack type, rather than on rows of a talent table. The block functions only describe the tiles,
 * and the registration at the end hands them to the normal attack, skill and burst panels.
 */
#include "calc/roster/parts.h"

namespace qm {

namespace {

namespace na {

using namespace roster::na;

BlockDesc diy() {
  return BlockDesc("diy", {diyTile("Normal Attack Damage", &S::manualnormalatk, normal), GapDesc(10),
                           diyTile("Charged Attack Damage", &S::manualchargedatk, charged), GapDesc(10),
                           diyTile("Plunge Damage", &S::manualplungeatk, plunge)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("diy",
                 std::vector<ItemDesc>{diyTile("Elemental Skill Damage", &S::manualelementalskill, AttackType::skill)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("diy",
                 std::vector<ItemDesc>{diyTile("Elemental Burst Damage", &S::manualelementalburst, AttackType::burst)});
  return b;
}

}  // namespace burstpanel

}  // namespace

// Each placement passes place::kAfterEveryCharacter in the slot where the characters' own files
// pass a number.
QM_CHARACTER_PARTS(diy) {
  parts.normalAttack.push_back({place::kNormalAfterGap, na::diy(), place::kAfterEveryCharacter});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), place::kAfterEveryCharacter);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), place::kAfterEveryCharacter);
}

}  // namespace qm
