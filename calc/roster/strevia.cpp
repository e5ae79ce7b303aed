/*
 * Supplies one character's share of the damage calculator: a step that copies her talent ratios
 * into CalcState, and descriptions of the panel rows, option chips, card and analysis block that
 * read them back. The descriptions hold pointers to members and functions instead of numbers, so
 * they can be built without a state, and the figures come in when a row is worked out from one.
 * The registration at the end stores the talent step as a function but calls the builders on the
 * spot. The helpers sit in an unnamed namespace, which lets other characters' files use the same
 * names, such as values and blocks.
 */
#include "calc/roster/parts.h"

#include "calc/roster/strevia.h"

namespace qm {

namespace {

// Constellation 1: the AoE Electro hit, in percent of ATK.
Num streviaC1Hit(const CalcState&) { return 50; }

namespace talents {

using namespace roster::talent;

// Rows are looked up by their text, so each string has to match its entry in the talent table. The
// three levels are separate: l.na serves the shared hits, l.e the skill rows and l.q the burst
// rows. A row read with the wrong one would still give a plausible ratio, so check the level when
// adding a row.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = streviatalents;
  sharedHits<streviatalents>(s, l.na);
  s.streviaTauvrinDMG = at(row(t, "Tauvrin DMG"), l.e);
  s.streviaOrriskalSlashingDMG = at(row(t, "Orriskal Slashing DMG"), l.e);
  s.streviaVoskardeDMG = at(row(t, "Voskarde DMG"), l.e);
  s.streviaVendrassilFirstAttackDMG = at(row(t, "Vendrassil First Attack DMG"), l.q);
  s.streviaVendrassilConsecutiveSlashDMG = at(row(t, "Vendrassil Consecutive Slash DMG"), l.q);
  s.streviaVendrassilLastAttackDMG = at(row(t, "Vendrassil Last Attack DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// One ElementRule goes to the charged, normal and plunge rows, so they turn from physical to
// Electro together when streviatalent1On is set. The five ones give each of the five normal hits a
// single strike.
BlockDesc strevia() {
  const ElementRule S_{electro, &S::streviatalent1On, phys};
  return BlockDesc("strevia",
                   {TileDesc({charged2(S_)}, lines(hitRows({{1, 1, 1, 1, 1}, {}, S_}), plungeRows(S_))), GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("strevia",
                 std::vector<ItemDesc>{line("Tauvrin DMG", &S::streviaTauvrinDMG, electro, skill),
                                       line("Orriskal Slashing DMG", &S::streviaOrriskalSlashingDMG, electro, skill),
                                       line("Voskarde DMG", &S::streviaVoskardeDMG, electro, skill),
                                       damageLine(ratioTitle("AoE Electro DMG", streviaC1Hit, NumForm::whole),
                                                  {{streviaC1Hit, atk}}, electro, skill)
                                           .when(&S::streviac1On)
                                           .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

// strevia's whole burst: first attack, eight slashes, last attack; the flat
// reaction addition reaches hits 1, 4, 7 and 10.
std::vector<HitDesc> streviaBurstHits() {
  std::vector<HitDesc> hits{hit(&S::streviaVendrassilFirstAttackDMG)};
  // The loop counts slashes, but the whole burst also counts the first attack, so slash i is hit i
  // + 1. Slashes 3 and 6 leave no remainder and pass false, which marks hits 4 and 7 for the flat
  // addition; slash 4 leaves 1, passes true and goes without it.
  for (int i = 1; i <= 8; ++i) hits.push_back(hit(&S::streviaVendrassilConsecutiveSlashDMG, i % 3 != 0));
  hits.push_back(hit(&S::streviaVendrassilLastAttackDMG));
  return hits;
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "strevia",
      std::vector<ItemDesc>{
          TileDesc({loopLine(keyLabel("Vendrassil whole DMG", ":"), streviaBurstHits(), electro, burst)},
                   {line("Vendrassil First Attack DMG", &S::streviaVendrassilFirstAttackDMG, electro, burst),
                    line("Vendrassil Consecutive Slash DMG", &S::streviaVendrassilConsecutiveSlashDMG, electro, burst),
                    line("Vendrassil Last Attack DMG", &S::streviaVendrassilLastAttackDMG, electro, burst)},
                   true),
          GapDesc(10)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::strevia, {one(toggleChip({K("Ilvadrenn: Electro Infusion")}, &S::streviatalent1On)), gap,
                                    one(toggleChip({K("Merrovance"), L(": "), K("Crit Rate"), L(" +"),
                                                    N(&streviaMerrovanceCritRate), L("% & "), K("Energy Recharge"),
                                                    L(" +"), N(&streviaMerrovanceEnergyRecharge), L("%")},
                                                   &S::streviatalent4On)),
                                    gap}));
  return e;
}

// The stack choice is kept apart from the streviac6On switch, and the chip's text follows the
// stacks alone: 2 stacks read as 6 * 2 = 12 percent, 3 as 18. The first chip takes its 50 from the
// function that the skill row uses, so text and damage change together.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::strevia,
      {one(toggleChip({K("Constellation1: Orriskal cause "), N(streviaC1Hit, kWhole), K("% ATK AoE Electro DMG")},
                      &S::streviac1On)),
       gap,
       one(toggleChip({K("Constellation"), L("4: "), K("ATK"), L(" +"), N(&streviaC4AtkPercent), L("%")},
                      &S::streviac4On)),
       gap,
       one(toggleChip(
           {K("Constellation"), L("6: "), K("Electro Damage"), L(" +"), N(&streviaC6ElectroBonus, kWhole), L("%")},
           &S::streviac6On)),
       gap, line(choiceChips({K("Constellation"), L(" 6 "), K("stacks:")}, &S::streviac6stack, {1, 2, 3})), gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    std::vector<HitDesc> slashes{hit(&S::streviaVendrassilFirstAttackDMG)};
    // The same pattern as in streviaBurstHits, written out: the two false entries are slashes 3
    // and 6. A change to one list has to be made in the other too, or the card and the burst panel
    // disagree.
    for (bool on : {true, true, false, true, true, false, true, true})
      slashes.push_back(hit(&S::streviaVendrassilConsecutiveSlashDMG, on));
    slashes.push_back(hit(&S::streviaVendrassilLastAttackDMG));
    b.push_back(
        {"strevia",
         true,
         {plain(hitLine("Orriskal Slashing DMG", &S::streviaOrriskalSlashingDMG, Element::electro, AttackType::skill)),
          plain(loopLine(keyLabel("Vendrassil whole DMG", ":"), std::move(slashes), Element::electro,
                         AttackType::burst))}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// The analysis weighs the last attack alone, as a single burst hit, and not the ten-hit loop that
// the card shows.
std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::strevia},
               .width = 560,
               .target = key("Vendrassil Last Attack DMG"),
               .attack = {.terms = {{&S::streviaVendrassilLastAttackDMG, TermType::allatk}},
                          .element = Element::electro,
                          .type = AttackType::burst},
               .rows = formulaRows({kFormulaEm})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(strevia) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::strevia(), 20});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 21);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 16);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 20);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 17);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
