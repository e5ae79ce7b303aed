/*
 * Describes how Dovrasi's hits, heals, toggles and card are worked out and shown. talents::values
 * copies the rows for the current levels into the state; finalstats::values needs those rows and
 * final HP in place, and turns them into two heal amounts. The panel, card and analysis
 * descriptions hold pointers to these fields and to small functions, so their numbers follow the
 * state and are not fixed when the blocks are built. dovrasiqOn is the shared switch for the max
 * HP shares that the burst adds to normal, charged and skill damage.
 */
#include "calc/roster/parts.h"

#include "calc/roster/dovrasi.h"

namespace qm {

namespace {

// Constellation 1: the swimming fish, in percent of max HP.
Num dovrasiC1FishHit(const CalcState&) { return 30; }

namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = dovrasitalents;
  sharedHits<dovrasitalents>(s, l.na);
  s.dovrasiGellinthDMG = at(row(t, "Gellinth DMG"), l.e);
  s.dovrasiGellinthRegeneration = at(row(t, "Gellinth Regeneration"), l.e);
  // The Plus rows are flat HP amounts: finalstats::values adds them to the heal as they are, while
  // the regeneration rows without Plus are percentages of final HP.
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
// first three hits (N), raised by a share of the healing bonus.
double dovrasiChargedHPShare(const S& s) {
  // Both numbers are percent points of max HP, so they add directly. With a healing bonus of 40
  // the rise is 15 / 100 * 40 = 6, and a talent share of 30 becomes 36. With the burst off the
  // share is 0, so the term can stay in the tile and add nothing.
  return s.dovrasiqOn ? s.dovrasiLisvandreChargedAttackDMGBonus + dovrasiVossamereRise(s) : 0.0;
}

double dovrasiNormalHPShare(const S& s) {
  return s.dovrasiqOn ? s.dovrasiLisvandreNormalAttackDMGBonus + dovrasiVossamereRise(s) : 0.0;
}

BlockDesc dovrasi() {
  const std::vector<TermDesc> n{{dovrasiNormalHPShare, TermType::allHP}};
  // The fish's 30 comes from one function for both the label and the damage term, so the two
  // cannot drift apart. Its line depends on dovrasic1On and has the type other, not normal or
  // charged.
  return BlockDesc(
      "dovrasi",
      {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, hydro, charged)
                     .withTerm({dovrasiChargedHPShare, TermType::allHP})},
                lines(hitRows({{1, 1, 1}, n, hydro}), plungeRows(hydro),
                      damageLine(numLabel("Swimming Fish Damage", dovrasiC1FishHit, NumForm::whole, ":(", "%HP)"),
                                 {{dovrasiC1FishHit, TermType::allHP}}, hydro, other)
                          .when(&S::dovrasic1On)
                          .gap(0)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "dovrasi",
      std::vector<ItemDesc>{
          line("Gellinth Damage", &S::dovrasiGellinthDMG, hydro, skill)
              .withTerm({[](const S& s) { return s.dovrasiqOn ? s.dovrasiLisvandreGellinthDMGBonus : 0.0; }, hp}),
          scaledValueRowLine(numLabel("Gellinth Regeneration", &S::dovrasiGellinthHeal, NumForm::one, ":(", ")"),
                             &S::dovrasiGellinthHeal, kHealGreen)
              .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("dovrasi",
                 std::vector<ItemDesc>{
                     line("Lisvandre", &S::dovrasiLisvandreDMG, hydro, burst, hp),
                     scaledValueRowLine(numLabel("HP Regeneration Per Hit", &S::dovrasiqHeal, NumForm::one, ":(", ")"),
                                        &S::dovrasiqHeal, kHealGreen)
                         .gap(0)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  // Both chips are bound to dovrasiqOn, so switching one switches the other; the rise from the
  // healing bonus cannot be turned off by itself during the burst.
  e.emplace_back(
      Block(C::dovrasi,
            {one(toggleChip({K("Lisvandre")}, &S::dovrasiqOn)), gap,
             one(toggleChip({K("Vossamere: during Lisvandre Normal and Charged Attack DMG Bonus increase based on "),
                             N(&dovrasiVossamereHealingShare), K("% Healing Bonus")},
                            &S::dovrasiqOn))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::dovrasi,
      {one(toggleChip(
           {K("Constellation1: During Lisvandre final Normal Attack will unleash a swimming fish as Hydro DMG with "),
            N(dovrasiC1FishHit), K("% of Max HP swimming fish")},
           &S::dovrasic1On)),
       gap,
       one(toggleChip({K("Constellation2: Gains Healing Bonuses when Healing character with 50% or less HP")},
                      &S::dovrasic2On)),
       gap,
       one(toggleChip({K("Constellation6: After heal character with 80% or less HP by Lisvandre Normal and "
                         "Charged Attack, Hydro DMG Bonus + "),
                       N(&dovrasiC6HydroBonus), L("%")},
                      &S::dovrasic6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    LineDesc heal = valueRowLine(numLabel("Gellinth Regeneration", &S::dovrasiGellinthHeal, NumForm::one, ":(", ")"),
                                 kCardBarLength, Swatch{"green", 200, true});
    // The row is first built with kCardBarLength, and its first value slot is then pointed at the
    // real heal. This has to come before the line is handed to plain below.
    heal.values[0] = &S::dovrasiGellinthHeal;
    b.push_back({"dovrasi",
                 true,
                 {plain(damageLine(ratioTitle("Charged Attack Damage", &S::ratioChargedAttackDMG),
                                   {{&S::ratioChargedAttackDMG, kAtk}, {na::dovrasiChargedHPShare, kHP}},
                                   Element::hydro, AttackType::charged)),
                  plain(heal)}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // The analysis gets the separate parts, namely the talent share, the toggle that gates it and
  // the 15 percent taken from the healing bonus, not the finished sum from dovrasiNormalHPShare. A
  // change to that rule has to be made here too.
  b.push_back({.characters = {C::dovrasi},
               .target = {{"Lisvandre", true}, {"1-Hit Damage", true}},
               .attack = {.base = shares({{{&S::ratio1hitDMG, Stat::atk},
                                           {&S::dovrasiLisvandreNormalAttackDMGBonus, Stat::hp, &S::dovrasiqOn,
                                            &dovrasiVossamereHealingShare}},
                                          weaponFlatShares(C::dovrasi, AttackType::normal),
                                          setFlats(),
                                          {kLirabelFlat}}),
                          .element = Element::hydro,
                          .type = AttackType::normal},
               .rows = {kAtk, kHp, kDamageBonus, kRes, kHealingBonus}});
  return b;
}

}  // namespace analysisparts

namespace finalstats {

void values(CalcState& s) {
  // Healing bonus and received healing are added before multiplying: 20 and 10 give 1.3, not 1.2 *
  // 1.1 = 1.32.
  const double healing = 1 + s.HBpercent / 100 + s.healingreceivedpercent / 100;
  // The second constellation adds percent points of max HP and leaves HBpercent alone. At 40000 HP
  // the 4.5 points are worth 1800 HP, and the 0.6 points below 240, before the healing factor.
  const double skillShare = s.dovrasic2On ? s.dovrasiGellinthRegeneration + 4.5 : s.dovrasiGellinthRegeneration;
  const double burstShare = s.dovrasic2On ? s.dovrasiLisvandreRegeneration + 0.6 : s.dovrasiLisvandreRegeneration;
  // The flat part is inside the brackets, so the healing factor raises it too. With 40000 HP, a
  // share of 8, a flat 1000 and a factor of 1.3 this gives (3200 + 1000) * 1.3 = 5460.
  s.dovrasiGellinthHeal = (s.finalHP * skillShare / 100 + s.dovrasiGellinthRegenerationPlus) * healing;
  s.dovrasiqHeal = (s.finalHP * burstShare / 100 + s.dovrasiLisvandreRegenerationPlus) * healing;
}

}  // namespace finalstats

}  // namespace

QM_CHARACTER_PARTS(dovrasi) {
  parts.finalStatValues = finalstats::values;
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::dovrasi(), 15});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 16);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 13);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 15);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 12);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
