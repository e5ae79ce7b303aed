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
}  // namespace

QM_CHARACTER_PARTS(diy) {
  parts.normalAttack.push_back({place::kNormalAfterGap, na::diy()});
}

}  // namespace qm
