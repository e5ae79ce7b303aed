/*
 * Provides one character's talent values, damage rows, chips, card and analysis. Talent lookups
 * run in two parts: the early one stores the HP share per stack and the normal attack bonus, the
 * other the hit percentages. The Moirevan hits that scale with talent level need both, being an
 * ATK share plus an HP share that grows with the stack count. Panel, card and analysis each form
 * that HP share themselves, so a change to it has to be made in all three.
 */
#include "calc/roster/parts.h"

#include "calc/roster/marrek.h"

namespace qm {

// Constellation 6: each of the two extra Moirevan, in percent of ATK.
Num marrekC6MoirevanHit(const CalcState&) { return 450; }

// Constellation 1: the Moirevan's DMG bonus, in percent.
Num marrekC1MoirevanBonus(const CalcState&) { return 40; }
double marrekC1Bonus(const CalcState& s) { return s.marrekc1On ? marrekC1MoirevanBonus(s).v : 0.0; }

namespace {
namespace handlers {

using opt::Report;

// The C2 chip sets the stacks it assumes.
void onMarrekC2Toggled(CalcState& s, const Report& r) {
  // Set on every tap, off as well as on. Four fits both slider ranges, so a count of 5 chosen
  // under constellation 2 does not outlive it, and it meets the three stacks the chip's text asks
  // for.
  s.marrekTalviquestack = 4;
  s.marrekc2On = r.on;
}

}  // namespace handlers
}  // namespace

namespace {
namespace talents {

using namespace roster::talent;

// The skill's HP share and the burst's normal-attack bonus are written by the
// early lookups only.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = marrektalents;
  sharedHits<marrektalents>(s, l.na);
  s.marrekMoirevan1hitDMG = at(row(t, "Moirevan 1hit DMG"), l.e);
  s.marrekMoirevan2hitDMG = at(row(t, "Moirevan 2hit DMG"), l.e);
  s.marrekMoirevan3hitDMG = at(row(t, "Moirevan 3hit DMG"), l.e);
  s.marrekSaphrennaDMG = at(row(t, "Saphrenna DMG"), l.e);
  s.marrekPellanquinDMG = at(row(t, "Pellanquin DMG"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  // Levels come straight from the state because this function gets no TalentLevels. The skill rows
  // and the card use the Talvique value too, so they need this step to have run; the other talent
  // function does not fill it.
  s.marrekTalviqueDMGBonus = at(row(marrektalents, "Talvique DMG Bonus"), s.eskilllv);
  s.marrekOmbrisaNormalATKDMGBonus = at(row(marrektalents, "Ombrisa NormalATK DMG Bonus"), s.eburstlv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc marrek() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  // Kept in a local so that the first row can be given its prefix before the rows join the tile;
  // plunges[0] needs the list not to be empty.
  std::vector<LineDesc> plunges = plungeRows(phys);
  plunges[0].prefix("Physical");
  return BlockDesc("marrek", {TileDesc({hitCombo(h, true)}, lines(hitRows(h), charged2(phys), plunges))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    const StateNum c1 = &marrekC1Bonus;
    // Percent of HP per stack times stacks: 0.6 at 4 stacks is 2.4%, or 960 at 40,000 HP. With 0
    // stacks the term stays in the row and adds nothing.
    const StateNum talvique = [](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; };
    // Capturing by reference is enough because the lambda is called only inside this block, while
    // c1 and talvique still exist.
    auto moirevan = [&](std::string_view key, double S::*v) {
      return line(key, v, hydro, normal).withTerm({talvique, hp}).withBonus({c1}).amplify(vaporize);
    };
    // The constellation 6 hits use 450% of ATK with no stack share, but do get the constellation 1
    // bonus; the × 2 is label text and does not double the term. Saphrenna is typed as a skill hit
    // and gets neither the stacks nor that bonus.
    b.emplace_back(
        "marrek",
        std::vector<ItemDesc>{
            TileDesc({moirevan("Moirevan 1-Hit Damage", &S::marrekMoirevan1hitDMG)}),
            TileDesc({moirevan("Moirevan 2-Hit Damage", &S::marrekMoirevan2hitDMG)}),
            TileDesc({moirevan("Moirevan 3-Hit Damage", &S::marrekMoirevan3hitDMG)}),
            TileDesc({damageLine(numLabel("Moirevan Extra Damage", marrekC6MoirevanHit, NumForm::whole, ":(", "% × 2)"),
                                 {{marrekC6MoirevanHit, atk}}, hydro, normal)
                          .withBonus({c1})
                          .when(&S::marrekc6On)
                          .amplify(vaporize)}),
            TileDesc({line("Saphrenna Damage", &S::marrekSaphrennaDMG, hydro, skill).amplify(vaporize)})});
  }
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("marrek", std::vector<ItemDesc>{TileDesc(
                               {line("Pellanquin DMG", &S::marrekPellanquinDMG, hydro, burst).amplify(vaporize)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// Overrides the slider's fixed range of 0 to 4, so that a fifth stack can be chosen while
// constellation 2 is on.
Range talviqueRange(const S& s) { return s.marrekc2On ? Range{0, 5, 5} : Range{0, 4, 4}; }

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::marrek,
            {one(displayChip({K("Talvique:Moirevan DMG +"), N(&S::marrekTalviqueDMGBonus, kOne), K("% Max HP/Stack")})),
             gap, one(stackSlider("Talvique Stack", &S::marrekTalviquestack, {0, 4, 4}).rangeFrom(talviqueRange)), gap,
             one(toggleChip({K("Orbenel Art:Ombrisa:Chara within Normal ATK DMG +"),
                             N(&S::marrekOmbrisaNormalATKDMGBonus, kOne), L("%")},
                            &S::marrekqOn))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // Constellation 1 is switched by hand when the enemy is at or below half HP, as no HP check is
  // made here. Constellation 2's chip also resets the stack count through its handler.
  e.emplace_back(Block(C::marrek, {one(toggleChip({K("Constellation1: Moirevan DMG + "), N(&marrekC1MoirevanBonus),
                                                   K("% against enemies with 50%HP or less")},
                                                  &S::marrekc1On)),
                                   gap,
                                   one(toggleChip({K("Constellation2: Talvique Max Stack increase to 5.Max HP +"),
                                                   N(&marrekC2HpPercent), K("% when at least 3 Talvique Stacks")},
                                                  &S::marrekc2On)
                                           .onTap(handlers::onMarrekC2Toggled)),
                                   gap,
                                   one(toggleChip({K("Constellation6: 2 extra Moirevan, DMG based on "),
                                                   N(marrekC6MoirevanHit), K("% ATK each Moirevan")},
                                                  &S::marrekc6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"marrek",
               true,
               {plain(damageLine(ratioTitle("Moirevan 1-Hit Damage", &S::marrekMoirevan1hitDMG),
                                 {{&S::marrekMoirevan1hitDMG, kAtk},
                                  {[](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; }, kHP}},
                                 Element::hydro, AttackType::normal)
                          .withBonus({&marrekC1Bonus}))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back(
      {.characters = {C::marrek},
       .target = key("Moirevan 2-Hit Damage"),
       .attack = {.base =
                      shares({{{&S::marrekMoirevan2hitDMG, Stat::atk},
                               {[](const S& s) { return s.marrekTalviqueDMGBonus * s.marrekTalviquestack; }, Stat::hp}},
                              setFlats(),
                              {kLirabelFlat}}),
                  .bonus = {[](const S& s, long long) {
                    // With the switch off the bonus is absent rather than 0, unlike in the panel,
                    // where the gated function returns 0.0.
                    return s.marrekc1On ? std::optional(marrekC1MoirevanBonus(s).v) : std::nullopt;
                  }},
                  .element = Element::hydro,
                  .type = AttackType::normal},
       .rows = closedRows({kHp})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// The early function is registered apart from the main one, so that the stat steps can have its
// two values even when another character is selected.
QM_CHARACTER_PARTS(marrek) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::marrek(), 10});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 11);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 8);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 11);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 8);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
