/*
 * Fills CalcState with one character's talent ratios and one derived HP value, and describes the
 * rows, chips, card and analysis that show them. Her charged shot comes as an arrow and a bloom,
 * shown singly and as a loop of both, with melt versions. The bloom alone takes the extra bonus
 * quintarelDMGpercent, so the loop has to keep bonuses per hit. The HP value is worked out in the
 * final-stat step, after the talents and finalHP are known.
 */
#include "calc/roster/parts.h"

#include "calc/roster/tervane.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

// The charged shot, arrow and bloom rows follow the normal-attack level l.na. The HP row holds a
// percentage, not an amount of HP; finalstats::values turns it into one.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tervanetalents;
  sharedHits<tervanetalents>(s, l.na);
  s.tervaneChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tervaneGlissaraArrowDMG = at(row(t, "Glissara Arrow DMG"), l.na);
  s.tervaneGlissaraArrowBloomDMG = at(row(t, "Glissara Arrow Bloom DMG"), l.na);
  s.tervaneTrailOfTheSarrowinDMG = at(row(t, "Trail of the Sarrowin DMG"), l.e);
  s.tervaneTrailOfTheSarrowinHP = at(row(t, "Trail of the Sarrowin HP"), l.e);
  s.tervaneIlmarrowDMG = at(row(t, "Ilmarrow DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// The term lists are named up front for the loop line, where arrow and bloom are separate hits.
// The bloom's HitDesc carries quintarelDMGpercent and the arrow's has an empty bonus list; setting
// the bonus on the whole line would raise the arrow too. The single bloom line gets the same bonus
// through withBonus, so both views agree.
BlockDesc tervane() {
  const std::vector<TermDesc> arrow{{&S::tervaneGlissaraArrowDMG, TermType::allatk}};
  const std::vector<TermDesc> bloom{{&S::tervaneGlissaraArrowBloomDMG, TermType::allatk}};
  return BlockDesc(
      "tervane",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::tervaneChargedAimShootDMG, cryo, charged)
                     .amplify(Amplifier::melt, {}, 0)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       TileDesc({hitLine("Glissara Arrow", &S::tervaneGlissaraArrowDMG, cryo, charged).amplify(Amplifier::melt)}),
       TileDesc({hitLine("Glissara Bloom", &S::tervaneGlissaraArrowBloomDMG, cryo, charged)
                     .withBonus({&S::quintarelDMGpercent})
                     .amplify(Amplifier::melt)}),
       TileDesc({loopLine(fixedTitle("Glissara Arrow All", ":"),
                          {HitDesc{arrow, {}, false, 1.0}, HitDesc{bloom, {&S::quintarelDMGpercent}, false, 1.0}}, cryo,
                          charged)
                     .amplify(Amplifier::melt)})});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// Returns exactly two blocks, and their order counts: the registration picks them by index and
// sends them to different places. In the first, the label prints the HP itself while the row's
// value is the HP divided by 500, so 10000 HP give 20.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "tervane",
      std::vector<ItemDesc>{valueRowLine(
                                numLabel("Trail of the Sarrowin HP", &S::tervaneSarrowinHP, NumForm::one, ":(", ")"),
                                [](const S& s) { return s.tervaneSarrowinHP / 500; }, kGreyDark)
                                .gap(0)});
  b.emplace_back(
      "tervane",
      std::vector<ItemDesc>{
          TileDesc({line("Trail of the Sarrowin DMG", &S::tervaneTrailOfTheSarrowinDMG, cryo, skill).amplify(melt)})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tervane", std::vector<ItemDesc>{TileDesc(
                                {line("Ilmarrow/per Ice Shard", &S::tervaneIlmarrowDMG, cryo, burst).amplify(melt)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// Both switches stand in one line, side by side, instead of in a line each.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::tervane,
      {line(
          {toggleChip({K("Tessalune: CRIT Rate + "), N(&tervaneTessaluneCritRate), L("%")}, &S::tervanetalent1On),
           toggleChip({K("Quenvarda: Cryo DMG + "), N(&tervaneQuenvardaCryoBonus), L("%")}, &S::tervanetalent4On)})}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::tervane,
      {one(toggleChip({K("Constellation1: Enemy Cryo Res -"), N(&tervaneC1CryoResShred), L("%")}, &S::tervanec1On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // The line is built once and then used twice, plain and as a melt reaction, so both card
    // entries describe the same two hits. Because of the second use it must not be moved into the
    // first.
    LineDesc all =
        loopLine(keyLabel("Glissara Arrow All", ":"),
                 {hit(&S::tervaneGlissaraArrowDMG),
                  HitDesc{{{&S::tervaneGlissaraArrowBloomDMG, kAtk}}, {&S::quintarelDMGpercent}, false, 1.0}},
                 Element::cryo, AttackType::charged);
    b.push_back({"tervane", true, {plain(all), reaction(all, Amplifier::melt, keyLabel("Glissara Arrow All"))}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// The row asks for kAmplifyingEm, which fits a charged Cryo arrow whose panel lines are amplified
// by melt.
std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::tervane},
               .target = key("Glissara Arrow All"),
               .attack = {.terms = {{&S::tervaneGlissaraArrowDMG, TermType::allatk}},
                          .element = Element::cryo,
                          .type = AttackType::charged},
               .rows = formulaRows({kAmplifyingEm})});
  return b;
}

}  // namespace analysisparts

namespace finalstats {

// Turns the talent's percentage into HP: 20000 finalHP at 40 percent give 8000. It needs both
// inputs in place, so it can't be part of the talent step.
void values(CalcState& s) { s.tervaneSarrowinHP = s.finalHP * s.tervaneTrailOfTheSarrowinHP / 100; }

}  // namespace finalstats

}  // namespace

QM_CHARACTER_PARTS(tervane) {
  parts.finalStatValues = finalstats::values;
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::tervane(), 0});
  {
    // The two blocks go to different places, so placeAll, which takes one place for the whole
    // list, doesn't fit. Each block is moved out once and the emptied list is dropped at the end
    // of the scope. A block added to skillpanel::blocks() needs its own push here, or it isn't
    // shown.
    std::vector<BlockDesc> b = skillpanel::blocks();
    parts.skill.push_back({place::kSkillTop, std::move(b[0]), 0});
    parts.skill.push_back({place::kSkillUpper, std::move(b[1]), 0});
  }
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 0);
  placeAll(parts.talentOptions, place::kTalentsBeforeGap, options::talents(), 0);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 0);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
