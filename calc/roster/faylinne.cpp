/*
 * Works out Faylinne's damage bonuses, crit rate and mastery share, and describes the panels,
 * options, card and analysis that use them. The talent rows are copied into the state, and the
 * bonus functions read those fields, final mastery and the toggles. Two steps go beyond her own
 * panels: the enemy DEF reduction, and the mastery share, which also writes the party's highest
 * mastery into the state for faylinneOrravailEm to read. The analysis has its own forms of the
 * bonus rules, because there the mastery is passed in as an argument.
 */
#include "calc/roster/parts.h"

#include "calc/engine_stats.h"
#include "calc/roster/faylinne.h"
#include "calc/statpanels.h"

namespace qm {

double faylinnePyroCountBonus(const CalcState& s) {
  // A bonus applies for a count of 1 or 2 only; with the burst off or at another count the result
  // is 0. faylinneBurstBonus in the analysis repeats this rule, and the two have to agree.
  if (!s.faylinneqOn) return 0.0;
  if (s.faylinneqpyrocount == 1) return s.faylinneMendrasil1PyroDMGBonus;
  if (s.faylinneqpyrocount == 2) return s.faylinneMendrasil2PyroDMGBonus;
  return 0.0;
}

// Thallomere: DMG bonus and crit rate by the mastery above 200. Her chip, the
// skill panel's lines and the card's line all read these.
double faylinneMasteryBonus(const CalcState& s) {
  // The early 0 keeps mastery below 200 from turning into a negative bonus. At 600 mastery the
  // result is 400 * 0.1 = 40 percent, and from 1000 on it stays at 80; the crit rate below reaches
  // its cap of 24 at the same point.
  return s.finalEM < 201 ? 0.0 : std::min((s.finalEM - 200) * 0.1, 80.0);
}

double faylinneMasteryCritRate(const CalcState& s) {
  return s.finalEM < 201 ? 0.0 : std::min((s.finalEM - 200) * 0.03, 24.0);
}

namespace {
namespace engine {

// The C2 buff shreds DEF whoever is selected.
int c2DefReduction(const CalcState& s) {
  return s.faylinneconstellation2On1 ? static_cast<int>(faylinneC2DefShred(s).i) : 0;
}

// The talent-1 share is taken from the party's highest EM: the selected
// character's own (without any share) or the one typed in.
int talent1Share(CalcState& s) {
  using namespace steps::num;
  // Base and bonus mastery are added in 64 bits and clamped afterwards, so the sum cannot overflow
  // an int on the way. The share itself is left out of the sum; counting it would let the share
  // feed on its own result.
  s.teamhighestEM = s.faylinnetalent1selfEMOn ? clampInt(i64{s.baseEM} + s.bonusEM) : s.faylinnetalent1manualEM;
  // teamhighestEM must be set before this sum, because the share is a quarter of it: 802 gives
  // 200.5, rounded to 201, and from 998 on the share stays at 250.
  s.faylinnetalent1EM = doubleToInt(panels::partSum(panels::Stat::em, panels::kSecond, s));
  return s.faylinnetalent1EM;
}

}  // namespace engine

namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = faylinnetalents;
  sharedHits<faylinnetalents>(s, l.na);
  s.faylinneIstravennePressDMG = at(row(t, "Istravenne Press DMG"), l.e);
  s.faylinneIstravenneHoldDMG = at(row(t, "Istravenne Hold DMG"), l.e);
  s.faylinneDunsvariPurificationATKDMG = at(row(t, "Dunsvari Purification ATK DMG"), l.e);
  s.faylinneDunsvariPurificationEMDMG = at(row(t, "Dunsvari Purification EM DMG"), l.e);
  s.faylinneMendrasil1PyroDMGBonus = at(row(t, "Mendrasil 1 Pyro DMG Bonus"), l.q);
  s.faylinneMendrasil2PyroDMGBonus = at(row(t, "Mendrasil 2 Pyro DMG Bonus"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc faylinne() {
  return BlockDesc(
      "faylinne",
      {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))), GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    // Both Dunsvari lines use this list, while the two Istravenne lines go without it. It holds
    // functions and not results, so the bonuses follow the state.
    const std::vector<StateNum> bonus{&faylinnePyroCountBonus, &faylinneMasteryBonus};
    // The Noumbrel line's 200 and 400 percent stand both in the title text and in the terms, so a
    // change has to touch both.
    b.emplace_back(
        "faylinne",
        std::vector<ItemDesc>{
            line("Istravenne Press DMG", &S::faylinneIstravennePressDMG, dendro, skill),
            line("Istravenne Hold DMG", &S::faylinneIstravenneHoldDMG, dendro, skill),
            damageLine(twoRatios("Dunsvari Purification DMG", &S::faylinneDunsvariPurificationATKDMG, "%ATK+",
                                 &S::faylinneDunsvariPurificationEMDMG, "%EM)"),
                       {{&S::faylinneDunsvariPurificationATKDMG, atk}, {&S::faylinneDunsvariPurificationEMDMG, em}},
                       dendro, skill)
                .withBonus(bonus)
                .critRate(&faylinneMasteryCritRate),
            damageLine(fixedTitle("Dunsvari Purification: Noumbrel DMG", ":(200%ATK+400%EM)"),
                       {{200.0, atk}, {400.0, em}}, dendro, skill)
                .withBonus(bonus)
                .critRate(&faylinneMasteryCritRate)
                .when(&S::faylinnec6On)});
  }
  return b;
}

}  // namespace skillpanel

namespace options {

using namespace roster::opts;

// The party's share her EM row adds, while both of her toggles are on.
Num orravailShare(const S& s) { return s.faylinneqOn && s.faylinnetalent1On ? faylinneOrravailEm(s) : 0; }

std::vector<Entry> talents() {
  std::vector<Entry> e;
  // The Mendrasil toggle also gates Orravail: with faylinneqOn off, that chip shows 0 even if its
  // own toggle is on. The count offers 0 to 2, where 0 gives no Pyro bonus.
  e.emplace_back(Block(
      C::faylinne,
      {centredLine(
           {toggleChip({K("Mendrasil")}, &S::faylinneqOn),
            dropdown({K("party Pyro Chara count"), L(":")}, &S::faylinneqpyrocount, numberItems(0, 2)).sized(50)}),
       gap,
       one(toggleChip({K("Orravail"), L(":"), K("EM"), L(" + "), N(orravailShare, kWhole)}, &S::faylinnetalent1On)),
       gap,
       centredLine({checkbox({K("use Faylinne's EM as Highest")}, &S::faylinnetalent1selfEMOn),
                    wholeField({K("party highest EM")}, &S::faylinnetalent1manualEM, 4).sized(100)}),
       gap,
       one(displayChip({K("Thallomere"), L(":"), K("Dunsvari Purification DMG"), L(" +"),
                        N(&faylinneMasteryBonus, kWhole), L("% & "), K("Crit Rate"), L(" +"),
                        N(&faylinneMasteryCritRate, kOne), L("%")}))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // The flags run opposite to the labels: text 2-1, the reaction crits, is bound to
  // faylinneconstellation2On2, and text 2-2, the DEF shred, to faylinneconstellation2On1, which
  // c2DefReduction reads. The seed count of 1 to 4 makes the fourth constellation's chip show 100
  // to 160 EM, by 20 * count + 80.
  e.emplace_back(Block(
      C::faylinne,
      {centredLine(
           {toggleChip({K("Constellation2-1: Burning,Bloom,Hyperbloom,Burgeon Reaction DMG can score CRIT Hits by "),
                        N(&faylinneC2ReactionCritRate), K("%CR,"), N(&faylinneC2ReactionCritDmg), K("%CD")},
                       &S::faylinneconstellation2On2)}),
       gap,
       centredLine({toggleChip(
           {K("Constellation2-2: Enemy affected by Quicken,Aggravate,Spread,DEF -"), N(&faylinneC2DefShred), L("%")},
           &S::faylinneconstellation2On1)}),
       gap,
       centredLine({toggleChip({K("Constellation4: Faylinne’s EM +"), N(&faylinneC4Em, kWhole)}, &S::faylinnec4On)}),
       gap,
       centredLine({dropdown({K("Seeds of Vrisholm count"), L(":")}, &S::faylinnec4num, numberItems(1, 4)).sized(50)}),
       gap, gap,
       centredLine({toggleChip({K("Constellation6: Normal or Charged Attacks unleash Dunsvari Purification: Noumbrel")},
                               &S::faylinnec6On)})}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back(
      {"faylinne",
       false,
       {plain(damageLine(keyLabel("Dunsvari Purification DMG"),
                         {{&S::faylinneDunsvariPurificationATKDMG, kAtk}, {&S::faylinneDunsvariPurificationEMDMG, kEM}},
                         Element::dendro, AttackType::skill)
                  .withBonus({&faylinnePyroCountBonus, &faylinneMasteryBonus})
                  .critRate(&faylinneMasteryCritRate))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// Faylinne: the burst's bonus by the count of Pyro members, and the bonus
// and crit rate that mastery above 200 gives (capped at 80 and 24).
std::optional<double> faylinneBurstBonus(const S& s, long long) {
  // Gives no value rather than 0 when the bonus does not apply, so a caller can tell the two
  // apart.
  if (!s.faylinneqOn) return std::nullopt;
  if (s.faylinneqpyrocount == 1) return s.faylinneMendrasil1PyroDMGBonus;
  if (s.faylinneqpyrocount == 2) return s.faylinneMendrasil2PyroDMGBonus;
  return std::nullopt;
}

std::optional<double> faylinneEmBonus(const S&, long long em) {
  // The mastery comes from the em argument and not from finalEM, so the rule can be tried at other
  // values. The factor, threshold and cap must match those in faylinneMasteryBonus.
  if (em <= 200) return std::nullopt;
  return std::min(static_cast<double>(em - 200) * 0.1, 80.0);
}

double faylinneEmCritRate(const S&, long long em) {
  return em <= 200 ? 0.0 : std::min(static_cast<double>(em - 200) * 0.03, 24.0);
}

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::faylinne},
               .width = 560,
               .target = key("Dunsvari Purification DMG"),
               .attack = {.terms = {{&S::faylinneDunsvariPurificationATKDMG, TermType::allatk},
                                    {&S::faylinneDunsvariPurificationEMDMG, TermType::allEM}},
                          .bonus = {faylinneBurstBonus, faylinneEmBonus},
                          .element = Element::dendro,
                          .type = AttackType::skill,
                          .critRate = faylinneEmCritRate},
               .rows = formulaRows({{RowKind::em, formulaEmRaisingOwn}})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(faylinne) {
  parts.talents = talents::values;
  parts.partyEnemyDefReduction = engine::c2DefReduction;
  parts.masteryShare = engine::talent1Share;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::faylinne(), 19});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 20);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 19);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 16);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
