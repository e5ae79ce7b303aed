#include "calc/roster/parts.h"

namespace qm {

double karvethBurstCritRate(const CalcState& s) { return s.karvethc6On ? 10.0 : 0.0; }

double karvethBurstCritDamage(const CalcState& s) { return s.karvethc6On ? 15.0 * s.karvethc6stack : 0.0; }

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

namespace skillpanel {

using namespace rows;

// The karveth skill lines carry 3.6 % of HP more with C1.
double karvethC1Skill(const S& s) { return s.karvethc1On ? 3.6 : 0.0; }

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    auto karveth = [](LabelDesc title, std::vector<TermDesc> terms) {
      terms.push_back({&karvethC1Skill, hp});
      return TileDesc({damageLine(std::move(title), std::move(terms), pyro, skill).amplify(vaporize).amplify(melt)});
    };
    TileDesc field = karveth(twoRatios("Skarvessa:Field DMG", &S::karvethSkarvessaFieldATKDMG, "%ATK + ",
                                       &S::karvethSkarvessaFieldHPBonus, "%HP)"),
                             {{&S::karvethSkarvessaFieldATKDMG, atk}, {&S::karvethSkarvessaFieldHPBonus, hp}});
    field.head[0].withBonus({[](const S& s) { return s.karvethc2On ? 50.0 : 0.0; }});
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

double karvethC1Burst(const S& s) { return s.karvethc1On ? 6.0 : 0.0; }

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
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
  e.emplace_back(Block(
      C::karveth,
      {one(toggleChip({K("Constellation"), L("1: "), K("HP"), L(" +20% & "), K("Skarvessa DMG"), L(" +3.6"),
                       K("% of Max HP"), L(" & "), K("Dravossa DMG"), L(" +6"), K("% of Max HP")},
                      &S::karvethc1On)),
       gap, one(toggleChip({K("Constellation"), L("2: "), K("Skarvessa:Field DMG"), L(" +50%")}, &S::karvethc2On)), gap,
       one(toggleChip({K("Constellation"), L("6: "), K("Dravossa"), K("Crit Rate"), L(" +10% & "), K("Crit Damage"),
                       L(" +"), N([](const S& s) { return 15.0 * s.karvethc6stack; }, kWhole), L("%")},
                      &S::karvethc6On)),
       gap, line(choiceChips(&S::karvethc6stack, {1, 2, 3, 4})), gap}));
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
                         {{&S::karvethUrsavelATKDMG, kAtk},
                          {&S::karvethUrsavelHPBonus, kHP},
                          {[](const S& s) { return s.karvethc1On ? 6.0 : 0.0; }, kHP}},
                         Element::pyro, AttackType::burst)
                  .critRate([](const S& s) { return s.karvethc6On ? 10.0 : 0.0; })
                  .critDamage([](const S& s) { return s.karvethc6On ? 15.0 * s.karvethc6stack : 0.0; }));
    burst.spaceBefore = 10;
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
                                    {[](const S& s) { return s.karvethc1On ? 3.6 : 0.0; }, kHP}},
                                   Element::pyro, AttackType::skill)
                            .withBonus({[](const S& s) { return s.karvethc2On ? 50.0 : 0.0; }})),
                  burst}});
  }
  return b;
}

}  // namespace card

}  // namespace

QM_CHARACTER_PARTS(karveth) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, roster::na::spinningBlock("karveth", roster::na::phys), 24});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 25);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 20);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 21);
  parts.card = card::blocks();
}

}  // namespace qm
