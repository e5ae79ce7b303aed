/*
 * Builds one character's talent values, damage rows, option chips, card lines and analysis entry.
 * Most skill rows do not use a talent percentage as it stands: they multiply a normal or charged
 * attack ratio by it, so those ratios must be in the state along with the skill's own values.
 * Constellation switches act by showing a row, adding to an amount or zeroing a bonus. The card
 * and the analysis write out the first skill hit's product themselves, and it has to stay equal to
 * the panel's.
 */
#include "calc/roster/parts.h"

#include "calc/roster/kestrin.h"

namespace qm {

// Qavarine: the wind arrows' share of ATK, and the more constellation 1
// adds; constellation 6: the extra hit's share of a Skivvar hit; in percent.
static Num kestrinQavarineArrow(const CalcState&) { return 35; }
static Num kestrinC1ArrowExtra(const CalcState&) { return 25; }
// 35 alone, 35 + 25 = 60 with constellation 1. Adding the .i parts gives one Num that serves both
// the row's label and, through .v, its damage term.
static Num kestrinWindArrow(const CalcState& s) {
  return kestrinQavarineArrow(s).i + (s.kestrinc1On ? kestrinC1ArrowExtra(s).i : 0);
}
static Num kestrinC6ExtraShare(const CalcState&) { return 40; }
// Constellation 2: the burst's DMG bonus by stacks, and what it adds while on.
static double kestrinC2Bonus(const CalcState& s) { return 4.0 * s.kestrinc2stack; }
static double kestrinBurstBonus(const CalcState& s) { return s.kestrinc2On ? kestrinC2Bonus(s) : 0.0; }

namespace {
namespace talents {

using namespace roster::talent;

// The Malverre and Orrantel values stored here are multipliers for normal and charged attack
// ratios, not shares of ATK by themselves. They follow the skill level l.e, while sharedHits gets
// the normal attack level l.na.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = kestrintalents;
  sharedHits<kestrintalents>(s, l.na);
  s.kestrinTirrasolGaleRefrainDMG = at(row(t, "Tirrasol: Gale Refrain DMG"), l.e);
  s.kestrinSkivvarMalverreDMG = at(row(t, "Skivvar: Malverre DMG"), l.e);
  s.kestrinSkivvarOrrantelDMG = at(row(t, "Skivvar: Orrantel DMG"), l.e);
  s.kestrinBellamornFivefoldRiteDMG = at(row(t, "Bellamorn: Fivefold Rite DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc kestrin() {
  return BlockDesc(
      "kestrin", {TileDesc({charged2(anemo)}, lines(hitRows({{1, 1, 2}, {}, anemo}), plungeRows(anemo))), GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// kestrin's skill hits: normal attack hit k times the skill's percentage.
template <double S::*R>
double kestrinHit(const S& s) {
  // A 50% normal hit under a 140% skill value becomes 50 × 140 / 100 = 70% of ATK. Taking the
  // ratio as a template argument makes each hit a plain function whose address can serve as a
  // row's term.
  return scaledRatio<R, &S::kestrinSkivvarMalverreDMG>(s);
}

// Takes 40% of the already scaled hit, so 70% of ATK gives 28%. It does not look at the
// constellation 6 switch; the row that uses it does, through its when condition.
template <double S::*R>
double kestrinExtra(const S& s) {
  return kestrinHit<R>(s) * (kestrinC6ExtraShare(s).v / 100.0);
}

// The hit belongs to the skill but is typed as a normal attack, so it must not be changed to the
// skill type to match its panel. The closing text affects only the label: passing "×2)" does not
// double the term.
LineDesc kestrinHitLine(std::string_view key, StateNum term, std::string_view hitKey, std::string_view closing = ")") {
  return damageLine(partsLabel({K(key), L(":("), N(&S::kestrinSkivvarMalverreDMG), L("%"), K(hitKey), L(closing)}),
                    {{term, atk}}, anemo, normal);
}

LineDesc kestrinExtraLine(std::string_view key, StateNum term) {
  return damageLine(partsLabel({K(key), L(":("), N(&kestrinC6ExtraShare), L("%"), K("Base Damage"), L(")")}),
                    {{term, atk}}, anemo, normal)
      .when(&S::kestrinc6On);
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Orrantel scales the charged attack ratio and is typed charged, while the wind arrow has its
  // own 35% or 60% and the type other. The arrow row depends on its talent switch; constellation 1
  // alone changes the amount but does not bring the row up. The ×4 is label text and does not
  // multiply the term.
  b.emplace_back(
      "kestrin",
      std::vector<ItemDesc>{
          line("Tirrasol: Gale Refrain DMG", &S::kestrinTirrasolGaleRefrainDMG, anemo, skill),
          kestrinHitLine("Skivvar: Malverre 1-Hit DMG", &kestrinHit<&S::ratio1hitDMG>, "1-Hit Damage"),
          kestrinHitLine("Skivvar: Malverre 2-Hit DMG", &kestrinHit<&S::ratio2hitDMG>, "2-Hit Damage"),
          kestrinHitLine("Skivvar: Malverre 3-Hit DMG", &kestrinHit<&S::ratio3hitDMG>, "3-Hit Damage", "×2)"),
          kestrinExtraLine("Skivvar: Malverre 1-Hit additional DMG", &kestrinExtra<&S::ratio1hitDMG>),
          kestrinExtraLine("Skivvar: Malverre 2-Hit additional DMG", &kestrinExtra<&S::ratio2hitDMG>),
          kestrinExtraLine("Skivvar: Malverre 3-Hit additional DMG", &kestrinExtra<&S::ratio3hitDMG>),
          damageLine(partsLabel({K("Skivvar: Orrantel DMG"), L(":("), N(&S::kestrinSkivvarOrrantelDMG), L("%"),
                                 K("Charged Attack Damage"), L(")")}),
                     {{&scaledRatio<&S::ratioChargedAttackDMG, &S::kestrinSkivvarOrrantelDMG>, atk}}, anemo, charged),
          damageLine(partsLabel({K("Wind arrow DMG"), L(":("), N(&kestrinWindArrow), L("% ×4)")}),
                     {{[](const S& s) { return kestrinWindArrow(s).v; }, atk}}, anemo, other)
              .when(&S::kestrintalent4On)
              .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The bonus goes in through the gated function, so stacks left on the slider count for nothing
  // while constellation 2 is off. The ×5 is part of the label and does not multiply the term.
  b.emplace_back("kestrin", std::vector<ItemDesc>{damageLine(ratio("Bellamorn: Fivefold Rite DMG",
                                                                   &S::kestrinBellamornFivefoldRiteDMG, "% ×5)"),
                                                             {{&S::kestrinBellamornFivefoldRiteDMG, atk}}, anemo, burst)
                                                      .withBonus({&kestrinBurstBonus})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  // The Qavarine chip states the base 35% even with constellation 1 on; the total of 60% appears
  // in the damage row. The Pyro and Cryo chips have separate switches and no handler linking them,
  // so both can be on at once.
  e.emplace_back(
      Block(C::kestrin, {one(toggleChip({K("Pellacine"), L(": "), K("Pyro"), L("-"), K("ATK"), L(" +"),
                                         N(&kestrinPellacineAtkPercent), L("%")},
                                        &S::kestrinPyroOn)),
                         gap,
                         one(toggleChip({K("Pellacine"), L(": "), K("Cryo"), L("-"), K("Crit Rate"), L(" +"),
                                         N(&kestrinPellacineCritRate), L("%")},
                                        &S::kestrinCryoOn)),
                         gap,
                         one(toggleChip({K("Qavarine: cause "), N(&kestrinQavarineArrow), K("% ATK wind arrow DMG ×4")},
                                        &S::kestrintalent4On)),
                         gap}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // The slider runs from 0 to 50, so the bonus printed on the constellation 2 chip goes from 0% to
  // 200%. It is the raw amount and moves with the slider even when the switch is off.
  e.emplace_back(
      Block(C::kestrin,
            {one(toggleChip({K("Constellation1: Wind Arrow cause additional damage with "), N(&kestrinC1ArrowExtra),
                             K("% ATK additional damage")},
                            &S::kestrinc1On)),
             gap,
             one(toggleChip({K("Constellation2: Bellamorn: Fivefold Rite DMG +"), N(&kestrinC2Bonus, kWhole), L("%")},
                            &S::kestrinc2On)),
             gap, one(stackSlider("Stack", &S::kestrinc2stack, {0, 50, 50})), gap,
             one(toggleChip({K("Constellation6: Skivvar: Malverre cause additional DMG with "), N(&kestrinC6ExtraShare),
                             K("% ATK additional DMG")},
                            &S::kestrinc6On)),
             gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  // Both lines, one after the other.
  b.push_back(
      {"kestrin",
       false,
       {plain(damageLine(customLabel([](const S& s) {
                           // The label prints the multiplier while the term holds the finished
                           // product: for a 50% hit, 140% is shown and 70% of ATK is calculated.
                           return Label{{"Skivvar: Malverre 1-Hit DMG", true},
                                        {":(" + fmt::asIs(s.kestrinSkivvarMalverreDMG) + "%", false},
                                        {"1-Hit Damage", true},
                                        {")", false}};
                         }),
                         {{[](const S& s) { return s.ratio1hitDMG * s.kestrinSkivvarMalverreDMG / 100; }, kAtk}},
                         Element::anemo, AttackType::normal)),
        plain(damageLine(numLabel("Bellamorn: Fivefold Rite DMG", &S::kestrinBellamornFivefoldRiteDMG, NumForm::plain,
                                  ":(", "% ×5)"),
                         {{&S::kestrinBellamornFivefoldRiteDMG, kAtk}}, Element::anemo, AttackType::burst)
                  .withBonus({&kestrinBurstBonus}))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // The target repeats the key of the panel's first Malverre row, and the element and attack type
  // match that row too; keep them in step when one changes.
  b.push_back({.characters = {C::kestrin},
               .width = 560,
               .target = key("Skivvar: Malverre 1-Hit DMG"),
               .attack = {.terms = {{[](const S& s) { return s.ratio1hitDMG * s.kestrinSkivvarMalverreDMG / 100; },
                                     TermType::allatk}},
                          .element = Element::anemo,
                          .type = AttackType::normal},
               .rows = formulaRows({})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// The lists are built once here, but their terms are functions and member pointers, so the numbers
// come from whatever state is passed in later.
QM_CHARACTER_PARTS(kestrin) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::kestrin(), 22});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 23);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 18);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 22);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 19);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
