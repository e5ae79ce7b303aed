/*
 * Sets up Gummel's slashes, options, card and analysis, with two toggles shaping much of the
 * result. gummelqOn turns his attacks from physical to Geo and, in the analysis, lets gained DEF
 * count as ATK; gummeltalent4On adds a share of DEF to his slashes. The burst's DEF-to-ATK rate is
 * looked up in early::values, apart from the other talent rows, because the stat steps need it.
 * The tile, the card and the analysis each apply the DEF share in their own form, so a change to
 * that rule concerns all three.
 */
#include "calc/roster/parts.h"

namespace qm {

// Tessikorn: the share of DEF his combo slashes add; constellation 6: their
// crit damage; in percent.
Num gummelTessikornDefShare(const CalcState&) { return 35; }
Num gummelC6CritDmg(const CalcState&) { return 70; }

namespace {
namespace talents {

using namespace roster::talent;

// The burst's DEF-to-ATK share is written by the early lookups only.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = gummeltalents;
  sharedHits<gummeltalents>(s, l.na);
  s.gummelDorrakSkarneltComboSlashDMG = at(row(t, "Dorrak Skarnelt Combo Slash DMG"), l.na);
  s.gummelDorrakSkarneltFinalSlashDMG = at(row(t, "Dorrak Skarnelt Final Slash DMG"), l.na);
  s.gummelDavrellinSlashDMG = at(row(t, "Davrellin Slash DMG"), l.na);
  s.gummelBovarrekRuddhornBurstDMG = at(row(t, "Bovarrek:Ruddhorn Burst DMG"), l.e);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  // This step is not handed any TalentLevels, so the burst level is read from the state itself.
  s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK =
      at(row(gummeltalents, "Varrowmont:Witness Gummel the Terrible DEF2ATK"), s.eburstlv);
}

}  // namespace early

namespace na {

using namespace roster::na;

// gummel's slashes add a share of DEF with the fourth talent.
double gummelDefShare(const S& s) { return s.gummeltalent4On ? gummelTessikornDefShare(s).v : 0.0; }

// Only the slash helper below attaches this, so the normal hits and plunges go without the 70
// points.
double gummelCritDamage(const S& s) { return s.gummelc6On ? gummelC6CritDmg(s).v : 0.0; }

BlockDesc gummel() {
  // Geo while gummelqOn is set, physical otherwise. Slashes, hits and plunges share the rule, so
  // they change element together.
  const ElementRule E{geo, &S::gummelqOn, phys};
  // Each slash pairs its own ATK ratio with the common DEF share. With 1000 ATK, 800 DEF and a
  // ratio of 60 the base is 600 + 280 = 880 before bonuses. The lambda holds E by reference, so it
  // must not outlive this function.
  auto slash = [&](std::string_view key, double S::*ratio) {
    return damageLine(ratioTitle(key, ratio), {{ratio, TermType::allatk}, {gummelDefShare, TermType::alldef}}, E,
                      charged)
        .critDamage(gummelCritDamage);
  };
  return BlockDesc("gummel", {TileDesc({slash("Dorrak Skarnelt Combo Slash", &S::gummelDorrakSkarneltComboSlashDMG),
                                        slash("Dorrak Skarnelt Final Slash", &S::gummelDorrakSkarneltFinalSlashDMG)},
                                       lines(slash("Davrellin Slash", &S::gummelDavrellinSlashDMG),
                                             hitRows({{1, 1, 2, 2}, {}, E}), plungeRows(E)))});
}

}  // namespace na

namespace skillpanel {

using namespace rows;

std::vector<BlockDesc> blocks() {
  std::vector<BlockDesc> b;
  // The label shows final HP in full, while the row's value is finalHP / 500, so 20000 HP gives
  // 40.
  b.emplace_back("gummel", std::vector<ItemDesc>{
                               line("Bovarrek: Ruddhorn Burst DMG", &S::gummelBovarrekRuddhornBurstDMG, geo, skill),
                               valueRowLine(
                                   numLabel("Bovarrek: Ruddhorn Burst HP", &S::finalHP, NumForm::plain, ":(", ")"),
                                   [](const S& s) { return s.finalHP / 500; }, kGreyDark)
                                   .gap(0)});
  return b;
}

}  // namespace skillpanel

namespace options {

using namespace roster::opts;

std::vector<Entry> talents() {
  std::vector<Entry> e;
  e.emplace_back(Block(C::gummel, {one(toggleChip({K("Varrowmont:Witness Gummel the Terrible")}, &S::gummelqOn)), gap,
                                   one(toggleChip({K("Tessikorn: Dorrak Skarnelt DMG increased by "),
                                                   N(&gummelTessikornDefShare), K("% of Gummel's DEF")},
                                                  &S::gummeltalent4On))}));
  return e;
}

std::vector<Entry> constellations() {
  std::vector<Entry> e;
  e.emplace_back(
      Block(C::gummel, {one(toggleChip({K("Constellation6: Charged Attacks Crit DMG +"), N(&gummelC6CritDmg), L("%")},
                                       &S::gummelc6On))}));
  return e;
}

}  // namespace options

namespace card {

using namespace roster::cards;

std::vector<CardBlockDesc> blocks() {
  std::vector<CardBlockDesc> b;
  // The card's DEF term checks gummeltalent4On itself and repeats the rule of na::gummelDefShare.
  b.push_back(
      {"gummel",
       true,
       {plain(damageLine(ratioTitle("Dorrak Skarnelt Combo Slash", &S::gummelDorrakSkarneltComboSlashDMG),
                         {{&S::gummelDorrakSkarneltComboSlashDMG, kAtk},
                          {[](const S& s) { return s.gummeltalent4On ? gummelTessikornDefShare(s).v : 0.0; }, kDef}},
                         ElementRule{Element::geo, &S::gummelqOn, Element::physical}, AttackType::charged))}});
  return b;
}

}  // namespace card

namespace analysisparts {

using namespace roster::analysisaids;

// In his burst a share of DEF counts as ATK.
Gains gummelDef(const CalcState& s, const KeyAttack& a, const RowKindInfo& i) {
  return raisedGains(s, a, i, [](const CalcState& st, const KeyAttack&, double x) {
    // x is a percentage of base DEF, not of the final value: 800 base DEF and x = 10 give 80 DEF.
    const double d = static_cast<double>(st.baseDEF) * x / 100;
    Raise r = raiseStats(st, Stat::def, d);
    // raiseStats is given the DEF alone, and this adds the ATK that comes with it. At a rate of 50
    // percent, 80 more DEF also bring 40 ATK. With the burst off or another character selected, no
    // ATK is added here.
    if (is(st.character, CharacterId::gummel) && st.gummelqOn)
      r.stats.atk += d * st.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK / 100;
    return r;
  });
}

std::vector<AnalysisBlock> blocks() {
  std::vector<AnalysisBlock> b;
  // Here the DEF term's function returns the bare 35 and the toggle is passed beside it, unlike
  // the tile and the card, whose functions return 0 themselves when it is off.
  b.push_back({.characters = {C::gummel},
               .target = key("Dorrak Skarnelt Combo Slash"),
               .attack = {.base = shares({{{&S::gummelDorrakSkarneltComboSlashDMG, Stat::atk},
                                           {[](const S& s) { return gummelTessikornDefShare(s).v; }, Stat::def,
                                            &S::gummeltalent4On}},
                                          weaponFlatShares(C::gummel, AttackType::charged)}),
                          .element = {Element::geo, &S::gummelqOn, Element::physical},
                          .type = AttackType::charged},
               .rows = closedRows({{RowKind::def, gummelDef}})});
  return b;
}

}  // namespace analysisparts

}  // namespace

QM_CHARACTER_PARTS(gummel) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::gummel(), 5});
  placeAll(parts.skill, place::kSkillUpper, skillpanel::blocks(), 7);
  placeAll(parts.talentOptions, place::kTalentsAfterGap, options::talents(), 7);
  placeAll(parts.constellationOptions, place::kConstellationsBeforeGap, options::constellations(), 6);
  parts.card = card::blocks();
  parts.analysis = analysisparts::blocks();
}

}  // namespace qm
