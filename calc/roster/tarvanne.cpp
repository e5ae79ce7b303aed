/*
 * Fills CalcState with one character's talent ratios and describes the rows, chips and card that
 * show them. Two things set her apart: her healing and absorption scale with finalDEF plus a fixed
 * amount, and the tarvanneqOn switch turns her normal attacks from physical to Geo. That switch is
 * read in two places, the normal-attack block made at registration and the card, and both must use
 * the same rule.
 */
#include "calc/roster/parts.h"

#include "calc/roster/tarvanne.h"

namespace qm {

namespace {

// Constellation 4: the hit when Ghelvarin is destroyed, in percent of ATK.
Num tarvanneC4Hit(const CalcState&) { return 400; }

namespace talents {

using namespace roster::talent;

// Healing and absorption each need a pair of rows, a percentage of DEF and a fixed amount with Fix
// in its name, both read at l.e. The burst's ATK bonus is also written by early::values, there
// with s.eburstlv as the level, so a renamed table row has to be changed in both places.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tarvannetalents;
  sharedHits<tarvannetalents>(s, l.na);
  s.tarvanneGhelvarinDMG = at(row(t, "Ghelvarin DMG"), l.e);
  s.tarvanneGhelvarinAbsorption = at(row(t, "Ghelvarin Absorption"), l.e);
  s.tarvanneGhelvarinAbsorptionFix = at(row(t, "Ghelvarin Absorption Fix"), l.e);
  s.tarvanneGhelvarinHealing = at(row(t, "Ghelvarin Healing"), l.e);
  s.tarvanneGhelvarinHealingFix = at(row(t, "Ghelvarin Healing Fix"), l.e);
  s.tarvanneBreskalonBurstDMG = at(row(t, "Breskalon Burst DMG"), l.q);
  s.tarvanneBreskalonSkillDMG = at(row(t, "Breskalon Skill DMG"), l.q);
  s.tarvanneBreskalonATKBonus = at(row(t, "Breskalon ATK Bonus"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) { s.tarvanneBreskalonATKBonus = at(row(tarvannetalents, "Breskalon ATK Bonus"), s.eburstlv); }

}  // namespace early

namespace skillpanel {

using namespace rows;

// The two amount lines give their percentage and fixed part twice: once to the lambda that works
// out the result, once to the label, which joins them with %DEF+. Swapping a field in one place
// only would print a formula that doesn't match the result.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "tarvanne",
      std::vector<ItemDesc>{
          line("Ghelvarin DMG", &S::tarvanneGhelvarinDMG, geo, skill),
          amountLine(
              "Ghelvarin Healing",
              [](const S& s) {
                // Unlike shieldAmount below, healAmount is also given the state itself, so it can
                // take more into account than the three numbers beside it.
                return healAmount(s, s.tarvanneGhelvarinHealing, s.finalDEF, s.tarvanneGhelvarinHealingFix);
              },
              &S::tarvanneGhelvarinHealing, "%DEF+", &S::tarvanneGhelvarinHealingFix, kHealGreen),
          amountLine(
              "Ghelvarin Absorption",
              [](const S& s) {
                return shieldAmount(s.tarvanneGhelvarinAbsorption, s.finalDEF, s.tarvanneGhelvarinAbsorptionFix);
              },
              &S::tarvanneGhelvarinAbsorption, "%DEF+", &S::tarvanneGhelvarinAbsorptionFix, kGreyDark),
          damageLine(ratioTitle("Additional Ghelvarin DMG", tarvanneC4Hit, NumForm::whole), {{tarvanneC4Hit, atk}}, geo,
                     skill)
              .when(&S::tarvannec4On)
              .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

// Both rows count as burst damage and were read at the burst level, although the second has Skill
// in its name. Typing it as skill would give it the wrong bonuses.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tarvanne",
                 std::vector<ItemDesc>{line("Breskalon Burst DMG", &S::tarvanneBreskalonBurstDMG, geo, burst),
                                       line("Breskalon Skill DMG", &S::tarvanneBreskalonSkillDMG, geo, burst).gap(0)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// This switch does more than mark the burst as active: the element of her normal attacks hangs on
// it too.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::tarvanne, {one(toggleChip({K("Breskalon")}, &S::tarvanneqOn)), gap}));
  return e;
}

// The Constellation 4 text and the extra skill row share tarvanneC4Hit, so the 400 is written
// once, and the same switch reveals that row. The Constellation 6 text names a share of DEF, not a
// fixed amount: at 50 percent, 2000 DEF stand for 1000 more ATK.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::tarvanne, {one(toggleChip({K("Constellation"), L("2: "), K("Charged Attack DMG"), L(" +"),
                                          N(&tarvanneC2ChargedBonus), L("%")},
                                         &S::tarvannec2On)),
                          gap,
                          one(toggleChip({K("Constellation"), L("4: "), K("Addtional "), N(tarvanneC4Hit, kWhole),
                                          K("%ATK DMG when Ghelvarin destroyed")},
                                         &S::tarvannec4On)),
                          gap,
                          one(toggleChip({K("Constellation"), L("6: "), K("Breskalon addtionally increases ATK be "),
                                          N(&tarvanneC6DefShare), K("%DEF")},
                                         &S::tarvannec6On)),
                          gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // Geo while tarvanneqOn is set, physical otherwise. One rule serves the single hit and the
    // whole combo, so the card never mixes the two elements. The combo has five entries for four
    // hits, because ratio3hitDMG is listed twice.
    const ElementRule geoInBurst{Element::geo, &S::tarvanneqOn, Element::physical};
    // Hit 3 strikes twice in a loop, as on the page's normal-attack panel.
    b.push_back({"tarvanne",
                 false,
                 {plain(hitLine("4-Hit Damage", &S::ratio4hitDMG, geoInBurst, AttackType::normal)),
                  plain(loopLine(comboTitle(),
                                 {hit(&S::ratio1hitDMG), hit(&S::ratio2hitDMG), hit(&S::ratio3hitDMG),
                                  hit(&S::ratio3hitDMG), hit(&S::ratio4hitDMG)},
                                 geoInBurst, AttackType::normal))}});
  }
  return b;
}

}  // namespace card

}  // namespace

// The normal-attack block comes ready-made from spinningBlock and needs only her name and element
// rule, which is why there is no builder for it above. The early talent step is registered beside
// the normal one because it has to run for other selected characters as well.
QM_CHARACTER_PARTS(tarvanne) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back(
      {place::kNormalAfterGap,
       roster::na::spinningBlock("tarvanne", ElementRule(Element::geo, &CalcState::tarvanneqOn, Element::physical)),
       25});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 26);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 21);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 24);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 22);
  parts.card = card::blocks();
}

}  // namespace qm
