/*
 * Supplies the rows, option chips and result card of a character whose burst replaces his normal
 * attacks. The switch vorhunqOn runs through all of it: the talents step stores either the plain
 * or the burst ratios in the same fields, and the normal attack block, the skill panel and the
 * card each show the lines that fit. Since those fields hold one form at a time, the talents step
 * has to run again after the switch changes, before the lines are evaluated. Two talent switches
 * add the EM shares, the skill bonus and the bolts.
 */
#include "calc/roster/parts.h"

#include "calc/roster/vorhun.h"

namespace qm {

// Pyrrhalis: the DMG bonus of the burst's skill hits, in percent. Kelmirath:
// the shares of EM the burst's normal attacks and the bolts add.
Num vorhunPyrrhalisBonus(const CalcState&) { return 35; }
// In percent of EM: with 200 EM a normal hit gains 300 and a bolt gains 500.
Num vorhunKelmirathNormalEm(const CalcState&) { return 150; }
Num vorhunKelmirathBoltEm(const CalcState&) { return 250; }

namespace {
namespace talents {

using namespace roster::talent;

// While the burst is on, hits 1 to 4 and the charged attack take their burst
// forms at the burst level; the fifth hit exists only in that form.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = vorhuntalents;
  // Both branches write the same five fields, so nothing of the other form is left behind when the
  // switch changes.
  if (s.vorhunqOn) {
    s.ratio1hitDMG = at(row(t, "Garmossa 1hitDMG"), l.q);
    s.ratio2hitDMG = at(row(t, "Garmossa 2hitDMG"), l.q);
    s.ratio3hitDMG = at(row(t, "Garmossa 3hitDMG"), l.q);
    s.ratio4hitDMG = at(row(t, "Garmossa 4hitDMG"), l.q);
    s.ratioChargedAttackDMG = at(row(t, "Garmossa ChargedAttackDMG"), l.q);
  } else {
    s.ratio1hitDMG = at(row(t, "1hitDMG"), l.na);
    s.ratio2hitDMG = at(row(t, "2hitDMG"), l.na);
    s.ratio3hitDMG = at(row(t, "3hitDMG"), l.na);
    s.ratio4hitDMG = at(row(t, "4hitDMG"), l.na);
    s.ratioChargedAttackDMG = at(row(t, "ChargedAttackDMG"), l.na);
  }
  // Stored with the burst off as well. That is harmless to the plain combo, whose hit counts stop
  // at the fourth hit.
  s.ratio5hitDMG = at(row(t, "Garmossa 5hitDMG"), l.q);
  // Plunges keep the normal attack level even during the burst.
  s.ratioPlungeDMG = at(row(t, "PlungeDMG"), l.na);
  s.ratioLPlungeDMG = at(row(t, "LPlungeDMG"), l.na);
  s.ratioHPlungeDMG = at(row(t, "HPlungeDMG"), l.na);
  s.vorhunVandrosselDMG = at(row(t, "Vandrossel DMG"), l.e);
  s.vorhunDreskalonDMG = at(row(t, "Dreskalon DMG"), l.e);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// vorhun's hits add a share of EM during the burst with the fourth talent.
double vorhunEMShare(const S& s) { return s.vorhunqOn && s.vorhuntalent4On ? vorhunKelmirathNormalEm(s).v : 0.0; }

// Both forms are described side by side and the conditions Q and !Q pick one, so the block itself
// never has to be rebuilt when the burst is switched.
BlockDesc vorhun() {
  // The burst swaps the string: five hits with the fourth twice, electro, the
  // reaction addition on hits 1 and the first 4 only; otherwise four physical
  // hits with the third twice and no reaction addition.
  const StateCond Q = &S::vorhunqOn;
  const ElementRule E{electro, Q, phys};
  const std::vector<TermDesc> em{{vorhunEMShare, TermType::allEM}};
  // The counts give six hits, 1 + 1 + 1 + 2 + 1, and the list of six flags passed to hitCombo
  // below has one entry for each. A true entry leaves the reaction addition out, so changing a
  // count means changing that list too.
  const HitString burst{{1, 1, 1, 2, 1}, em, E};
  // Carries the EM term like the burst string, but vorhunEMShare is 0 outside the burst and these
  // rows show only then, so they get no EM.
  const HitString plain{{1, 1, 2, 1}, em, E};
  const HitString plainCombo{{1, 1, 2, 1}, {}, E};
  std::vector<LineDesc> tail = plungeRows(E);
  // Needs plungeRows to return at least one row.
  tail[0].prefix("Physical");
  return BlockDesc(
      "vorhun",
      {TileDesc({hitCombo(burst, false, {false, true, true, false, true, true}).when(Q),
                 hitCombo(plainCombo, true).when(!Q)},
                lines(allWhen(hitRows(burst), Q), allWhen(hitRows(plain), !Q), charged2(E).prefix("Physical"), tail)),
       GapDesc(10)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// The first two lines have opposite conditions, so one of them shows at a time: Vandrossel outside
// the burst, Dreskalon during it. The bolts depend on the first talent alone and show in both
// states.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "vorhun", std::vector<ItemDesc>{
                    line("Veiled Rite: Vandrossel DMG", &S::vorhunVandrosselDMG, electro, skill)
                        .when(!StateCond(&S::vorhunqOn))
                        .gap(0),
                    line("Dreskalon DMG", &S::vorhunDreskalonDMG, electro, skill)
                        .withBonus({[](const S& s) { return s.vorhuntalent1On ? vorhunPyrrhalisBonus(s).v : 0.0; }})
                        .when(&S::vorhunqOn)
                        .gap(0),
                    GapDesc(10, &S::vorhuntalent1On),
                    damageLine(fixedTitle("Skellivar Bolt DMG", ":(100%)"), {{100.0, atk}}, electro, skill)
                        .withTerm({[](const S& s) { return s.vorhuntalent4On ? vorhunKelmirathBoltEm(s).v : 0.0; }, em})
                        .when(&S::vorhuntalent1On)
                        .gap(0),
                    GapDesc(10)});
  return b;
}

}  // namespace skillpanel

namespace options {

using namespace roster::opts;

// The burst chip comes first and is the one that swaps ratios, element and lines. The amounts in
// the other texts come straight from their functions, so they show even while the talents are off,
// when the rows themselves add 0.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::vorhun, {one(toggleChip({K("Hallowed Rite: Garmossa")}, &S::vorhunqOn)), gap,
                        one(toggleChip({K("Pyrrhalis: Veiled Rite: Vandrossel DMG +"), N(&vorhunPyrrhalisBonus),
                                        K("% & fire Skellivar Bolts")},
                                       &S::vorhuntalent1On)),
                        gap,
                        one(toggleChip({K("Kelmirath: Normal Attack DMG + "), N(&vorhunKelmirathNormalEm),
                                        K("%EM & Skellivar Bolts DMG + "), N(&vorhunKelmirathBoltEm), K("%EM")},
                                       &S::vorhuntalent4On)),
                        gap}));
  return e;
}

// The amount in the text follows the stack choice and not the chip: three stacks read 30% whether
// or not vorhunc2On is set.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::vorhun,
      {one(toggleChip(
           {K("Constellation"), L("2:"), K("Electro Damage"), L(" + "), N(&vorhunC2ElectroBonus, kWhole), L("%")},
           &S::vorhunc2On)),
       gap, line(choiceChips({K("Constellation"), L(" 2 "), K("stacks:")}, &S::vorhunc2stack, {1, 2, 3, 4, 5}))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // Tests the fourth talent but not the burst, because the line that uses these hits is itself
    // shown only while the burst is on. A true ignore drops the reaction addition from that hit.
    auto electroHit = [](StateNum r, bool ignore) {
      return HitDesc{
          {{r, kAtk}, {[](const S& s) { return s.vorhuntalent4On ? vorhunKelmirathNormalEm(s).v : 0.0; }, kEM}},
          {},
          ignore,
          1.0};
    };
    // The hits are written out one by one, so a double hit appears twice. Their order and ignore
    // flags repeat the combo in na::vorhun: the addition falls on hit 1 and the first of the two
    // fourth hits. The physical loop ignores it throughout and runs 1, 2, 3, 3, 4. Both loops read
    // the same ratio fields, which hold whichever form the talents step stored.
    b.push_back({"vorhun",
                 false,
                 {plain(loopLine(comboTitle(),
                                 {electroHit(&S::ratio1hitDMG, false), electroHit(&S::ratio2hitDMG, true),
                                  electroHit(&S::ratio3hitDMG, true), electroHit(&S::ratio4hitDMG, false),
                                  electroHit(&S::ratio4hitDMG, true), electroHit(&S::ratio5hitDMG, true)},
                                 Element::electro, AttackType::normal)
                            .when(&S::vorhunqOn)),
                  plain(loopLine(comboTitle(),
                                 {hit(&S::ratio1hitDMG, true), hit(&S::ratio2hitDMG, true), hit(&S::ratio3hitDMG, true),
                                  hit(&S::ratio3hitDMG, true), hit(&S::ratio4hitDMG, true)},
                                 Element::physical, AttackType::normal)
                            .when(!StateCond(&S::vorhunqOn)))}});
  }
  return b;
}

}  // namespace card

}  // namespace

// No burst panel is placed, since the burst's numbers come out in the normal attack block and the
// skill panel.
QM_CHARACTER_PARTS(vorhun) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::vorhun(), 18});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 19);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 18);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 15);
  parts.card = card::blocks();
}

}  // namespace qm
