#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = quessatalents;
  sharedHits<quessatalents>(s, l.na);
  // The key is "Kirravel LV<n> DMG"; the slider gives n = 1..4, and a loaded
  // value outside that range reads the nearest level.
  static constexpr const TalentRow* kirravel[] = {
      &row(t, "Kirravel LV1 DMG"), &row(t, "Kirravel LV2 DMG"),
      &row(t, "Kirravel LV3 DMG"), &row(t, "Kirravel LV4 DMG")};
  const int n = s.quessaKirravellv < 1 ? 1 : (s.quessaKirravellv > 4 ? 4 : s.quessaKirravellv);
  s.quessaKirravelDMG = at(*kirravel[n - 1], l.e);
  s.quessaFuvrenOskadrelDMG = at(row(t, "Fuvren Oskadrel DMG"), l.q);
  s.quessaFuvrenThunderboltDMG = at(row(t, "Fuvren Thunderbolt DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc quessa() {
  return BlockDesc("quessa",
                   {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, electro, charged)},
                             lines(hitRows({{1, 1, 1}, {}, electro}), plungeRows(electro)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(quessa) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::quessa()});
}

}  // namespace qm
