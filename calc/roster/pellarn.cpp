/*
 * Describes a character whose normal, charged and plunging attacks change element with a single
 * flag, pellarnqOn. The talent step fills the hit ratios and the skill ratio, while a separate
 * early step fills the damage bonus that the stat calculation reads. Panel, card and analysis
 * repeat the same element rule, so a change to it has to be made in all three.
 */
#include "calc/roster/parts.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

// The shared step also fills the high plunge ratio, which the card and the panel's tile put first.
void values(CalcState& s, TalentLevels l) {
  sharedHits<pellarntalents>(s, l.na);
  s.pellarnVessantheDMG = at(row(pellarntalents, "Vessanthe DMG"), l.e);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) { s.pellarnMalvorraneDMGBonus = at(row(pellarntalents, "Malvorrane DMG Bonus"), s.eburstlv); }

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc pellarn() {
  // Anemo while pellarnqOn is set, physical otherwise.
  const ElementRule E{anemo, &S::pellarnqOn, phys};
  // The plunge lines are written out one by one because the high plunge heads the tile, where
  // other characters put the combo. Hits three to six land twice each.
  return BlockDesc("pellarn", {TileDesc({hitLine("High Plunge Damage", &S::ratioHPlungeDMG, E, plunge)},
                                        lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), charged2(E),
                                              hitLine("Plunge Damage", &S::ratioPlungeDMG, E, plunge),
                                              hitLine("Low Plunge Damage", &S::ratioLPlungeDMG, E, plunge)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// Vessanthe is anemo whatever the flag says, so it takes a plain element and not the rule used for
// the attacks.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "pellarn",
      std::vector<ItemDesc>{line("Vessanthe DMG", &S::pellarnVessantheDMG, anemo, skill).form(NumForm::two).gap(0)});
  return b;
}

}  // namespace skillpanel

namespace options {

using namespace roster::opts;

// Each row of choices writes the variable that the chip above it prints, so the text follows the
// pick. Drevaunt has no zero among its choices and is tied to pellarnqOn; Tolvinaire has no flag,
// and 0 is its way to be off. The Malvorrane number comes from the early step.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::pellarn,
            {one(toggleChip(
                 {K("Malvorrane: Normal/Charged/Plunging Attack DMG + "), N(&S::pellarnMalvorraneDMGBonus), L("%")},
                 &S::pellarnqOn)),
             gap, one(displayChip({K("Drevaunt: DMG + "), N(&S::pellarntalent1DMGpercent), L("%")}, &S::pellarnqOn)),
             gap, line(choiceChips({K("Drevaunt")}, &S::pellarntalent1DMGpercent, {5, 10, 15, 20, 25})), gap,
             one(displayChip({K("Tolvinaire: Skill DMG + "), N(&S::pellarntalent4DMGpercent), L("%")})), gap,
             line(choiceChips({K("Tolvinaire")}, &S::pellarntalent4DMGpercent, {0, 15, 30, 45})), gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back(
      {"pellarn",
       true,
       {plain(hitLine("High Plunge Damage", &S::ratioHPlungeDMG,
                      ElementRule{Element::anemo, &S::pellarnqOn, Element::physical}, AttackType::plunge)),
        plain(hitLine("Vessanthe DMG", &S::pellarnVessantheDMG, Element::anemo, AttackType::skill, NumForm::two))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // The base is ATK times the ratio and nothing else, so the ratio cancels from the relative gains
  // and need not be given. The empty list leaves the five standard rows: ATK, crit rate, crit
  // damage, damage bonus and RES.
  b.push_back({.characters = {C::pellarn},
               .target = key("High Plunge Damage"),
               .attack = {.base = {kAtkOnly},
                          .element = {Element::anemo, &S::pellarnqOn, Element::physical},
                          .type = AttackType::plunge},
               .rows = closedRows({})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(pellarn) {
  parts.talents = talents::values;
  // This hook receives no talent levels and reads eburstlv from the state, so that field must be
  // set before it runs.
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::pellarn(), 7});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 8);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 8);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
