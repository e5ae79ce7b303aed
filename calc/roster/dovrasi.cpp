#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = dovrasitalents;
  sharedHits<dovrasitalents>(s, l.na);
  s.dovrasiGellinthDMG = at(row(t, "Gellinth DMG"), l.e);
  s.dovrasiGellinthRegeneration = at(row(t, "Gellinth Regeneration"), l.e);
  s.dovrasiGellinthRegenerationPlus = at(row(t, "Gellinth Regeneration Plus"), l.e);
  s.dovrasiLisvandreDMG = at(row(t, "Lisvandre DMG"), l.q);
  s.dovrasiLisvandreNormalAttackDMGBonus = at(row(t, "Lisvandre Normal Attack DMG Bonus"), l.q);
  s.dovrasiLisvandreChargedAttackDMGBonus = at(row(t, "Lisvandre Charged Attack DMG Bonus"), l.q);
  s.dovrasiLisvandreGellinthDMGBonus = at(row(t, "Lisvandre Gellinth DMG Bonus"), l.q);
  s.dovrasiLisvandreRegeneration = at(row(t, "Lisvandre Regeneration"), l.q);
  s.dovrasiLisvandreRegenerationPlus = at(row(t, "Lisvandre Regeneration Plus"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// dovrasi's burst adds a share of max HP to the charged attack (L) and the
// first three hits (N), raised by 15 % of the healing bonus.
double dovrasiChargedHPShare(const S& s) {
  return s.dovrasiqOn ? s.dovrasiLisvandreChargedAttackDMGBonus + 0.15 * s.HBpercent : 0.0;
}

double dovrasiNormalHPShare(const S& s) {
  return s.dovrasiqOn ? s.dovrasiLisvandreNormalAttackDMGBonus + 0.15 * s.HBpercent : 0.0;
}

BlockDesc dovrasi() {
  const std::vector<TermDesc> n{{dovrasiNormalHPShare, TermType::allHP}};
  return BlockDesc(
      "dovrasi",
      {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, hydro, charged)
                     .withTerm({dovrasiChargedHPShare, TermType::allHP})},
                lines(hitRows({{1, 1, 1}, n, hydro}), plungeRows(hydro),
                      fixedLine("Swimming Fish Damage", ":(30%HP)", 30.0, TermType::allHP, hydro, other)
                          .when(&S::dovrasic1On)
                          .gap(0)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(dovrasi) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::dovrasi()});
}

}  // namespace qm
