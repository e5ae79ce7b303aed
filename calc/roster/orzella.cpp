/*
 * Describes a character whose damage comes partly from the talent table and partly from fixed
 * extra hits unlocked by options. The table values go into CalcState by talent level; the fixed
 * percentages are small functions that feed the damage terms and the option texts alike. The
 * option chips set flags in the state, and those flags decide which extra lines appear and whether
 * the summoning ratio is raised.
 */
#include "calc/roster/parts.h"

namespace qm {

namespace {

// The extra hits her options add, in percent of ATK (Vantorrel's of the
// charged aimed shot's ratio).
Num orzellaVantorrelShare(const CalcState&) { return 152.7; }
// Each amount is a function of the state, although it ignores its argument, because titles, damage
// terms and option texts all accept that form. One edit here therefore changes the text and the
// damage together. At 2000 ATK, 80 percent makes a base of 1600.
Num orzellaSkaldrineHit(const CalcState&) { return 80; }
Num orzellaC1Hit(const CalcState&) { return 22; }
// Unlike its neighbours this has no line of its own: it is added to the talent ratio of the
// summoning hit.
Num orzellaC2SummoningExtra(const CalcState&) { return 200; }
Num orzellaC4Hit(const CalcState&) { return 222; }
Num orzellaC6Hit(const CalcState&) { return 30; }

namespace talents {

using namespace roster::talent;

// The keys contain a typographic apostrophe, written as an escape, and must match the table's text
// exactly; a plain apostrophe would not be found and the build would stop.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = orzellatalents;
  sharedHits<orzellatalents>(s, l.na);
  // Read at the Normal Attack level. The Vantorrel line in the skill panel is derived from this
  // field, so that line follows the Normal Attack level too, not the skill level.
  s.orzellaChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.orzellaNyxetsATKDMG = at(row(t, "Nyxet\u2019s ATK DMG"), l.e);
  s.orzellaNyxetsSummoningDMG = at(row(t, "Nyxet\u2019s Summoning DMG"), l.e);
  s.orzellaBrakmorrowDMG = at(row(t, "Brakmorrow DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc orzella() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  // The joint attack stands outside the tile, after a gap, and shows only while orzellac1On is
  // set. It counts as a physical normal attack, whereas the charged aimed shot is electro.
  return BlockDesc("orzella", {TileDesc({hitCombo(h)}, lines(hitRows(h), aimShot(), plungeRows(phys),
                                                             hitLine("Charged Aim Shoot Damage",
                                                                     &S::orzellaChargedAimShootDMG, electro, charged))),
                               GapDesc(10),
                               damageLine(ratioTitle("Nightwing eyes Joint attack DMG", orzellaC1Hit, NumForm::whole),
                                          {{orzellaC1Hit, TermType::allatk}}, phys, normal)
                                   .when(&S::orzellac1On)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Vantorrel is a share of another ratio, not of ATK directly: with a charged shot ratio of 200,
  // it hits for 200 * 152.7 / 100 = 305.4 percent of ATK. The last three lines depend on their own
  // flags; the first two are shown without a condition.
  b.emplace_back(
      "orzella",
      std::vector<ItemDesc>{
          line("Nyxet’s ATK DMG", &S::orzellaNyxetsATKDMG, electro, skill),
          damageLine(ratio("Nyxet’s Summoning DMG", &S::orzellaNyxetsSummoningDMG),
                     {{[](const S& s) {
                         // The second constellation adds percentage points and does not multiply:
                         // a ratio of 100 becomes 300. The label reads the plain talent ratio, so
                         // the extra shows in the damage and not in the title.
                         return s.orzellac2On ? s.orzellaNyxetsSummoningDMG + orzellaC2SummoningExtra(s).v
                                              : s.orzellaNyxetsSummoningDMG;
                       },
                       atk}},
                     electro, skill),
          damageLine(partsLabel({K("Vantorrel DMG"), L(":("), N(orzellaVantorrelShare), L("%"),
                                 K("Charged Aim Shoot Damage"), L(")")}),
                     {{[](const S& s) { return s.orzellaChargedAimShootDMG * orzellaVantorrelShare(s).v / 100; }, atk}},
                     electro, skill)
              .when(&S::orzellatalent1On),
          damageLine(ratioTitle("Skaldrine DMG", orzellaSkaldrineHit, NumForm::whole), {{orzellaSkaldrineHit, atk}},
                     electro, skill)
              .when(&S::orzellatalent4On),
          damageLine(ratioTitle("Nyxet’s Joint attack DMG", orzellaC6Hit, NumForm::whole), {{orzellaC6Hit, atk}},
                     electro, skill)
              .when(&S::orzellac6On)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The fourth constellation's hit is a separate burst line with its own fixed ratio, so the burst
  // level does not change it.
  b.emplace_back("orzella", std::vector<ItemDesc>{line("Brakmorrow DMG", &S::orzellaBrakmorrowDMG, electro, burst),
                                                  damageLine(ratioTitle("Additional DMG", orzellaC4Hit, NumForm::whole),
                                                             {{orzellaC4Hit, atk}}, electro, burst)
                                                      .when(&S::orzellac4On)});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// These flags are the ones the Vantorrel and Skaldrine lines of the skill panel test, so each chip
// makes its line appear or vanish.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::orzella, {one(toggleChip({K("Vantorrel: Hits Nyxet with charged Aim Shoot cause "),
                                                    N(orzellaVantorrelShare), K("% of the arrow DMG")},
                                                   &S::orzellatalent1On)),
                                    gap,
                                    one(toggleChip({K("Skaldrine: Electro-related Elemental Reaction cause "),
                                                    N(orzellaSkaldrineHit), K("% ATK DMG")},
                                                   &S::orzellatalent4On)),
                                    gap}));
  return e;
}

// The flags act in different places: the first adds a line to the normal attacks, the second
// raises the summoning ratio, the fourth adds a burst line and the sixth a skill line. Only the
// second changes an existing line.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::orzella,
      {one(toggleChip(
           {K("Constellation1: Nightwing eyes joint attack with "), N(orzellaC1Hit), K("% ATK joint attack")},
           &S::orzellac1On)),
       gap,
       one(toggleChip({K("Constellation2: Additional Nyxet’s Summoning DMG with "), N(orzellaC2SummoningExtra),
                       K("% ATK summoning DMG")},
                      &S::orzellac2On)),
       gap,
       one(toggleChip({K("Constellation4: Additional Ebrovanne DMG with "), N(orzellaC4Hit), K("% ATK Ebrovanne DMG")},
                      &S::orzellac4On)),
       gap,
       one(toggleChip(
           {K("Constellation6: Nyxet’s Joint attack with "), N(orzellaC6Hit), K("% ATK Nyxet’s joint attack")},
           &S::orzellac6On)),
       gap}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// The card lists just the Nyxet attack, which no option here alters.
std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"orzella",
               false,
               {plain(hitLine("Nyxet’s ATK DMG", &S::orzellaNyxetsATKDMG, Element::electro, AttackType::skill))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // The hit is given as a damage term, to go with rows that run through the damage formula.
  // formulaRows puts its five standard rows first and appends the EM row, making six. The named
  // fields must stay in the order the struct declares them, or this does not compile.
  b.push_back({.characters = {C::orzella},
               .width = 560,
               .target = key("Nyxet\u2019s ATK DMG"),
               .attack = {.terms = {{&S::orzellaNyxetsATKDMG, TermType::allatk}},
                          .element = Element::electro,
                          .type = AttackType::skill},
               .rows = formulaRows({kFormulaEm})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// Only talents::values is stored to be called later; every panel, option, card and analysis block
// is built once in this function. Whatever varies with the state must therefore sit in a field
// pointer, a function or a flag inside the block.
QM_CHARACTER_PARTS(orzella) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::orzella(), 21});
  placeAll(parts.skill, place::kSkillLower, skillpanel::blocks(), 22);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 17);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 21);
  placeAll(parts.constellationOptions, place::kConstellationsAfterGap, options::constellations(), 18);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
