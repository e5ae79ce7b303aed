/*
 * Supplies a pyro character whose skill turns the normal-attack string into pyro hits. Each of
 * those hits is a normal-attack percent times the Dorrisel percent, so it depends on both the
 * normal-attack and the skill level, and both fields must be set before a line is evaluated. One
 * loop is seven strikes over five percents. The panel and the card each build it with the same
 * formula, once plain and once with vaporize on strikes 1, 4 and 7. The registration at the end
 * places the blocks.
 */
#include "calc/roster/parts.h"

#include "calc/roster/callisra.h"

namespace qm {

namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = callisratalents;
  sharedHits<callisratalents>(s, l.na);
  s.callisraChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.callisraLoskavarDMG = at(row(t, "LoskavarDMG"), l.na);
  // A multiplier in percent, not a damage percent of its own: at 150 it turns an 80% hit into
  // 120%.
  s.callisraDorriselBonus = at(row(t, "Dorrisel Bonus"), l.e);
  s.callisraZolvarrenDMG = at(row(t, "Zolvarren DMG"), l.q);
  s.callisraCalivarreDMG = at(row(t, "Calivarre DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc callisra() {
  return BlockDesc("callisra",
                   {TileDesc({hitLine("Charged Aim Shoot Damage", &S::callisraChargedAimShootDMG, pyro, charged)},
                             lines(hitRows({{2, 1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
                    GapDesc(10), hitLine("Loskavar", &S::callisraLoskavarDMG, pyro, charged).closing("% ×3)").gap(0)});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

// callisra's skill hits: normal attack hit k times the skill's bonus.
template <double S::*R>
double callisraHit(const S& s) {
  // The field is a template argument, so each instantiation is a function of the state alone,
  // which is the form StateNum is given below.
  return scaledRatio<R, &S::callisraDorriselBonus>(s);
}

// The seven hits of one loop: 1, 1, 2, 3, 4, 4, 5; the vaporize combo
// amplifies the 1st, 4th and 7th.
std::vector<HitDesc> callisraLoop(bool amplified) {
  constexpr StateNum ratios[] = {&callisraHit<&S::ratio1hitDMG>, &callisraHit<&S::ratio1hitDMG>,
                                 &callisraHit<&S::ratio2hitDMG>, &callisraHit<&S::ratio3hitDMG>,
                                 &callisraHit<&S::ratio4hitDMG>, &callisraHit<&S::ratio4hitDMG>,
                                 &callisraHit<&S::ratio5hitDMG>};
  // vaporizebonus already contains the base 100, so 100 gives a factor of 1.5 and 140 gives 2.1.
  // It is read at evaluation, so a change in mastery carries through.
  const StateNum vaporized = [](const S& s) { return 1.5 * s.vaporizebonus / 100; };
  std::vector<HitDesc> hits;
  for (int i = 0; i < 7; ++i) {
    // i counts from 0, so 0, 3 and 6 are strikes 1, 4 and 7; the others keep a factor of 1. At a
    // bonus of 100, seven equal strikes then count as 3 x 1.5 + 4 = 8.5.
    const bool amp = amplified && (i == 0 || i == 3 || i == 6);
    hits.push_back(hit(ratios[i], false, amp ? vaporized : StateNum(1.0)));
  }
  return hits;
}

// ratioVar is printed and term is calculated, so the caller must pass the two for the same hit.
// The term covers one strike; the "x2" that some callers put in closing is label text.
LineDesc callisraHitLine(std::string_view key, StateNum ratioVar, StateNum term, std::string_view closing) {
  return damageLine(partsLabel({K(key), L(":("), N(ratioVar), L("%*"), N(&S::callisraDorriselBonus), L(closing)}),
                    {{term, atk}}, pyro, normal);
}

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  b.emplace_back(
      "callisra",
      std::vector<ItemDesc>{TileDesc(
          {loopLine(partsLabel({K("Dorrisel"), L("/"), K("per loop"), L(":")}), callisraLoop(false), pyro, normal)},
          {loopLine(partsLabel({K("Vaporize"), L(":147Type")}), callisraLoop(true), pyro, normal).titled(kDarkRed),
           callisraHitLine("1-Hit Damage", &S::ratio1hitDMG, &callisraHit<&S::ratio1hitDMG>, "% ×2)"),
           callisraHitLine("2-Hit Damage", &S::ratio2hitDMG, &callisraHit<&S::ratio2hitDMG>, "%)"),
           callisraHitLine("3-Hit Damage", &S::ratio3hitDMG, &callisraHit<&S::ratio3hitDMG>, "%)"),
           callisraHitLine("4-Hit Damage", &S::ratio4hitDMG, &callisraHit<&S::ratio4hitDMG>, "% ×2)"),
           callisraHitLine("5-Hit Damage", &S::ratio5hitDMG, &callisraHit<&S::ratio5hitDMG>, "%)")})});
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Pyro can be amplified through both vaporize and melt, so each line lists both.
  b.emplace_back(
      "callisra",
      std::vector<ItemDesc>{
          TileDesc({line("Zolvarren", &S::callisraZolvarrenDMG, pyro, burst).amplify(vaporize).amplify(melt)}),
          TileDesc({line("Calivarre", &S::callisraCalivarreDMG, pyro, burst).amplify(vaporize).amplify(melt)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::callisra, {one(slider({K("Jestramel:"), N(&callisraJestramelStep), K("% pyro per stack")},
                                                &S::callisratalent1stack, {0, 10, 10})
                                             .sized(150))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::callisra, {one(toggleChip({K("Lanthraven: Pyro DMG +"), N(&callisraLanthravenPyroBonus), L("%")},
                                         &S::callisraLanthravenOn))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

LineDesc callisraLoop() {
  // Same product as callisraHit of the skill panel, written out again, so the two must be kept
  // alike. The array holds each percent once; the list below repeats r[0] and r[3] for the steps
  // that strike twice.
  const StateNum r[] = {
      [](const S& s) { return s.ratio1hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio2hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio3hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio4hitDMG * s.callisraDorriselBonus / 100; },
      [](const S& s) { return s.ratio5hitDMG * s.callisraDorriselBonus / 100; },
  };
  return loopLine(customLabel([](const S&) {
                    return Label{{"Dorrisel", true}, {"/", false}, {"per loop", true}, {":", false}};
                  }),
                  {hit(r[0]), hit(r[0]), hit(r[1]), hit(r[2]), hit(r[3]), hit(r[3]), hit(r[4])}, Element::pyro,
                  AttackType::normal);
}

// The vaporize loop of callisra: only hits 1, 3 and 5 (groups 1, 4 and 7)
// vaporize, which the label's "147Type" names.
LineDesc callisraVaporize(LineDesc base) {
  base.title = customLabel([](const S&) {
    return Label{{"Dorrisel", true}, {"/", false}, {"per loop", true}, {"Vaporize", true}, {":147Type", false}};
  });
  // base came in by value, so the caller's plain loop is untouched. The indexes count strikes, not
  // steps of the string, and base must hold at least seven hits.
  for (std::size_t i : {0u, 3u, 6u}) base.hits[i].factor = [](const S& s) { return 1.5 * s.vaporizebonus / 100; };
  return base;
}

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  {
    LineDesc loop = callisraLoop();
    b.push_back({"callisra", true, {plain(loop), plain(callisraVaporize(loop))}});
  }
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // Uses the first hit alone; its percent is a product of two fields, so it is given as a function
  // instead of a field pointer.
  b.push_back({.characters = {C::callisra},
               .target = {{"Dorrisel", true}, {"/", false}, {"per loop", true}},
               .attack = {.terms = {{[](const S& s) { return s.ratio1hitDMG * s.callisraDorriselBonus / 100; },
                                     TermType::allatk}},
                          .element = Element::pyro,
                          .type = AttackType::normal},
               .rows = formulaRows({})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(callisra) {
  parts.talents = talents::values;
  // The order number counts within one list and section, hence 1 here and 3 for the skill blocks.
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::callisra(), 1});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 3);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 2);
  placeAll(parts.talentOptions, place::kTalentsBeforeGap, options::talents(), 1);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 1);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
