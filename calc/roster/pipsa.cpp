/*
 * Describes a character with physical normal attacks and pyro skill and burst hits that can be
 * amplified by vaporize. Talent percentages go into CalcState and the panels point at them there.
 * Option chips set flags, one of which also reveals an extra pyro line among the normal attacks.
 * Card and analysis both centre on the main burst hit.
 */
#include "calc/roster/parts.h"

#include "calc/roster/pipsa.h"

namespace qm {

namespace {

// Constellation 2: the AoE Pyro hit of the last normal attack, in percent of ATK.
Num pipsaC2Hit(const CalcState&) { return 75; }

namespace talents {

using namespace roster::talent;

// Pondro follows the skill level; the three swings and the main Furnivane hit follow the burst
// level. All are stored in percent and read at a level clamped to 1..15.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = pipsatalents;
  sharedHits<pipsatalents>(s, l.na);
  s.pipsaPondroAttackDMG = at(row(t, "Pondro Attack DMG"), l.e);
  s.pipsaFurnivane1hitSwingDMG = at(row(t, "Furnivane 1hit Swing DMG"), l.q);
  s.pipsaFurnivane2hitSwingDMG = at(row(t, "Furnivane 2hit Swing DMG"), l.q);
  s.pipsaFurnivane3hitSwingDMG = at(row(t, "Furnivane 3hit Swing DMG"), l.q);
  s.pipsaFurnivaneDMG = at(row(t, "Furnivane DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc pipsa() {
  // The third hit lands twice and the fourth four times, so the combo counts 1+1+2+4+1 = 9 hits.
  const HitString h{{1, 1, 2, 4, 1}, {}, phys};
  // Tallowin comes from the last normal attack but is typed as other, not normal, and is pyro, not
  // physical. It is the one line here with a vaporize version, since the rest of the tile is
  // physical. It shows only while pipsac2On is set.
  return BlockDesc("pipsa",
                   {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys),
                                                  damageLine(ratioTitle("Tallowin Damage", pipsaC2Hit, NumForm::whole),
                                                             {{pipsaC2Hit, TermType::allatk}}, pyro, other)
                                                      .when(&S::pipsac2On)
                                                      .amplify(Amplifier::vaporize)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "pipsa", std::vector<ItemDesc>{
                   TileDesc({line("Pondro Attack Damage", &S::pipsaPondroAttackDMG, pyro, skill).amplify(vaporize)})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The tile takes two lists: the main hit goes in the first and the three swings in the second.
  // Each line asks for vaporize itself, so a new pyro line needs its own amplify call.
  b.emplace_back(
      "pipsa",
      std::vector<ItemDesc>{TileDesc(
          {line("Furnivane Damage", &S::pipsaFurnivaneDMG, pyro, burst).amplify(vaporize)},
          {line("Furnivane 1hit Swing Damage", &S::pipsaFurnivane1hitSwingDMG, pyro, burst).amplify(vaporize),
           line("Furnivane 2hit Swing Damage", &S::pipsaFurnivane2hitSwingDMG, pyro, burst).amplify(vaporize),
           line("Furnivane 3hit Swing Damage", &S::pipsaFurnivane3hitSwingDMG, pyro, burst).amplify(vaporize)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// The percentage is taken from a function, not typed into the text, so the wording cannot drift
// from that amount.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::pipsa,
      {one(toggleChip({K("Scovinne:Picking up a fire pepper ATK + "), N(&pipsaScovinneAtkPercent), K("% for 10s")},
                      &S::pipsatalent4On))}));
  return e;
}

// Of these three flags only pipsac2On controls a line in the panels here, the Tallowin one. Its 75
// percent comes from the same function that gives the line its damage, so text and hit agree.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::pipsa, {one(toggleChip({K("Constellation1: Enemies hit by Pondro Attack Pyro RES - "),
                                                  N(&pipsaC1PyroResShred), K("% for 6s")},
                                                 &S::pipsac1On)),
                                  gap,
                                  one(toggleChip({K("Constellation2: Last Normal Attack applies "),
                                                  N(pipsaC2Hit, kWhole), K("% ATK AoE Pyro DMG")},
                                                 &S::pipsac2On)),
                                  gap,
                                  one(toggleChip({K("Constellation6:For the duration of Furnivane all member + "),
                                                  N(&pipsaC6PyroBonus), K("% Pyro DMG Bonus")},
                                                 &S::pipsac6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  // The reaction helper amplifies the plain burst line and keeps the label as the head of its
  // title. The label closes with a bracket and a space so that the reaction's name can follow
  // directly.
  b.push_back({"pipsa",
               true,
               {reaction(hitLine("Furnivane Damage", &S::pipsaFurnivaneDMG, Element::pyro, AttackType::burst),
                         Amplifier::vaporize,
                         numLabel("Furnivane Damage", &S::pipsaFurnivaneDMG, NumForm::plain, ":(", "%) "))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // closedRows appends the extra rows after its five standard ones, so this block has seven,
  // ending with EM and ER. The EM row is the amplifying kind, to suit a hit that vaporizes. The
  // base is ATK alone, so the talent ratio cancels out.
  b.push_back({.characters = {C::pipsa},
               .target = key("Furnivane Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::pyro, .type = AttackType::burst},
               .rows = closedRows({kAmplifyingEm, kEr})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// talents::values is kept as a pointer and must run before any panel is evaluated, because the
// panels read the fields it fills. The builders run at once and return descriptions only.
QM_CHARACTER_PARTS(pipsa) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::pipsa(), 11});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 12);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 9);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 12);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 9);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
