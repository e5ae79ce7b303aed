/*
 * Provides one character's talent values, damage, healing and shield rows, option chips and card.
 * Healing and shield amounts combine a percentage of finalHP with a flat number, each looked up as
 * its own talent row, while the damage rows use percentage terms. Constellation 6 enters the burst
 * line twice, as label text and as a gated term, and both must follow the same switch.
 */
#include "calc/roster/parts.h"

#include "calc/roster/lommen.h"

namespace qm {

// Constellation 6: the share of max HP Nerrowin's hits add, in percent, and
// what it adds while on.
Num lommenC6NerrowinHp(const CalcState&) { return 8; }
double lommenC6Hp(const CalcState& s) { return s.lommenc6On ? lommenC6NerrowinHp(s).v : 0.0; }

namespace {
namespace handlers {

using opt::Report;

// The two passive chips are a pair: turning one on turns the other off.
void onLommenPassive1Toggled(CalcState& s, const Report& r) {
  // The partner takes the inverse, so turning this chip off also turns the other on. After a tap
  // exactly one of the two is on.
  s.lommentalent1On = r.on;
  s.lommentalent1On2 = !r.on;
}

void onLommenPassive2Toggled(CalcState& s, const Report& r) {
  s.lommentalent1On2 = r.on;
  s.lommentalent1On = !r.on;
}

}  // namespace handlers
}  // namespace

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = lommentalents;
  sharedHits<lommentalents>(s, l.na);
  // Healing comes as a pair: a percentage of HP and a flat Fix amount, both read at the skill
  // level l.e. The Perridane pairs further down belong to the burst and use l.q.
  s.lommenSovrandineDMG = at(row(t, "Sovrandine DMG"), l.e);
  s.lommenSovrandineHealing = at(row(t, "Sovrandine Healing"), l.e);
  s.lommenSovrandineHealingFix = at(row(t, "Sovrandine Healing Fix"), l.e);
  s.lommenNerrowinDMG = at(row(t, "Nerrowin DMG"), l.q);
  s.lommenPerridaneAbsorption = at(row(t, "Perridane Absorption"), l.q);
  s.lommenPerridaneAbsorptionFix = at(row(t, "Perridane Absorption Fix"), l.q);
  s.lommenPerridaneHealing = at(row(t, "Perridane Healing"), l.q);
  s.lommenPerridaneHealingFix = at(row(t, "Perridane Healing Fix"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc lommen() {
  return BlockDesc(
      "lommen",
      {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))), GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// A named function because the Splice healing row takes a fifth of the very same amount.
double lommenSkillHeal(const S& s) {
  return healAmount(s, s.lommenSovrandineHealing, s.finalHP, s.lommenSovrandineHealingFix);
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The two Splice rows depend on constellation 2. Their damage is a fixed 250% of ATK that does
  // not grow with talent level, and their healing is 0.2 of the skill's, so a 5,000 heal gives
  // 1,000. The 0.2 and the ×20％ in the label have to be changed together.
  b.emplace_back("lommen",
                 std::vector<ItemDesc>{
                     line("Sovrandine DMG", &S::lommenSovrandineDMG, dendro, skill),
                     amountLine("Sovrandine Healing", &lommenSkillHeal, &S::lommenSovrandineHealing, "%HP+",
                                &S::lommenSovrandineHealingFix, kHealGreen),
                     damageLine(fixedTitle("Fillavren: Splice DMG", ":(250%)"), {{250.0, atk}}, dendro, skill)
                         .when(&S::lommenc2On),
                     amountLine(
                         "Fillavren: Splice Healing", [](const S& s) { return lommenSkillHeal(s) * 0.2; },
                         &S::lommenSovrandineHealing, "%HP+", &S::lommenSovrandineHealingFix, kHealGreen, ")×20％")
                         .when(&S::lommenc2On)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // With constellation 6 on, the label gains "+8%HP" from three pieces that each need their own
  // condition, while the damage term stays in the list and is 0 when off. The shield call gets
  // just a percentage, HP and a flat amount; the healing call is given the state as well.
  b.emplace_back(
      "lommen",
      std::vector<ItemDesc>{
          damageLine(
              partsLabel({K("Nerrowin DMG"), L(":("), N(&S::lommenNerrowinDMG), L("%"), L("+").when(&S::lommenc6On),
                          N(&lommenC6NerrowinHp).when(&S::lommenc6On), L("%HP").when(&S::lommenc6On), L(")")}),
              {{&S::lommenNerrowinDMG, atk}, {&lommenC6Hp, hp}}, dendro, burst),
          amountLine(
              "Perridane Healing",
              [](const S&
                     s) { return healAmount(s, s.lommenPerridaneHealing, s.finalHP, s.lommenPerridaneHealingFix); },
              &S::lommenPerridaneHealing, "%HP+", &S::lommenPerridaneHealingFix, kHealGreen),
          amountLine(
              "Perridane Absorption",
              [](const S&
                     s) { return shieldAmount(s.lommenPerridaneAbsorption, s.finalHP, s.lommenPerridaneAbsorptionFix); },
              &S::lommenPerridaneAbsorption, "%HP+", &S::lommenPerridaneAbsorptionFix, kGreyDark)
              .gap(0)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// 2% per 1,000 HP, so 30,000 HP give 60. The cap joins without a jump, since 50,000 HP come to 100
// by either branch.
double olmveridanBloom(const S& s) { return s.finalHP >= 50000 ? 100.0 : 2 * s.finalHP / 1000; }

// The same 50,000 HP limit at 0.8% per 1,000: 30,000 HP give 24, and the cap is 40.
double olmveridanCatalyze(const S& s) { return s.finalHP >= 50000 ? 40.0 : 0.8 * s.finalHP / 1000; }

std::vector<Entry> talents() {
  std::vector<Entry> e;
  // The two Olmveridan chips share one switch, so tapping either changes both. The Lammarine chips
  // have separate switches and rely on their tap handlers to stay opposite.
  e.emplace_back(
      Block(C::lommen,
            {one(toggleChip({K("Lammarine"), L("1: "), K("Healing Bonus"), L("+"), N(&lommenLammarineHealing), L("%")},
                            &S::lommentalent1On)
                     .onTap(handlers::onLommenPassive1Toggled)),
             gap,
             one(toggleChip({K("Lammarine"), L("2: "), K("Dendro DMG"), L("+"), N(&lommenLammarineDendroBonus), L("%")},
                            &S::lommentalent1On2)
                     .onTap(handlers::onLommenPassive2Toggled)),
             gap,
             one(toggleChip({K("Olmveridan"), L("1: "), K("Burning"), L(","), K("Bloom"), L(","), K("Hyperbloom"),
                             L(","), K("Burgeon"), K("DMG"), L(" +"), N(olmveridanBloom, kTwo), L("%")},
                            &S::olmveridanOn)),
             gap,
             one(toggleChip({K("Olmveridan"), L("2: "), K("Aggravate"), L(","), K("Spread"), K("DMG"), L(" +"),
                             N(olmveridanCatalyze, kTwo), L("%")},
                            &S::olmveridanOn))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::lommen,
            {one(toggleChip({K("Constellation"), L("2: "), K("Fillavren: Splice")}, &S::lommenc2On)), gap,
             one(toggleChip({K("Constellation"), L("4: "), K("EM"), L(" +"), N(&lommenC4Em)}, &S::lommenc4On)), gap,
             one(toggleChip(
                 {K("Constellation"), L("6: "), K("Nerrowin DMG"), L(" +"), N(&lommenC6NerrowinHp), L("%"), K("HP")},
                 &S::lommenc6On)),
             gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// Healing bonus and received healing are added together before multiplying, not compounded. With
// 10%, 30,000 HP, 1,000 flat, 20% bonus and 10% received: (3,000 + 1,000) × 1.3 = 5,200.
double lommenHealing(const S& s) {
  return (s.lommenPerridaneHealing * s.finalHP / 100 + s.lommenPerridaneHealingFix) *
         (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    CardLineDesc heal{valueRowLine(customLabel([](const S& s) {
                                     return Label{{"Perridane Healing", true},
                                                  {":" + fmt::twoDecimals(lommenHealing(s)) + "(" +
                                                       fmt::asIs(s.lommenPerridaneHealing) + "%HP+" +
                                                       fmt::asIs(s.lommenPerridaneHealingFix) + ")",
                                                   false}};
                                   }),
                                   kCardBarLength, Swatch{"green", 400, true})};
    // The line's value and the number in its label come from the same function, so they agree. It
    // is assigned by hand because this line is built without damage terms.
    heal.line.values[0] = lommenHealing;
    heal.barHeight = 20;
    b.push_back(
        {"lommen",
         false,
         {plain(damageLine(customLabel([](const S& s) {
                             // The "+8%HP" piece is left out of the text while constellation 6 is
                             // off, matching the term that is then 0. The amount is read through
                             // .i and cast to an integer, so it prints as a whole number.
                             return Label{
                                 {"Nerrowin DMG", true},
                                 {":(" + fmt::asIs(s.lommenNerrowinDMG) + "%" +
                                      (s.lommenc6On
                                           ? "+" + fmt::asIs(static_cast<std::int64_t>(lommenC6NerrowinHp(s).i)) + "%HP"
                                           : "") +
                                      ")",
                                  false}};
                           }),
                           {{&S::lommenNerrowinDMG, kAtk}, {&lommenC6Hp, kHP}}, Element::dendro, AttackType::burst)),
          heal}});
  }
  return b;
}

}  // namespace card

}  // namespace

// The tap handlers need no entry of their own: they travel inside the talent option chips that are
// placed here.
QM_CHARACTER_PARTS(lommen) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::lommen(), 27});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 28);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 23);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 26);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 24);
  parts.card = card::blocks();
}

}  // namespace qm
