/*
 * Supplies a cryo and physical character whose sword damage grows with a stack count. The talent
 * step copies percents from the talent table into CalcState, and the panels, card and option texts
 * read them back when they are evaluated. The stack sliders and chips write to the same state,
 * which is how a choice there reaches the damage lines. One skill value also has an early step,
 * because the stat steps use it whoever is selected.
 */
#include "calc/roster/parts.h"

#include "calc/roster/brenwyn.h"

namespace qm {

// Constellation 4: the swords' DMG bonus, in percent, and what it adds while on.
Num brenwynC4SwordBonus(const CalcState&) { return 25; }
// Takes the same 25 that the option text shows and the analysis uses, so a change to
// brenwynC4SwordBonus reaches the panels, the card and the analysis together.
double brenwynC4Bonus(const CalcState& s) { return s.brenwync4On ? brenwynC4SwordBonus(s).v : 0.0; }

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = brenwyntalents;
  sharedHits<brenwyntalents>(s, l.na);
  // This table names its cyclic charged attack "Spinning".
  s.ratioChargedAttackCyclicDMG = at(row(t, "ChargedAttackSpinningDMG"), l.na);
  s.brenwynSkellunePressDMG = at(row(t, "Skellune Press DMG"), l.e);
  s.brenwynSkelluneHoldDMG = at(row(t, "Skellune Hold DMG"), l.e);
  s.brenwynTiskavereDMG = at(row(t, "Tiskavere DMG"), l.e);
  s.brenwynSkelluneRESDecrease = at(row(t, "Skellune RES Decrease"), l.e);
  s.brenwynKoldreviaDMG = at(row(t, "Koldrevia DMG"), l.q);
  s.brenwynBrannvelSwordBaseDMG = at(row(t, "Brannvel Sword Base DMG"), l.q);
  s.brenwynBrannvelSwordPerStackDMG = at(row(t, "Brannvel Sword Per Stack DMG"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  // This hook gets no TalentLevels, so the skill level is taken from the state. The talent step
  // fills the same field from the same row at l.e; a renamed row has to change in both.
  s.brenwynSkelluneRESDecrease = at(row(brenwyntalents, "Skellune RES Decrease"), s.eskilllv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc brenwyn() {
  // Strikes for each step of the string: the third and fifth strike twice, so one pass is seven
  // strikes.
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc(
      "brenwyn",
      {TileDesc(
          {hitCombo(h)},
          lines(hitRows(h), hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, phys, charged),
                hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, phys, charged),
                plungeRows(phys)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Kasmerine is half the sword's base percent, without stacks, so a base of 200 gives 100. It
  // sits in the skill block but counts as a burst attack, and the constellation 4 bonus applies to
  // it as well.
  b.emplace_back("brenwyn",
                 std::vector<ItemDesc>{
                     TileDesc({line("Skellune(press)", &S::brenwynSkellunePressDMG, cryo, skill)},
                              {line("Skellune(hold)", &S::brenwynSkelluneHoldDMG, cryo, skill),
                               line("Tiskavere", &S::brenwynTiskavereDMG, cryo, skill)}),
                     line(
                         "Kasmerine", [](const S& s) { return s.brenwynBrannvelSwordBaseDMG / 2; }, physical, burst)
                         .form(NumForm::two)
                         .withBonus({&brenwynC4Bonus})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

double brannvelSword(const S& s) {
  // With a base of 300, 6 per stack and 10 stacks this is 360 percent; at no stacks the base
  // remains.
  return s.brenwynBrannvelSwordBaseDMG + s.brenwynBrannvelSwordPerStackDMG * s.brenwynBrannvelstack;
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "brenwyn",
      std::vector<ItemDesc>{
          damageLine(ratio("Koldrevia", &S::brenwynKoldreviaDMG),
                     {{[](const S& s) { return s.brenwynKoldreviaDMG / 2; }, atk}}, cryo, burst),
          line("Brannvel Sword", &brannvelSword, physical, burst).form(NumForm::two).withBonus({&brenwynC4Bonus})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::brenwyn,
            {one(toggleChip({K("Toskavel1: Physical RES & Cyro RES - "), N(&S::brenwynSkelluneRESDecrease), L("%")},
                            &S::brenwyneresdebuffOn)
                     .tip({K("Toskavel1: Physical RES & Cyro RES - ")}))}));
  e.emplace_back(Block(
      C::brenwyn,
      {line({toggleChip({K("Toskavel2: Increase resistance & DEF + "), N(&brenwynToskavelDefPercent, kWhole), L("%")},
                        &S::brenwynToskavelOn)
                 .tip({K("Toskavel2: Increase resistance & DEF + ")}),
             stackSlider("Toskavel Stack", &S::brenwynToskavelstack, {1, 2, 30})}),
       one(stackSlider("Koldrevia Stack", &S::brenwynBrannvelstack, {0, 30, 30}))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // Nothing in the bonus function checks the enemy's HP, so turning the constellation 4 chip on is
  // what states that the condition holds.
  e.emplace_back(Block(
      C::brenwyn,
      {line({toggleChip({K("Constellation1: Physical DMG +"), N(&brenwynC1PhysicalBonus), L("%")}, &S::brenwync1On),
             toggleChip(
                 {K("Constellation4: Brannvel SwordsDMG +"), N(&brenwynC4SwordBonus), K("% (enemy less than 50% HP)")},
                 &S::brenwync4On)})}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // Repeats brannvelSword of the burst panel, so both have to change together. The title and the
    // damage term share this one function, which keeps the printed percent equal to the one
    // calculated.
    const StateNum sword = [](const S& s) {
      return s.brenwynBrannvelSwordBaseDMG + s.brenwynBrannvelSwordPerStackDMG * s.brenwynBrannvelstack;
    };
    b.push_back({"brenwyn",
                 true,
                 {plain(damageLine(ratioTitle("Brannvel Sword", sword, NumForm::two), {{sword, kAtk}},
                                   Element::physical, AttackType::burst)
                            .withBonus({&brenwynC4Bonus}))}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // While the constellation is off the bonus is absent (nullopt), unlike the 0.0 that
  // brenwynC4Bonus returns to the panels and the card.
  b.push_back({.characters = {C::brenwyn},
               .target = key("Brannvel Sword"),
               .attack = {.base = {kAtkOnly},
                          .bonus = {[](const S& s, long long) {
                            return s.brenwync4On ? std::optional(brenwynC4SwordBonus(s).v) : std::nullopt;
                          }},
                          .element = Element::physical,
                          .type = AttackType::burst},
               .rows = closedRows({})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(brenwyn) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::brenwyn(), 6});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 6);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 5);
  {
    // Split by hand because placeAll sends a whole vector to one section. The order in talents()
    // decides which entry goes before the gap, both indexes must exist, and an entry added there
    // would need its own line here.
    std::vector<opt::Entry> t = options::talents();
    parts.talentOptions.push_back({place::kTalentsBeforeGap, std::move(t[0]), 5});
    parts.talentOptions.push_back({place::kTalentsAfterGap, std::move(t[1]), 5});
  }
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 5);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
