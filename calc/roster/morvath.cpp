/*
 * Turns one character's talent levels into percentages and describes how they appear as damage
 * lines, options and a card. The talent step writes the percentages into CalcState; the panels
 * hold pointers to those same fields, so they carry no numbers of their own. The shield amount is
 * the exception: it depends on finished stats and is worked out in a separate later step, which
 * the skill panel then displays.
 */
#include "calc/roster/parts.h"

#include "calc/roster/morvath.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

// The lookup clamps each level to 1..15 and reads column level - 1, so level 0 gives the first
// column and level 16 the fifteenth. A key that is not in the table stops the build.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = morvathtalents;
  sharedHits<morvathtalents>(s, l.na);
  s.morvathKervalithPressDMG = at(row(t, "Kervalith Press DMG"), l.e);
  s.morvathKervalithHoldDMG = at(row(t, "Kervalith Hold DMG"), l.e);
  s.morvathResonanceDMG = at(row(t, "Resonance DMG"), l.e);
  s.morvathShieldBaseAbsorption = at(row(t, "Shield Base Absorption"), l.e);
  s.morvathAdditionalShieldAbsorption = at(row(t, "Additional Shield Absorption"), l.e);
  s.morvathVorgannisDMG = at(row(t, "Vorgannis DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc morvath() {
  // Every hit adds a share of max HP, not shown in the titles.
  const std::vector<TermDesc> hp{{&S::morvathHPratio, TermType::allHP}};
  // The numbers say how often each hit of the string lands: the fifth lands four times, so the
  // combo counts 1+1+1+1+4+1 = 9 hits.
  const HitString h{{1, 1, 1, 1, 4, 1}, hp, phys};
  // The charged line is not built from the hit string, so it needs the HP term attached by hand;
  // without it only the string and the plunges would scale with HP.
  return BlockDesc(
      "morvath",
      {TileDesc(
          {hitCombo(h)},
          lines(hitRows(h), hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, phys, charged).withTerm(hp[0]),
                plungeRows(phys, hp)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// These lines take their HP share from morvatheHPratio, while normal attacks use morvathHPratio
// and the burst morvathqHPratio. Keep the three apart when editing.
std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "morvath",
      std::vector<ItemDesc>{
          line("Kervalith Press DMG", &S::morvathKervalithPressDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
          line("Kervalith Hold DMG", &S::morvathKervalithHoldDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
          line("Resonance DMG", &S::morvathResonanceDMG, geo, skill).withTerm({&S::morvatheHPratio, hp}),
          singleLine(numLabel("Dunhallow Absorption", &S::morvathShieldAbsorption, NumForm::one, ":(", ")"),
                     &S::morvathShieldAbsorption, kGreyDark)
              .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back("morvath",
                 std::vector<ItemDesc>{
                     line("Vorgannis DMG", &S::morvathVorgannisDMG, geo, burst).withTerm({&S::morvathqHPratio, hp})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// Both toggles write the same flag, morvatheOn, so switching one switches the other. The Quivarel
// text shows the step for a single stack; the total is step times slider value, so 3 stacks give 5
// * 3 = 15 percent.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::morvath,
      {one(toggleChip({K("Dunhallow:Enemy All res - "), N(&morvathDunhallowResShred), L("%")}, &S::morvatheOn)), gap,
       line({toggleChip(
                 {K("Quivarel: When Dunhallow takes DMG + "), N(&morvathQuivarelShieldStep), K("% Shield Strengh")},
                 &S::morvatheOn),
             stackSlider("Quivarel Stack", &S::morvathQuivarelstack, {1, 5, 30})}),
       gap, one(displayChip({K("Olmscarde: Morvath deals bonus DMG based on Max HP")}))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// The title shows the ATK ratio alone, though the damage also adds the HP term.
std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"morvath",
               true,
               {plain(damageLine(ratioTitle("Vorgannis DMG", &S::morvathVorgannisDMG),
                                 {{&S::morvathVorgannisDMG, kAtk}, {&S::morvathqHPratio, kHP}}, Element::geo,
                                 AttackType::burst))}});
  return b;
}

}  // namespace card

namespace finalstats {

// Needs both absorption values from the talent step, plus finalHP and the shield strength, to be
// set already. With base 1000, 10 percent of 20000 HP and no shield strength, the result is (1000
// + 2000) * 1 * 1.5 = 4500. Shield strength and the 1.5 multiply the whole sum, flat part
// included.
void values(CalcState& s) {
  s.morvathShieldAbsorption = (s.morvathShieldBaseAbsorption + s.morvathAdditionalShieldAbsorption / 100 * s.finalHP) *
                              (1 + s.shieldstrengthpercent / 100) * 1.5;
}

}  // namespace finalstats

}  // namespace

// The two value functions are handed over as pointers to run during a calculation, while the block
// builders run right here. The blocks must therefore refer to state fields and never copy a value
// out of them.
QM_CHARACTER_PARTS(morvath) {
  parts.finalStatValues = finalstats::values;
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::morvath(), 8});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 9);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 6);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 9);
  parts.card = card::blocks();
}

}  // namespace qm
