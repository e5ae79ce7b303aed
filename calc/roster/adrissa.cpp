/*
 * Supplies one character's talent values, damage and healing lines, option chips and card lines.
 * The talent step copies percents from the talent table into CalcState, at the normal-attack,
 * skill or burst level. The blocks are built at registration and hold field pointers and functions
 * instead of fixed damage numbers, so they read the state they are evaluated on, and that state
 * must already have been through the talent step. The registration at the end puts the blocks into
 * CharacterParts.
 */
#include "calc/roster/parts.h"

#include "calc/roster/adrissa.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = adrissatalents;
  sharedHits<adrissatalents>(s, l.na);
  s.adrissaOstrellinDMG = at(row(t, "Ostrellin DMG"), l.e);
  s.adrissaTirrowenBurstDMG = at(row(t, "Tirrowen Burst DMG"), l.q);
  s.adrissaTirrowenFieldDMG = at(row(t, "Tirrowen Field DMG"), l.q);
  s.adrissaFieldActivationHealing = at(row(t, "Field Activation Healing"), l.q);
  s.adrissaFieldActivationHealingFix = at(row(t, "Field Activation Healing Fix"), l.q);
  s.adrissaContinuousRegeneration = at(row(t, "Continuous Regeneration"), l.q);
  s.adrissaContinuousRegenerationFix = at(row(t, "Continuous Regeneration Fix"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// adrissa's passive heals a share of ATK.
double adrissaHealing(const S& s) {
  // The percents are divided down to fractions, and the two healing bonuses are added to each
  // other before they multiply. With 2000 ATK, a share of 15, HBpercent 20 and
  // healingreceivedpercent 10 this gives 2000 x 0.15 x 1.3 = 390.
  return s.finalATK * (adrissaSellivarAtkShare(s).v / 100) * (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

BlockDesc adrissa() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  return BlockDesc("adrissa",
                   {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys))),
                    singleLine(partsLabel({K("Sellivar Healing"), L(":"), N(adrissaHealing, NumForm::twoFixed), L("("),
                                           N(&adrissaSellivarAtkShare), L("%ATK)")}),
                               adrissaHealing, Swatch{"green", 400, true})
                        .when(&S::adrissatalent1On)
                        .gap(0)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The bonus is a function of the state, 40 while constellation 1 is on and 0 otherwise, so the
  // block needs no rebuilding when the chip changes.
  b.emplace_back("adrissa",
                 std::vector<ItemDesc>{
                     line("Ostrellin DMG", &S::adrissaOstrellinDMG, anemo, skill).withBonus({adrissaOstrellinBonus})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Each healing line names its percent and its fixed part twice, once for the amount and once for
  // the text; both must point at the same pair of fields or the printed formula would not match
  // its result.
  b.emplace_back(
      "adrissa",
      std::vector<ItemDesc>{
          line("Tirrowen Burst DMG", &S::adrissaTirrowenBurstDMG, anemo, burst),
          line("Tirrowen Field DMG", &S::adrissaTirrowenFieldDMG, anemo, burst),
          amountLine(
              "Field Activation Healing",
              [](const S& s) {
                return healAmount(s, s.adrissaFieldActivationHealing, s.finalATK, s.adrissaFieldActivationHealingFix);
              },
              &S::adrissaFieldActivationHealing, "%ATK+", &S::adrissaFieldActivationHealingFix, kHealGreen),
          amountLine(
              "Field Continuous Regeneration",
              [](const S& s) {
                return healAmount(s, s.adrissaContinuousRegeneration, s.finalATK, s.adrissaContinuousRegenerationFix);
              },
              &S::adrissaContinuousRegeneration, "%ATK+", &S::adrissaContinuousRegenerationFix, kHealGreen)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::adrissa, {one(toggleChip({K("Sellivar: Adrissa's Normal Attacks have a 50% chance to regenerate HP equal to "),
                                   N(&adrissaSellivarAtkShare), K("% of Adrissa's ATK")},
                                  &S::adrissatalent1On)),
                   gap}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::adrissa,
      {one(toggleChip({K("Constellation"), L("1: "), K("Ostrellin DMG"), L(" +"), N(&adrissaC1OstrellinBonus), L("%")},
                      &S::adrissac1On)),
       gap,
       one(toggleChip(
           {K("Constellation"), L("4: "), K("Enemies Anemo RES"), L(" -"), N(&adrissaC4AnemoResShred), L("%")},
           &S::adrissac4resOn)),
       gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  // This line is built apart from the panel's, so it has to be given the Ostrellin bonus again;
  // without it the two would differ while constellation 1 is on.
  b.push_back({"adrissa",
               false,
               {plain(hitLine("Ostrellin DMG", &S::adrissaOstrellinDMG, Element::anemo, AttackType::skill)
                          .withBonus({adrissaOstrellinBonus})),
                plain(hitLine("Tirrowen Burst DMG", &S::adrissaTirrowenBurstDMG, Element::anemo, AttackType::burst))}});
  return b;
}

}  // namespace card

}  // namespace

QM_CHARACTER_PARTS(adrissa) {
  parts.talents = talents::values;
  // The last number sorts the block among other characters' blocks in the same section of the same
  // list, so the values need not agree from one list to the next.
  parts.normalAttack.push_back({place::kNormalAfterGap, na::adrissa(), 26});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 27);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 22);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 25);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 23);
  parts.card = card::blocks();
}

}  // namespace qm
