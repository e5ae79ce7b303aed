/*
 * Fills CalcState with one character's talent ratios and describes the rows, chips and card that
 * show them. Her charged shots are the special case: Constellation 1 raises the crit rate of those
 * lines alone, so it is attached line by line and not added to her stats here. The two amounts
 * ahead of the unnamed namespace have external linkage, so their names must stay unique across the
 * program.
 */
#include "calc/roster/parts.h"

#include "calc/roster/tamsel.h"

namespace qm {

// Constellation 6: the additional Ambrisol Arrow, in percent of ATK.
Num tamselC6ArrowHit(const CalcState&) { return 150; }

// Constellation 1: the crit rate of her charged shots, in percent.
Num tamselC1ChargedCritRate(const CalcState&) { return 15; }

namespace {
namespace talents {

using namespace roster::talent;

// The charged shot, Tannavel and Ambrisol Arrow rows are read at l.na, the normal-attack level,
// even though they have fields of their own next to the skill and burst rows. Only the mine uses
// l.e, and the two shaft rows use l.q.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tamseltalents;
  sharedHits<tamseltalents>(s, l.na);
  s.tamselChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tamselTannavelDMG = at(row(t, "Tannavel DMG"), l.na);
  s.tamselAmbrisolArrowDMG = at(row(t, "Ambrisol Arrow DMG"), l.na);
  s.tamselMorrelquinMineDMG = at(row(t, "Morrelquin Mine DMG"), l.e);
  s.tamselKestrovarShaftDMG = at(row(t, "Kestrovar Shaft DMG"), l.q);
  s.tamselSecondaryKestrovarShaftDMG = at(row(t, "Secondary Kestrovar Shaft DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// Gives percent points, 15 with tamselc1On and 0 without. It is passed as a function, so the
// switch is looked up when a line is worked out, not when the line is built.
double tamselCritRate(const S& s) { return s.tamselc1On ? tamselC1ChargedCritRate(s).v : 0.0; }

BlockDesc tamsel() {
  // Wraps a finished line so that it carries the extra crit rate. The lambda returns its result by
  // value, so nothing refers back to the parameter. The four charged Dendro lines below go through
  // it; the normal, aim and plunge rows don't, and a new charged Dendro line has to be wrapped by
  // hand.
  auto dendroShot = [](LineDesc l) { return l.critRate(tamselCritRate); };
  return BlockDesc(
      "tamsel",
      {TileDesc({dendroShot(hitLine("Charged Aim Shoot Damage", &S::tamselChargedAimShootDMG, dendro, charged))},
                lines(hitRows({{1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       GapDesc(10), dendroShot(hitLine("Tannavel DMG", &S::tamselTannavelDMG, dendro, charged)),
       dendroShot(hitLine("Ambrisol Arrow DMG", &S::tamselAmbrisolArrowDMG, dendro, charged).closing("%) ×4")),
       dendroShot(damageLine(ratioTitle("Ambrisol Arrow DMG", tamselC6ArrowHit, NumForm::whole),
                             {{tamselC6ArrowHit, TermType::allatk}}, dendro, charged))
           .when(&S::tamselc6On)
           .gap(0)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tamsel",
                 std::vector<ItemDesc>{line("Morrelquin Mine DMG", &S::tamselMorrelquinMineDMG, dendro, skill).gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

// The factor of 6 stands only in the label's closing text. The damage term is the bare ratio, so
// it describes one shaft, not the sum of six.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("tamsel",
                 std::vector<ItemDesc>{
                     damageLine(ratio("Kestrovar Shaft DMG", &S::tamselKestrovarShaftDMG, "% * 6)"),
                                {{&S::tamselKestrovarShaftDMG, atk}}, dendro, burst),
                     damageLine(ratio("Secondary Kestrovar Shaft DMG", &S::tamselSecondaryKestrovarShaftDMG, "% * 6)"),
                                {{&S::tamselSecondaryKestrovarShaftDMG, atk}}, dendro, burst)
                         .gap(0)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::tamsel, {one(toggleChip({K("Perrivant:EM +"), N(&tamselPerrivantEm)}, &S::tamseltalent1On)), gap,
                  one(displayChip({K("Ambreveld: Charged Attack and Elemental Burst DMG Bonus increase based on "),
                                   N(tamselAmbreveldPerEm), K("% EM Ambreveld")}))}));
  return e;
}

// Constellation 4 has two switches, tamselc4On1 and tamselc4On2, because its two parts have
// different triggers and can be set independently. Both texts take their 60 from tamselC4Em, so
// one edit changes both. The arrow's 150 likewise comes from the function behind the row that
// tamselc6On reveals.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::tamsel,
      {one(toggleChip({K("Constellation1: Tamsel's Charged Attack Crit Rate + "), N(&tamselC1ChargedCritRate), L("%")},
                      &S::tamselc1On)),
       gap,
       one(toggleChip({K("Constellation2: When there are Enemies in Osterwin Field +"), N(&tamselC2DendroBonus),
                       K("% Dendro DMG Bonus for 6s")},
                      &S::tamselc2On)),
       gap,
       one(toggleChip({K("Constellation4-1: When Ralvenn's Kestrovar Shaft unleashed, all members EM + "),
                       N(&tamselC4Em), K(" for 8s")},
                      &S::tamselc4On1)),
       gap,
       one(toggleChip(
           {K("Constellation4-2: When Kestrovar Shaft triggers Burning,Bloom,Aggravate or spread reaction, EM + "),
            N(&tamselC4Em), K(" and refresh buff duration")},
           &S::tamselc4On2)),
       gap,
       one(toggleChip({K("Constellation6: Tannavel charing time - 0.9s & produce additional Ambrisol Arrow with "),
                       N(tamselC6ArrowHit), K("% ATK Ambrisol Arrow DMG")},
                      &S::tamselc6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// The card's one line repeats the panel's Ambrisol Arrow line, closing text included. Its
// crit-rate lambda does the same as na::tamselCritRate and has to follow any change made there.
std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"tamsel",
               false,
               {plain(hitLine("Ambrisol Arrow DMG", &S::tamselAmbrisolArrowDMG, Element::dendro, AttackType::charged)
                          .closing("%) ×4")
                          .critRate([](const S& s) { return s.tamselc1On ? tamselC1ChargedCritRate(s).v : 0.0; }))}});
  return b;
}

}  // namespace card

}  // namespace

// Talent chips go after the gap and constellation chips before it, so the two option lists use
// different kinds of place. No final-stat step, early talent step or analysis is set for her.
QM_CHARACTER_PARTS(tamsel) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::tamsel(), 16});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 17);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 14);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 16);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 13);
  parts.card = card::blocks();
}

}  // namespace qm
