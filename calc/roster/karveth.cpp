#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = karvethtalents;
  sharedHits<karvethtalents>(s, l.na);
  s.karvethSkarvessaKorrandelDMG = at(row(t, "Skarvessa:Korrandel DMG"), l.e);
  s.karvethSkarvessaVellastriDMG = at(row(t, "Skarvessa:Vellastri DMG"), l.e);
  s.karvethSkarvessaFieldATKDMG = at(row(t, "Skarvessa:Field ATK DMG"), l.e);
  s.karvethSkarvessaFieldHPBonus = at(row(t, "Skarvessa:Field HP Bonus"), l.e);
  s.karvethUrsavelATKDMG = at(row(t, "Dravossa: Ursavel ATK DMG"), l.q);
  s.karvethUrsavelHPBonus = at(row(t, "Dravossa: Ursavel HP Bonus"), l.q);
  s.karvethMoskaruunATKDMG = at(row(t, "Dravossa: Moskaruun ATK DMG"), l.q);
  s.karvethMoskaruunHPBonus = at(row(t, "Dravossa: Moskaruun HP Bonus"), l.q);
}

}  // namespace talents
}  // namespace

QM_CHARACTER_PARTS(karveth) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, roster::na::spinningBlock("karveth", roster::na::phys)});
}

}  // namespace qm
