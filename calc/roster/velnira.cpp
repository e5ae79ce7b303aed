/*
 * Supplies one character's rows, option chips, result card and analysis table to the calculator.
 * The talents step copies the ratios for the chosen levels into CalcState, and the panels name
 * those fields by member pointer or by a function of the state, so their numbers follow whatever
 * state is passed in. The talents step therefore has to run before a panel is evaluated. Two
 * switches do most of the steering: velniraeOn turns the attacks from physical to pyro, and
 * lowHPOn selects the stronger burst ratio.
 */
#include "calc/roster/parts.h"

#include "calc/roster/velnira.h"
#include "calc/talents.h"
#include "calc/weaponpassives.h"

namespace qm {

// Constellation 2: the share of max HP Ruthmere's hits add, in percent.
Num velniraC2RuthmereHp(const CalcState&) { return 10; }

namespace {
namespace talents {

using namespace roster::talent;

// Both burst ratios are stored whatever lowHPOn says; the choice between them is left to the
// readers, lowHPCandraval and the card.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = velniratalents;
  sharedHits<velniratalents>(s, l.na);
  s.velniraRuthmereDMG = at(row(t, "Ruthmere DMG"), l.e);
  s.velniraCandravalDMG = at(row(t, "Candraval DMG"), l.q);
  s.velniraCandravalLowHPDMG = at(row(t, "Candraval Low HP DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc velnira() {
  // Pyro while velniraeOn is set, physical otherwise. The two amplified results of the charged
  // attack hang on the same flag, because physical hits neither vaporize nor melt. In the hit
  // counts below, the third to sixth hits count twice, making 10 hits in the combo.
  const ElementRule E{pyro, &S::velniraeOn, phys};
  return BlockDesc("velnira", {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, E, charged)
                                             .amplify(AmpDesc(Amplifier::vaporize, &S::velniraeOn).on(pyro))
                                             .amplify(AmpDesc(Amplifier::melt, &S::velniraeOn).on(pyro))},
                                        lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), plungeRows(E)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // With constellation 2 off the HP term is 0 and adds nothing. With it on, 30,000 max HP adds
  // 3,000 to the hit.
  b.emplace_back("velnira",
                 std::vector<ItemDesc>{
                     line("Ruthmere DMG", &S::velniraRuthmereDMG, pyro, skill)
                         .withTerm({[](const S& s) { return s.velnirac2On ? velniraC2RuthmereHp(s).v : 0.0; }, hp})
                         .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

double lowHPCandraval(const S& s) { return s.lowHPOn ? s.velniraCandravalLowHPDMG : s.velniraCandravalDMG; }

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // This hit is pyro in either state, so its amplified results need no condition, unlike those of
  // the charged attack.
  b.emplace_back("velnira",
                 std::vector<ItemDesc>{
                     TileDesc({line("Candraval DMG", &lowHPCandraval, pyro, burst).amplify(vaporize).amplify(melt)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// The first chip does more than its text says: lowHPOn also selects the burst ratio. The second
// sets velniraeOn, which also decides the element of the attacks.
std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::velnira,
      {line({toggleChip({K("Corravine:When HP is less than 50%, Pyro DMG +"), N(&velniraCorravinePyroBonus), L("%")},
                        &S::lowHPOn),
             toggleChip({K("Ivoressa:ATK increase based on Max HP")}, &S::velniraeOn)})}));
  return e;
}

// The texts call the amount functions directly, so they show 10 and 100 even while the chips are
// off.
std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::velnira,
      {line({toggleChip({K("Constellation2: Ruthmere DMG +"), N(&velniraC2RuthmereHp), K("% Max HP")}, &S::velnirac2On),
             toggleChip({K("Constellation6: Crit Rate + "), N(&velniraC6CritRate), L("%")}, &S::velnirac6On)})}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    // Pyro here without looking at velniraeOn, so the card's charged attack is the skill-state
    // one.
    const LineDesc charged =
        hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, Element::pyro, AttackType::charged);
    // Repeats the choice made by lowHPCandraval; change both together or the card and the burst
    // panel will disagree.
    const StateNum r = [](const S& s) { return s.lowHPOn ? s.velniraCandravalLowHPDMG : s.velniraCandravalDMG; };
    const LineDesc burst = hitLine("Candraval DMG", r, Element::pyro, AttackType::burst);
    b.push_back({"velnira",
                 true,
                 {reaction(charged, Amplifier::vaporize,
                           numLabel("Charged Attack Damage", &S::ratioChargedAttackDMG, NumForm::plain, ":(", "%) ")),
                  reaction(burst, Amplifier::vaporize, numLabel("Candraval DMG", r, NumForm::plain, ":(", "%)"))}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// Max HP feeds ATK through the weapon's passive and, in her skill state, a
// share of HP capped at four times base ATK.
Gains velniraHp(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) {
  return raisedGains(s, a, i, [](const CalcState& st, const KeyAttack&, double x) {
    // x is a percentage of base HP: 5 on a base of 15,000 gives 750 HP.
    const double dHp = static_cast<double>(st.baseHP) * x / 100;
    Raise r = raiseStats(st, Stat::hp, dHp);
    // A row with a null flag applies whenever its weapon is held; otherwise the flag must be on
    // too.
    for (const WeaponHpToAtk& w : weaponHpToAtk())
      if (is(st.weapon, w.weapon) && (!w.when || st.*w.when)) r.stats.atk += dHp * w.percent(st) / 100;
    if (is(st.character, CharacterId::velnira) && st.velniraeOn) {
      const double t = talentValue("velnira", "ivoressa atk increase", st.eskilllv).value_or(0.0);
      const double cap = 4.0 * st.baseATK;
      // The gain is the difference of two capped values, so HP past the cap earns nothing. With t
      // = 6 and base ATK 800 the cap is 3,200: going from 50,000 to 55,000 HP moves the share from
      // 3,000 to a capped 3,200, a gain of 200 and not 300.
      r.stats.atk += std::min((st.finalHP + dHp) * t / 100, cap) - std::min(st.finalHP * t / 100, cap);
    }
    return r;
  });
}

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::velnira},
               .target = key("Charged Attack Damage"),
               .attack = {.base = {kAtkOnly},
                          .element = {Element::pyro, &S::velniraeOn, Element::physical},
                          .type = AttackType::charged},
               .rows = closedRows({kAmplifyingEm, {RowKind::hp, velniraHp}})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// The talents step is stored as a function to be called later, while the panels, card and analysis
// are built here.
QM_CHARACTER_PARTS(velnira) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::velnira(), 4});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 5);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 4);
  placeAll(parts.talentOptions, place::kTalentsBeforeGap, options::talents(), 4);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 4);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
