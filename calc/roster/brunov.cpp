/*
 * Supplies a hydro character with two sets of normal attacks: a physical string that follows the
 * normal-attack level, and the hydro Ulvemar hits that follow the skill level. The talent step
 * copies percents from the talent table into CalcState, and the panel, card and analysis blocks
 * hold field pointers and read them from there later. The card and the first analysis block both
 * take the burst's melee hit, on the card with vaporize.
 */
#include "calc/roster/parts.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = brunovtalents;
  sharedHits<brunovtalents>(s, l.na);
  s.brunovChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  // The Marrosk percents follow three different levels: Flash and Burst the normal attack, Slash
  // the skill and Blast the burst, so the name alone does not tell which level to pass.
  s.brunovMarroskFlashDMG = at(row(t, "Marrosk Flash DMG"), l.na);
  s.brunovMarroskBurstDMG = at(row(t, "Marrosk Burst DMG"), l.na);
  s.brunovUlvemarStanceChangeDMG = at(row(t, "Ulvemar Stance Change DMG"), l.e);
  // These hits are dealt as normal attacks but grow with the skill level, so they take l.e; l.na
  // would tie them to the wrong talent.
  s.brunovUlvemar1hitDMG = at(row(t, "Ulvemar 1hitDMG"), l.e);
  s.brunovUlvemar2hitDMG = at(row(t, "Ulvemar 2hitDMG"), l.e);
  s.brunovUlvemar3hitDMG = at(row(t, "Ulvemar 3hitDMG"), l.e);
  s.brunovUlvemar4hitDMG = at(row(t, "Ulvemar 4hitDMG"), l.e);
  s.brunovUlvemar5hitDMG = at(row(t, "Ulvemar 5hitDMG"), l.e);
  s.brunovUlvemar6hitDMG = at(row(t, "Ulvemar 6hitDMG"), l.e);
  s.brunovUlvemarChargedAttackDMG = at(row(t, "Ulvemar ChargedAttackDMG"), l.e);
  s.brunovMarroskSlashDMG = at(row(t, "Marrosk Slash DMG"), l.e);
  s.brunovKarvelionMeleeDMG = at(row(t, "Karvelion Melee DMG"), l.q);
  s.brunovKarvelionRangedDMG = at(row(t, "Karvelion Ranged DMG"), l.q);
  s.brunovMarroskBlastDMG = at(row(t, "Marrosk Blast DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc brunov() {
  return BlockDesc(
      "brunov",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::brunovChargedAimShootDMG, hydro, charged)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys),
                      hitLine("Marrosk Flash Damage", &S::brunovMarroskFlashDMG, hydro, normal).closing("% × 3)"),
                      hitLine("Marrosk Burst Damage", &S::brunovMarroskBurstDMG, hydro, normal))),
       GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    // One entry per strike, in the order of the string. A step that struck twice would have to be
    // listed twice, as callisra's loop does.
    std::vector<HitDesc> loop;
    for (double S::*v : {&S::brunovUlvemar1hitDMG, &S::brunovUlvemar2hitDMG, &S::brunovUlvemar3hitDMG,
                         &S::brunovUlvemar4hitDMG, &S::brunovUlvemar5hitDMG, &S::brunovUlvemar6hitDMG})
      loop.push_back(hit(v));
    // The attack type is given line by line: the numbered hits and the charged attack keep their
    // normal and charged types, while the stance change and the slash count as skill damage.
    b.emplace_back(
        "brunov", std::vector<ItemDesc>{
                      TileDesc({loopLine(partsLabel({K("Ulvemar Normal Attack Damage"), L("/"), K("per loop"), L(":")}),
                                         loop, hydro, normal)},
                               {line("Ulvemar Stance Change Damage", &S::brunovUlvemarStanceChangeDMG, hydro, skill),
                                line("1-Hit Damage", &S::brunovUlvemar1hitDMG, hydro, normal),
                                line("2-Hit Damage", &S::brunovUlvemar2hitDMG, hydro, normal),
                                line("3-Hit Damage", &S::brunovUlvemar3hitDMG, hydro, normal),
                                line("4-Hit Damage", &S::brunovUlvemar4hitDMG, hydro, normal),
                                line("5-Hit Damage", &S::brunovUlvemar5hitDMG, hydro, normal),
                                line("6-Hit Damage", &S::brunovUlvemar6hitDMG, hydro, normal),
                                line("Charged Attack Damage", &S::brunovUlvemarChargedAttackDMG, hydro, charged),
                                line("Marrosk Slash Damage", &S::brunovMarroskSlashDMG, hydro, skill)})});
  }
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "brunov",
      std::vector<ItemDesc>{
          TileDesc({line("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, hydro, burst).amplify(vaporize)}),
          GapDesc(10),
          TileDesc({line("Karvelion Ranged Damage", &S::brunovKarvelionRangedDMG, hydro, burst).amplify(vaporize)}),
          GapDesc(10),
          TileDesc({line("Marrosk Blast Damage", &S::brunovMarroskBlastDMG, hydro, burst).amplify(vaporize)})});
  return b;
}

}  // namespace burstpanel

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  // The field appears twice, for the damage and for the percent printed in the reaction's label,
  // and both must name the same one.
  b.push_back(
      {"brunov",
       true,
       {reaction(hitLine("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, Element::hydro, AttackType::burst),
                 Amplifier::vaporize,
                 numLabel("Karvelion Melee Damage", &S::brunovKarvelionMeleeDMG, NumForm::plain, ":(", "%) "))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // A vaporized hit gains from mastery as well, so this block passes kAmplifyingEm, while the
  // Ulvemar block below passes an empty list.
  b.push_back({.characters = {C::brunov},
               .target = key("Karvelion Melee Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = closedRows({kAmplifyingEm})});
  // The attack is built on the first hit's percent with the flat additions beside it; the other
  // five hits take no part.
  b.push_back({.characters = {C::brunov},
               .height = 300,
               .iconCard = false,
               .target = key("Ulvemar Normal Attack Damage"),
               .attack = {.base = shares({{{&S::brunovUlvemar1hitDMG, Stat::atk}}, setFlats(), {kLirabelFlat}}),
                          .element = Element::hydro,
                          .type = AttackType::normal},
               .rows = closedRows({})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(brunov) {
  // The hooks not set here stay null, which hooksOf() skips, and the empty option lists add
  // nothing in appendSection().
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::brunov(), 14});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 15);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 12);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
