/*
 * Supplies one character's talent values, hydro skill and burst rows, option chips, a card line
 * and an analysis entry. Talent percentages go into the state first, and the damage lines read
 * them from there. Constellation 4 is worked into the skill hits' ratios rather than attached as a
 * separate bonus. The talent chip and the constellation 2 chip just flip switches, which the rows
 * built here do not read.
 */
#include "calc/roster/parts.h"

#include "calc/roster/loranth.h"

namespace qm {

namespace {

// Constellation 4: the Shalvarro hits' DMG bonus, in percent.
Num loranthC4ShalvarroBonus(const CalcState&) { return 50; }

namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = loranthtalents;
  sharedHits<loranthtalents>(s, l.na);
  // Both Shalvarro hits follow the skill level; Pellavorn is the burst's and takes l.q even though
  // its key begins with the same words.
  s.loranthLanvesseSwordShalvarro1hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 1hit DMG"), l.e);
  s.loranthLanvesseSwordShalvarro2hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 2hit DMG"), l.e);
  s.loranthLanvesseSwordPellavornDMG = at(row(t, "Lanvesse Sword:Pellavorn DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc loranth() {
  // One hit description feeds both the combo line and the single hit rows, so their counts and
  // element stay the same.
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc("loranth", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  {
    // The label reads the table percentage through v, while the damage uses term; they are passed
    // separately because term may already include constellation 4.
    auto shalvarro = [](std::string_view key, double S::*v, StateNum term) {
      return damageLine(ratio(key, v), {{term, atk}}, hydro, skill).amplify(vaporize);
    };
    b.emplace_back(
        "loranth",
        std::vector<ItemDesc>{
            TileDesc({shalvarro("Lanvesse Sword:Shalvarro 1hit Damage", &S::loranthLanvesseSwordShalvarro1hitDMG,
                                [](const S& s) {
                                  // A 200% hit becomes 200 × 1.5 = 300% with constellation 4 on,
                                  // while the label still says 200%. The bonus multiplies the
                                  // ratio itself, so adding it through withBonus as well would
                                  // count it twice.
                                  return s.loranthLanvesseSwordShalvarro1hitDMG *
                                         (s.loranthc4On ? 1 + loranthC4ShalvarroBonus(s).v / 100 : 1.0);
                                })}),
            GapDesc(10),
            TileDesc({shalvarro("Lanvesse Sword:Shalvarro 2hit Damage", &S::loranthLanvesseSwordShalvarro2hitDMG,
                                [](const S& s) {
                                  return s.loranthLanvesseSwordShalvarro2hitDMG *
                                         (s.loranthc4On ? 1 + loranthC4ShalvarroBonus(s).v / 100 : 1.0);
                                })})});
  }
  return b;
}

}  // namespace skillpanel

namespace burstpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // Constellation 4 is left out on purpose of formula: it raises the Shalvarro hits, and Pellavorn
  // appears in its chip text just as the condition.
  b.emplace_back("loranth", std::vector<ItemDesc>{TileDesc({line("Lanvesse Sword:Pellavorn rain sword Damage",
                                                                 &S::loranthLanvesseSwordPellavornDMG, hydro, burst)
                                                                .amplify(vaporize)})});
  return b;
}

}  // namespace burstpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::loranth,
            {one(toggleChip({K("Thessavel: Loranth gains "), N(&loranthThessavelHydroBonus), K("% Hydro DMG Bonus")},
                            &S::loranthtalent4On))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  // Constellation 4's switch is manual: nothing here checks that the burst is active, so the user
  // states it by turning the chip on.
  e.emplace_back(
      Block(C::loranth,
            {one(toggleChip({K("Constellation2: sword rain - "), N(&loranthC2HydroResShred), K("% Hydro RES for 4s")},
                            &S::loranthc2On)),
             gap,
             one(toggleChip(
                 {K("Constellation4:For the duration of Lanvesse Sword:Pellavorn, Lanvesse Sword:Shalvarro DMG + "),
                  N(loranthC4ShalvarroBonus), K("%")},
                 &S::loranthc4On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  b.push_back({"loranth",
               true,
               {plain(hitLine("Lanvesse Sword:Pellavorn rain sword Damage", &S::loranthLanvesseSwordPellavornDMG,
                              Element::hydro, AttackType::burst))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // The target text, element and attack type are the same as in the burst panel and on the card,
  // so a renamed key has to change in all three places.
  b.push_back({.characters = {C::loranth},
               .target = key("Lanvesse Sword:Pellavorn rain sword Damage"),
               .attack = {.base = {kAtkOnly}, .element = Element::hydro, .type = AttackType::burst},
               .rows = closedRows({kEr})});
  return b;
}

}  // namespace analysisparts

}  // namespace

// Blocks are created once at this point but hold pointers and functions instead of values, so
// later level or switch changes still show.
QM_CHARACTER_PARTS(loranth) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::loranth(), 12});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 13);
  placeAll(parts.burst, place::kBurstOnly, burstpanel::blocks(), 10);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 13);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 10);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
