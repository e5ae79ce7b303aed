/*
 * Supplies the rows, option chips, result card and analysis table of a character whose skill and
 * burst hits scale on ATK and EM at once. The talents step stores such ratios in pairs, and the
 * lines take both fields of a pair as terms. The projection count, zerevanCaldimircount, decides
 * three things: whether the attacks are dendro, whether the Pellisand line shows, and how many
 * instances the whole burst has. EM works twice, as a term of the hit and as a damage bonus with a
 * ceiling.
 */
#include "calc/roster/parts.h"

#include "calc/roster/zerevan.h"

namespace qm {

// In percent: 600 EM gives 60, and from 1,000 EM on it stays at 100. The same formula stands in
// zerevanEmBonus and masteryBonus further down, which take EM as an argument; keep the three in
// step.
double zerevanMasteryBonus(const CalcState& s) { return std::min(s.finalEM * 0.1, 100.0); }

// Counts 0, 1, 2 and 3 give 4, 6, 8 and 10 instances. Any other count gives 0, which hides the
// whole-burst line. The highest result, 10, is also the length of the table in zerevanBurstHits.
int zerevanBurstInstances(const CalcState& s) {
  const int n = s.zerevanCaldimircount;
  return n >= 0 && n <= 3 ? 4 + 2 * n : 0;
}

namespace {
namespace talents {

using namespace roster::talent;

// The skill pairs follow the skill level and the burst pair the burst level. Both halves of a pair
// must come from the same level, or the two terms of one hit would not belong together.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = zerevantalents;
  sharedHits<zerevantalents>(s, l.na);
  s.zerevanOmbrevastRushATKDMG = at(row(t, "Ombrevast Rush ATK DMG"), l.e);
  s.zerevanOmbrevastRushEMDMG = at(row(t, "Ombrevast Rush EM DMG"), l.e);
  s.zerevanPellisandATKDMG = at(row(t, "Pellisand ATK DMG"), l.e);
  s.zerevanPellisandEMDMG = at(row(t, "Pellisand EM DMG"), l.e);
  s.zerevanQuorindelInstanceATKDMG = at(row(t, "Quorindel Instance ATK DMG"), l.q);
  s.zerevanQuorindelInstanceEMDMG = at(row(t, "Quorindel Instance EM DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

bool zerevanHasCaldimir(const S& s) { return s.zerevanCaldimircount >= 1; }

BlockDesc zerevan() {
  // One projection is enough to turn these attacks dendro; with none they are physical. In the
  // counts below the third hit lands twice, so the combo has six hits.
  const ElementRule Z{dendro, zerevanHasCaldimir, phys};
  return BlockDesc(
      "zerevan",
      {TileDesc({charged2(Z).closing("% ×2)")}, lines(hitRows({{1, 1, 2, 1, 1}, {}, Z}), plungeRows(Z))), GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// The mastery bonus goes to the Pellisand line and not to the Ombrevast one, as the option text
// says. With no projections the Pellisand line is hidden.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "zerevan",
      std::vector<ItemDesc>{
          damageLine(twoRatios("Ombrevast Rush DMG", &S::zerevanOmbrevastRushATKDMG, "%ATK + ",
                               &S::zerevanOmbrevastRushEMDMG, "%EM)"),
                     {{&S::zerevanOmbrevastRushATKDMG, atk}, {&S::zerevanOmbrevastRushEMDMG, em}}, dendro, skill),
          damageLine(partsLabel({K("Pellisand DMG"), L(":("), N(&S::zerevanPellisandATKDMG), L("%ATK + "),
                                 N(&S::zerevanPellisandEMDMG), L("%EM)×"), N(&S::zerevanCaldimircount)}),
                     {{&S::zerevanPellisandATKDMG, atk}, {&S::zerevanPellisandEMDMG, em}}, dendro, skill)
              .withBonus({&zerevanMasteryBonus})
              .when([](const S& s) { return s.zerevanCaldimircount > 0; })
              .gap(0),
          GapDesc(10)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

// zerevan's whole burst: instance i counts while the projections allow it;
// the flat reaction addition reaches every third instance from the first.
template <int I>
double zerevanInstance(const S& s) {
  // Serves as the hit's count in the loop. With one projection the burst has 6 instances, so
  // instances 0 to 5 give 1 and instances 6 to 9 give 0 and drop out of the sum.
  return I < zerevanBurstInstances(s) ? 1.0 : 0.0;
}

std::vector<HitDesc> zerevanBurstHits() {
  // The index is a template argument, so each entry is an ordinary function that needs no captured
  // value. If zerevanBurstInstances can ever exceed 10, this table and the loop bound below must
  // grow with it, or the extra instances would not be counted.
  constexpr StateNum counts[] = {&zerevanInstance<0>, &zerevanInstance<1>, &zerevanInstance<2>, &zerevanInstance<3>,
                                 &zerevanInstance<4>, &zerevanInstance<5>, &zerevanInstance<6>, &zerevanInstance<7>,
                                 &zerevanInstance<8>, &zerevanInstance<9>};
  std::vector<HitDesc> hits;
  // The third value tells the hit to ignore the reaction addition, so instances 0, 3, 6 and 9
  // receive it. With 4 instances that makes two additions, and with all 10 it makes four. The ten
  // hits are listed in any case; their counts decide which ones matter.
  for (int i = 0; i < 10; ++i)
    hits.push_back(HitDesc{{{&S::zerevanQuorindelInstanceATKDMG, atk}, {&S::zerevanQuorindelInstanceEMDMG, em}},
                           {&zerevanMasteryBonus},
                           i % 3 != 0,
                           counts[i]});
  return hits;
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "zerevan",
      std::vector<ItemDesc>{
          damageLine(partsLabel({K("Quorindel Single Instance DMG"), L(":("), N(&S::zerevanQuorindelInstanceATKDMG),
                                 L("%ATK + "), N(&S::zerevanQuorindelInstanceEMDMG), L("%)")}),
                     {{&S::zerevanQuorindelInstanceATKDMG, atk}, {&S::zerevanQuorindelInstanceEMDMG, em}}, dendro,
                     burst)
              .withBonus({&zerevanMasteryBonus}),
          loopLine(keyLabel("Quorindel whole DMG", ":"), zerevanBurstHits(), dendro, burst).when([](const S& s) {
            // True for counts 0 to 3, where there are at least 4 instances; a count outside that
            // range would leave a sum of nothing, so the row goes away.
            return zerevanBurstInstances(s) > 0;
          })});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// The slider writes the count that the element rule, the Pellisand line and the burst length read.
// Widening its range past 3 would make zerevanBurstInstances return 0. The bonus in the chip's
// text comes from the function the damage lines use.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::zerevan, {one(stackSlider("Caldimir Number", &S::zerevanCaldimircount, {0, 3, 3})),
                   one(toggleChip({K("Sollendry: Pellisand/Quorindel DMG +"), N(&zerevanMasteryBonus, kOne), L("%")},
                                  &S::zerevantalent4On)),
                   gap}));
  return e;
}

// The EM and dendro amounts in the texts are computed from the stack choices, not from the chips:
// 4 stacks of constellation 2 read 200 EM, and 3 stacks of constellation 4 read 30%.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::zerevan,
      {one(toggleChip({K("Constellation"), L("2: "), K("EM"), L("+"), N(&zerevanC2Em, kWhole)}, &S::zerevanc2On)), gap,
       line(choiceChips({K("Constellation"), L(" 2 "), K("stacks:")}, &S::zerevanc2stack, {1, 2, 3, 4})), gap,
       one(toggleChip({K("Constellation"), L("4: "), K("Dendro DMG"), L("+"), N(&zerevanC4DendroBonus, kWhole), L("%")},
                      &S::zerevanc4On)),
       gap, line(choiceChips({K("Constellation"), L(" 4 "), K("stacks:")}, &S::zerevanc4stack, {1, 2, 3})), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Crit Rate"), L(" +"), N(&zerevanC6CritRate), L("% & "),
                       K("Crit Damage"), L(" +"), N(&zerevanC6CritDmg), L("%")},
                      &S::zerevanc6On)),
       gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// Two shares of two stats: tr(key) + ":(" + a + "%ATK + " + b + closing.
template <double S::*A, double S::*B>
Label twoShareLabel(std::string_view key, std::string_view closing, const S& s) {
  // The key and the rest are separate pieces because the first is translated and the second is
  // printed as it is. The fields are template arguments, so the lambdas that call this capture
  // nothing.
  return {{std::string(key), true},
          {":(" + fmt::asIs(s.*A) + "%ATK + " + fmt::asIs(s.*B) + std::string(closing), false}};
}

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // Built ahead of the block, since the space above it has to be set on the finished line; in
    // the card it still comes second, after the skill line.
    CardLineDesc burst =
        plain(damageLine(customLabel([](const S& s) {
                           return twoShareLabel<&S::zerevanQuorindelInstanceATKDMG, &S::zerevanQuorindelInstanceEMDMG>(
                               "Quorindel Single Instance DMG", "%)", s);
                         }),
                         {{&S::zerevanQuorindelInstanceATKDMG, kAtk}, {&S::zerevanQuorindelInstanceEMDMG, kEM}},
                         Element::dendro, AttackType::burst)
                  .withBonus({&zerevanMasteryBonus}));
    burst.spaceBefore = 10;
    b.push_back(
        {"zerevan",
         true,
         {plain(damageLine(customLabel([](const S& s) {
                             return twoShareLabel<&S::zerevanOmbrevastRushATKDMG, &S::zerevanOmbrevastRushEMDMG>(
                                 "Ombrevast Rush DMG", "%EM)", s);
                           }),
                           {{&S::zerevanOmbrevastRushATKDMG, kAtk}, {&S::zerevanOmbrevastRushEMDMG, kEM}},
                           Element::dendro, AttackType::skill)),
          burst}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// Zerevan: 0.1 bonus per point of mastery, capped at 100.
std::optional<double> zerevanEmBonus(const S&, long long em) { return std::min(static_cast<double>(em) * 0.1, 100.0); }

// The EM row tries other amounts of mastery, so the bonus here is zerevanEmBonus, which is handed
// the amount to test, and not zerevanMasteryBonus, which reads finalEM. Up to 1,000 EM a gain
// raises both the EM term and the bonus; beyond that it raises the term alone.
std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::zerevan},
               .width = 560,
               .target = key("Quorindel Single Instance DMG"),
               .attack = {.terms = {{&S::zerevanQuorindelInstanceATKDMG, TermType::allatk},
                                    {&S::zerevanQuorindelInstanceEMDMG, TermType::allEM}},
                          .bonus = {zerevanEmBonus},
                          .element = Element::dendro,
                          .type = AttackType::burst},
               .rows = formulaRows({kFormulaEm})});
  return b;
}

}  // namespace analysisparts

// Her damage bonus: 0.1 per point of mastery, at most 100.
double masteryBonus(double em) { return std::min(em * 0.1, 100.0); }

}  // namespace

// Besides the panels it hands over the bonus formula itself, as a function of EM alone, for
// callers that have no state to pass.
QM_CHARACTER_PARTS(zerevan) {
  parts.masteryBonus = masteryBonus;
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::zerevan(), 23});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 24);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 19);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 23);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 20);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
