/*
 * Fills CalcState with one character's talent ratios and derived burst figures, and describes the
 * rows, chips, card and analysis that show them. Her burst ties the pieces together: a slider sets
 * talvessaResolvestack, and each burst ratio grows by a per-stack bonus times that count. Energy
 * recharge feeds a second chain, from finalER through the final-stat step to the energy chip, and
 * into the Electro bonus that the analysis has to count as well. The talent step has to run before
 * the final-stat step, which multiplies by a talent value.
 */
#include "calc/roster/parts.h"

#include "calc/roster/talvessa.h"

namespace qm {

namespace {

// Constellation 2: the DEF her burst's hits ignore, in percent.
Num talvessaC2DefIgnore(const CalcState&) { return 60; }

namespace talents {

using namespace roster::talent;

// Reads l.na for the shared hits, l.e for the skill rows and l.q for the burst rows. The two bonus
// rows are amounts per stack and are stored unmultiplied, so a moved slider needs no new table
// lookup. The solthranebuff row is also written by early::values, there with s.eskilllv as the
// level; a renamed table row must be changed in both places.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = talvessatalents;
  sharedHits<talvessatalents>(s, l.na);
  s.talvessaSolthrane = at(row(t, "solthrane"), l.e);
  s.talvessaSolthranebuff = at(row(t, "solthranebuff"), l.e);
  s.talvessaSolthraneco = at(row(t, "solthraneco"), l.e);
  s.talvessaHiddenArtKaldevornSorrevalDMG = at(row(t, "Hidden Art: Kaldevorn Sorreval DMG"), l.q);
  s.talvessaHiddenArtKaldevorn1hitDMG = at(row(t, "Hidden Art: Kaldevorn 1hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn2hitDMG = at(row(t, "Hidden Art: Kaldevorn 2hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn3hitDMG = at(row(t, "Hidden Art: Kaldevorn 3hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn4hitDMG = at(row(t, "Hidden Art: Kaldevorn 4hitDMG"), l.q);
  s.talvessaHiddenArtKaldevorn5hitDMG = at(row(t, "Hidden Art: Kaldevorn 5hitDMG"), l.q);
  s.talvessaHiddenArtKaldevornChargedAttackDMG = at(row(t, "Hidden Art: Kaldevorn ChargedAttackDMG"), l.q);
  s.talvessaHiddenArtKaldevornPlungeDMG = at(row(t, "Hidden Art: Kaldevorn PlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornLPlungeDMG = at(row(t, "Hidden Art: Kaldevorn LPlungeDMG"), l.q);
  s.talvessaHiddenArtKaldevornHPlungeDMG = at(row(t, "Hidden Art: Kaldevorn HPlungeDMG"), l.q);
  s.talvessaResolveBonusInit = at(row(t, "Resolve Bonus Init"), l.q);
  s.talvessaResolveBonus = at(row(t, "Resolve Bonus"), l.q);
  s.talvessaVarantheEnergyRestoration = at(row(t, "Varanthe Energy Restoration"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) { s.talvessaSolthranebuff = at(row(talvessatalents, "solthranebuff"), s.eskilllv); }

}  // namespace early

namespace na {

using namespace roster::na;

// The combo line and the single rows share one HitString, so their strike counts can't drift
// apart. The 2 stands at hit 4, which strikes twice.
BlockDesc talvessa() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  return BlockDesc("talvessa", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "talvessa",
      std::vector<ItemDesc>{line("Solthrane: Dire Portent", &S::talvessaSolthrane, electro, skill),
                            line("Solthrane: Dire Portent Coordinated Atk", &S::talvessaSolthraneco, electro, skill)});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

// talvessa's burst lines: the talent ratio plus K stack bonuses per stack.
template <double S::*B>
double talvessaStackBonus(const S& s) {
  // The percent points that the stacks add, as the label shows them: a bonus of 2 per stack at 30
  // stacks gives 60. Zero stacks give 0, which leaves the plain talent ratio.
  return s.*B * s.talvessaResolvestack;
}

// The full ratio in percent of ATK. Times multiplies only the stack part: with a talent ratio of
// 100, a bonus of 2 per stack and 30 stacks, Times 1 gives 160 and Times 2 gives 220. As template
// arguments, the member pointers make each instance a plain function of the state, which is what
// the damage term takes.
template <double S::*R, double S::*B, int Times>
double talvessaRatio(const S& s) {
  return s.*R + Times * s.*B * s.talvessaResolvestack;
}

// Builds the label and the damage from the same R and B, so the printed parts add up to the ratio
// in use. The label prints the stack bonus once, whatever Times is; a Times other than 1 therefore
// needs a closing text that says so. The DEF ignore is handed over in percent, 60 with
// talvessac2On and 0 without, and is read from the state each time, so the switch works on rows
// already built.
template <double S::*R, double S::*B = &S::talvessaResolveBonus, int Times = 1>
LineDesc talvessaLine(std::string_view key, std::string_view closing = "%)") {
  return damageLine(partsLabel({K(key), L(":("), N(R), L("%) + "), K("Resolve Bonus"), L(":("),
                                N(&talvessaStackBonus<B>, NumForm::twoFixed), L(closing)}),
                    {{&talvessaRatio<R, B, Times>, atk}}, electro, burst)
      .defIgnore([](const S& s) { return s.talvessac2On ? talvessaC2DefIgnore(s).v : 0.0; });
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "talvessa",
      std::vector<ItemDesc>{
          TileDesc({talvessaLine<&S::talvessaHiddenArtKaldevornSorrevalDMG, &S::talvessaResolveBonusInit>("Sorreval")},
                   {talvessaLine<&S::talvessaHiddenArtKaldevorn1hitDMG>("1-Hit Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevorn2hitDMG>("2-Hit Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevorn3hitDMG>("3-Hit Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevorn4hitDMG>("4-Hit Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevorn5hitDMG>("5-Hit Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevornChargedAttackDMG, &S::talvessaResolveBonus, 2>(
                        "Charged Attack Damage", "% ×2)"),
                    talvessaLine<&S::talvessaHiddenArtKaldevornPlungeDMG>("Plunge Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevornLPlungeDMG>("Low Plunge Damage"),
                    talvessaLine<&S::talvessaHiddenArtKaldevornHPlungeDMG>("High Plunge Damage")})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

// Talvessa's burst: ER above 100 as Electro DMG, 0.4 per point.
std::vector<Entry> talents() {
  // The first chip only displays and has no switch. At 200 % energy recharge it reads 60.0 for the
  // restoration bonus, the talent's amount times 1.6, and 40.0 for the Electro bonus. The slider
  // below it sets the count by which the burst rows multiply.
  std::vector<Entry> e;
  e.emplace_back(Block(
      C::talvessa, {one(displayChip({K("Pallavine:Varanthe Energy restoration +"), N(&S::talvessaqenergyrestore, kOne),
                                     L("%("), N(&S::talvessaqenergyrestorefinal, kOne), K(") & Electro DMG +"),
                                     N(&talvessaPallavineElectroBonus, kOne), L("%")})),
                    one(stackSlider("Resolve Stack", &S::talvessaResolvestack, {0, 60, 60}))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::talvessa, {one(toggleChip({K("Constellation2: Sorreval and Varanthe ignore "),
                                                     N(talvessaC2DefIgnore), K("% of opponents' DEF")},
                                                    &S::talvessac2On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

// Spells out the Sorreval row of the burst panel once more: talent ratio plus
// talvessaResolveBonusInit times the stacks, with the same DEF ignore. Label and damage are two
// separate lambdas here, so a change to the sum has to be made in both, and in talvessaRatio too.
std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back(
      {"talvessa",
       true,
       {plain(damageLine(customLabel([](const S& s) {
                           return Label{
                               {"Sorreval", true},
                               {":(" + fmt::asIs(s.talvessaHiddenArtKaldevornSorrevalDMG) + "%) + ", false},
                               {"Resolve Bonus", true},
                               {":(" + fmt::twoDecimals(s.talvessaResolveBonusInit * s.talvessaResolvestack) + "%)",
                                false}};
                         }),
                         {{[](const S& s) {
                             return s.talvessaHiddenArtKaldevornSorrevalDMG +
                                    s.talvessaResolveBonusInit * s.talvessaResolvestack;
                           },
                           kAtk}},
                         Element::electro, AttackType::burst)
                  .defIgnore([](const S& s) { return s.talvessac2On ? talvessaC2DefIgnore(s).v : 0.0; }))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// Her Electro bonus holds 0.4 points per energy-recharge point above 100.
Gains talvessaEr(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) {
  return raisedGains(s, a, i, [](const CalcState& st, const KeyAttack& at, double x) {
    Raise r = raiseEr(st, at, x);
    r.bonus += x * 0.4 / 100;
    return r;
  });
}

// The single row names talvessaEr as its own gain function.
std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  b.push_back({.characters = {C::talvessa},
               .width = 560,
               .target = key("Sorreval"),
               .attack = {.base = {kAtkOnly}, .element = Element::electro, .type = AttackType::burst},
               .rows = closedRows({{RowKind::er, talvessaEr}})});
  return b;
}

}  // namespace analysisparts

namespace finalstats {

// Both lines depend on finalER, and the second also on the talent value and on the line above it,
// so their order matters. At 200 % energy recharge the first gives 60 and the second 1.6 times the
// talent's amount; at exactly 100 % the first is 0 and the talent's amount stays as it is.
void values(CalcState& s) {
  s.talvessaqenergyrestore = (s.finalER - 100) * 0.6;
  s.talvessaqenergyrestorefinal = (1 + s.talvessaqenergyrestore / 100) * s.talvessaVarantheEnergyRestoration;
}

}  // namespace finalstats

}  // namespace

QM_CHARACTER_PARTS(talvessa) {
  parts.finalStatValues = finalstats::values;
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::talvessa(), 3});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 4);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 3);
  placeAll(parts.talentOptions, place::kTalentsBeforeGap, options::talents(), 3);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 3);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
