/*
 * Turns one character's talent table and constellation amounts into skill and burst damage rows,
 * option chips and a card. The talent function copies percentages for the given levels into the
 * state, and labels and damage terms then read the same fields. Constellation amounts come in two
 * layers: raw ones for the chip texts, and gated ones for the damage lines, which are 0 while the
 * switch is off.
 */
#include "calc/roster/parts.h"

#include "calc/roster/karveth.h"

namespace qm {

// Constellation 1: the extra shares of max HP of the skill's and the burst's
// hits; constellation 2: the field's DMG bonus; constellation 6: the burst's
// crit rate and crit damage by stacks; in percent. Each also as what it adds
// while its switch is on.
double karvethC1SkillHp(const CalcState&) { return 3.6; }
Num karvethC1BurstHp(const CalcState&) { return 6; }
Num karvethC2FieldBonus(const CalcState&) { return 50; }
Num karvethC6CritRate(const CalcState&) { return 10; }
// Not limited here: the count comes from the stack chips, which offer 1 to 4, so 3 stacks give 45
// and 4 give 60.
double karvethC6CritDmg(const CalcState& s) { return 15.0 * s.karvethc6stack; }

// Giving 0.0 instead of leaving the term out lets the damage rows keep one fixed term list; 0% of
// max HP adds nothing to the hit.
double karvethC1Skill(const CalcState& s) { return s.karvethc1On ? karvethC1SkillHp(s) : 0.0; }
double karvethC1Burst(const CalcState& s) { return s.karvethc1On ? karvethC1BurstHp(s).v : 0.0; }
double karvethC2Bonus(const CalcState& s) { return s.karvethc2On ? karvethC2FieldBonus(s).v : 0.0; }
double karvethBurstCritRate(const CalcState& s) { return s.karvethc6On ? karvethC6CritRate(s).v : 0.0; }
double karvethBurstCritDamage(const CalcState& s) { return s.karvethc6On ? karvethC6CritDmg(s) : 0.0; }

namespace {
namespace talents {

using namespace roster::talent;

// Skill rows must be read at l.e and burst rows at l.q; a mixed-up level would still compile and
// yield a believable percentage. The row names are lookup keys, so they have to match the talent
// table's spelling.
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

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    // Each skill hit gets the constellation 1 share appended here, so callers list only the
    // talent's own terms. With the switch on and 20,000 max HP, the 3.6% term adds 720 to the
    // hit's base; the title does not mention it.
    auto karveth = [](LabelDesc title, std::vector<TermDesc> terms) {
      terms.push_back({&karvethC1Skill, hp});
      return TileDesc({damageLine(std::move(title), std::move(terms), pyro, skill).amplify(vaporize).amplify(melt)});
    };
    TileDesc field = karveth(twoRatios("Skarvessa:Field DMG", &S::karvethSkarvessaFieldATKDMG, "%ATK + ",
                                       &S::karvethSkarvessaFieldHPBonus, "%HP)"),
                             {{&S::karvethSkarvessaFieldATKDMG, atk}, {&S::karvethSkarvessaFieldHPBonus, hp}});
    // head[0] is the one damage line the lambda put into the tile, so the bonus, 50 or 0, lands on
    // the field hit alone. It has to be attached before the tile goes into the list below.
    field.head[0].withBonus({&karvethC2Bonus});
    b.emplace_back("karveth",
                   std::vector<ItemDesc>{karveth(ratio("Skarvessa:Korrandel DMG", &S::karvethSkarvessaKorrandelDMG),
                                                 {{&S::karvethSkarvessaKorrandelDMG, atk}})
                                             .topGap(10),
                                         karveth(ratio("Skarvessa:Vellastri DMG", &S::karvethSkarvessaVellastriDMG),
                                                 {{&S::karvethSkarvessaVellastriDMG, atk}})
                                             .topGap(10),
                                         field.topGap(10)});
  }
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    // The same two member pointers feed the label and the terms, so the percentages shown are the
    // ones calculated with. Constellation 1 adds a third term that the label leaves out, and
    // constellation 6 raises crit: at 2 stacks, by 10 crit rate and 30 crit damage.
    auto karveth = [](std::string_view key, double S::*a, double S::*h) {
      return TileDesc({damageLine(partsLabel({K(key), L(":("), N(a), L("%ATK + "), N(h), L("%HP)")}),
                                  {{a, atk}, {h, hp}, {&karvethC1Burst, hp}}, pyro, burst)
                           .critRate(&karvethBurstCritRate)
                           .critDamage(&karvethBurstCritDamage)
                           .amplify(vaporize)
                           .amplify(melt)})
          .topGap(10);
    };
    b.emplace_back("karveth",
                   std::vector<ItemDesc>{
                       karveth("Dravossa: Ursavel DMG", &S::karvethUrsavelATKDMG, &S::karvethUrsavelHPBonus),
                       karveth("Dravossa: Moskaruun DMG", &S::karvethMoskaruunATKDMG, &S::karvethMoskaruunHPBonus)});
  }
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // The chips take the raw amounts, so a chip that is off still tells what it would give. Picking
  // a stack count also changes the constellation 6 text, from 15% at 1 stack to 60% at 4.
  e.emplace_back(Block(
      C::karveth,
      {one(toggleChip({K("Constellation"), L("1: "), K("HP"), L(" +"), N(&karvethC1HpPercent), L("% & "),
                       K("Skarvessa DMG"), L(" +"), N(&karvethC1SkillHp), K("% of Max HP"), L(" & "), K("Dravossa DMG"),
                       L(" +"), N(&karvethC1BurstHp), K("% of Max HP")},
                      &S::karvethc1On)),
       gap,
       one(toggleChip(
           {K("Constellation"), L("2: "), K("Skarvessa:Field DMG"), L(" +"), N(&karvethC2FieldBonus), L("%")},
           &S::karvethc2On)),
       gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Dravossa"), K("Crit Rate"), L(" +"), N(&karvethC6CritRate),
                       L("% & "), K("Crit Damage"), L(" +"), N(&karvethC6CritDmg, kWhole), L("%")},
                      &S::karvethc6On)),
       gap, line(choiceChips({K("Constellation"), L(" 6 "), K("stacks:")}, &S::karvethc6stack, {1, 2, 3, 4})), gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    CardLineDesc burst =
        plain(damageLine(customLabel([](const S& s) {
                           return Label{{"Dravossa: Ursavel DMG", true},
                                        {":(" + fmt::asIs(s.karvethUrsavelATKDMG) + "%ATK + " +
                                             fmt::asIs(s.karvethUrsavelHPBonus) + "%HP)",
                                         false}};
                         }),
                         {{&S::karvethUrsavelATKDMG, kAtk}, {&S::karvethUrsavelHPBonus, kHP}, {&karvethC1Burst, kHP}},
                         Element::pyro, AttackType::burst)
                  .critRate(&karvethBurstCritRate)
                  .critDamage(&karvethBurstCritDamage));
    // Set before the line is copied into the block below; a later change to this local would not
    // reach the card.
    burst.spaceBefore = 10;
    // Both card lines repeat the terms and bonuses of their panel rows, but without vaporize or
    // melt, so a change to a panel formula has to be made here too.
    b.push_back({"karveth",
                 false,
                 {plain(damageLine(customLabel([](const S& s) {
                                     return Label{{"Skarvessa:Field DMG", true},
                                                  {":(" + fmt::asIs(s.karvethSkarvessaFieldATKDMG) + "%ATK + " +
                                                       fmt::asIs(s.karvethSkarvessaFieldHPBonus) + "%HP)",
                                                   false}};
                                   }),
                                   {{&S::karvethSkarvessaFieldATKDMG, kAtk},
                                    {&S::karvethSkarvessaFieldHPBonus, kHP},
                                    {&karvethC1Skill, kHP}},
                                   Element::pyro, AttackType::skill)
                            .withBonus({&karvethC2Bonus})),
                  burst}});
  }
  return b;
}

}  // namespace card

}  // namespace

// The talent function is stored to be run later, but the block lists are built right here. They
// hold pointers to state fields and functions rather than numbers, so they still follow later
// changes to levels and switches.
QM_CHARACTER_PARTS(karveth) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, roster::na::spinningBlock("karveth", roster::na::phys), 24});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 25);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 20);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 21);
  parts.card = card::blocks();
}

}  // namespace qm
