#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = talvessatalents;
  sharedHits<talvessatalents>(s, l.na);
  s.talvessaSolthrane = at(row(t, "solthrane"), l.e);
  s.talvessaSolthranebuff = at(row(t, "solthranebuff"), l.e);
  s.talvessaSolthraneco = at(row(t, "solthraneco"), l.e);
  s.talvessaHiddenArtKaldevornSorrevalDMG = at(row(t, "Hidden Art: Kaldevorn Sorreval DMG"), l.q);
  s.talvessaHiddenArtKaldevorn1hitDMG = at(row(t, "Hidden Art: Kaldevorn 1hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn2hitDMG = at(row(t, "Hidden Art: Kaldevorn 2hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn3hitDMG = at(row(t, "Hidden Art: Kaldevorn 3hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn4hitDMG = at(row(t, "Hidden Art: Kaldevorn 4hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn5hitDMG = at(row(t, "Hidden Art: Kaldevorn 5hitDMG"), l.q);
  s.talvessaHiddenArtKaldevornChargedAttackDMG = at(row(t, "Hidden Art: Kaldevorn ChargedAttackDMG"), l.q);
  s.talvessaHiddenArtKaldevornPlungeDMG = at(row(t, "Hidden Art: Kaldevorn PlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornLPlungeDMG = at(row(t, "Hidden Art: Kaldevorn LPlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornHPlungeDMG = at(row(t, "Hidden Art: Kaldevorn HPlungeDMG"), l.q);
  s.talvessaResolveBonusInit = at(row(t, "Resolve Bonus Init"), l.q);
  s.talvessaResolveBonus = at(row(t, "Resolve Bonus"), l.q);
  s.talvessaVarantheEnergyRestoration = at(row(t, "Varanthe Energy Restoration"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.talvessaSolthranebuff = at(row(talvessatalents, "solthranebuff"), s.eskilllv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc talvessa() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  return BlockDesc("talvessa", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(talvessa) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::talvessa()});
}

}  // namespace qm
