// The damage card's view models: damage box lines against calcDMG, bars,
// chips, artifact panels, stat rows, the rating request and the file name.
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appcore/rating.h"
#include "calc/card.h"
#include "calc/cardlines.h"
#include "calc/damage.h"
#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/format.h"
#include "calc/tables.h"
#include "qm_eval_runner.h"
#include "tests/core/built_state.h"

namespace {

using namespace qm;
using E = Element;
using A = AttackType;
using Items = std::vector<BaseSectionItem>;

constexpr TermType kAtk = TermType::allatk;
constexpr TermType kDef = TermType::alldef;
constexpr TermType kHP = TermType::allHP;
constexpr TermType kEM = TermType::allEM;

DamageTriple one(const CalcState& s, Items t, std::vector<double> b, E e, A a, HitOptions o = {}, double m = 1) {
  const DamageTriple r = calcDMGAll(s, t, b, e, a, o);
  return {r.nc * m, r.exp * m, r.c * m};
}

struct Group {
  Items terms;
  std::vector<double> bonus;
  bool ignorereaction = false;
  double factor = 1.0;
};

DamageTriple loop(const CalcState& s, const std::vector<Group>& groups, E e, A a) {
  DamageTriple sum;
  for (const Group& g : groups) {
    const DamageTriple t = calcDMGAll(s, g.terms, g.bonus, e, a, {.ignorereaction = g.ignorereaction});
    sum.nc += t.nc * g.factor;
    sum.exp += t.exp * g.factor;
    sum.c += t.c * g.factor;
  }
  return sum;
}

struct Case {
  const char* character;
  std::function<void(CalcState&)> options;  // set before the engine runs
  std::function<std::vector<DamageTriple>(const CalcState&)> expected;
};

// Every character's lines, built here from the formula's own inputs, with
// options on that change terms, extras, elements and crit options.
const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"tervane", [](CalcState& s) { s.weapon = "quintarel"; },
       [](const CalcState& s) {
         const double melt = 1.5 * s.meltbonus / 100;
         auto g = [&](double f) {
           return std::vector<Group>{{{{s.tervaneGlissaraArrowDMG, kAtk}}, {}, false, f},
                                     {{{s.tervaneGlissaraArrowBloomDMG, kAtk}}, {s.quintarelDMGpercent}, false, f}};
         };
         return std::vector{loop(s, g(1), E::cryo, A::charged), loop(s, g(melt), E::cryo, A::charged)};
       }},
      {"callisra", nullptr,
       [](const CalcState& s) {
         const double v = 1.5 * s.vaporizebonus / 100;
         auto t = [&](double r) { return Items{{r * s.callisraDorriselBonus / 100, kAtk}}; };
         const double r[] = {s.ratio1hitDMG, s.ratio1hitDMG, s.ratio2hitDMG, s.ratio3hitDMG,
                             s.ratio4hitDMG, s.ratio4hitDMG, s.ratio5hitDMG};
         std::vector<Group> plain, vap;
         for (int i = 0; i < 7; ++i) {
           plain.push_back({t(r[i]), {}, false, 1});
           vap.push_back({t(r[i]), {}, false, (i == 0 || i == 3 || i == 6) ? v : 1.0});
         }
         return std::vector{loop(s, plain, E::pyro, A::normal), loop(s, vap, E::pyro, A::normal)};
       }},
      {"sivette", [](CalcState& s) { s.sivetteInfusionOn = true; },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.ratioChargedAttackDMG, kAtk}}, {}, E::cryo, A::charged),
                            one(s, {{s.sivetteOrbenelArtDrevanniCuttingDMG, kAtk}}, {}, E::cryo, A::burst)};
       }},
      {"talvessa",
       [](CalcState& s) {
         s.talvessac2On = true;
         s.talvessaResolvestack = 3;
       },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.talvessaHiddenArtKaldevornSorrevalDMG + s.talvessaResolveBonusInit * 3, kAtk}},
                                {}, E::electro, A::burst, {.ignoreDef = 60})};
       }},
      {"brenwyn",
       [](CalcState& s) {
         s.brenwync4On = true;
         s.brenwynBrannvelstack = 2;
       },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.brenwynBrannvelSwordBaseDMG + s.brenwynBrannvelSwordPerStackDMG * 2, kAtk}},
                                {25}, E::physical, A::burst)};
       }},
      {"velnira", [](CalcState& s) { s.lowHPOn = true; },
       [](const CalcState& s) {
         const double v = 1.5 * s.vaporizebonus / 100;
         return std::vector{one(s, {{s.ratioChargedAttackDMG, kAtk}}, {}, E::pyro, A::charged, {}, v),
                            one(s, {{s.velniraCandravalLowHPDMG, kAtk}}, {}, E::pyro, A::burst, {}, v)};
       }},
      {"gummel",
       [](CalcState& s) {
         s.gummelqOn = true;
         s.gummeltalent4On = true;
       },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.gummelDorrakSkarneltComboSlashDMG, kAtk}, {35, kDef}}, {}, E::geo, A::charged)};
       }},
      {"pellarn", nullptr,
       [](const CalcState& s) {
         return std::vector{one(s, {{s.ratioHPlungeDMG, kAtk}}, {}, E::physical, A::plunge),
                            one(s, {{s.pellarnVessantheDMG, kAtk}}, {}, E::anemo, A::skill)};
       }},
      {"morvath", nullptr,
       [](const CalcState& s) {
         return std::vector{one(s, {{s.morvathVorgannisDMG, kAtk}, {s.morvathqHPratio, kHP}}, {}, E::geo, A::burst)};
       }},
      {"quessa", [](CalcState& s) { s.quessac6On = true; },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.quessaKirravelDMG, kAtk}}, {}, E::electro, A::skill, {.ignoreDef = 60}),
                            one(s, {{s.quessaFuvrenThunderboltDMG, kAtk}}, {}, E::electro, A::burst)};
       }},
      {"marrek",
       [](CalcState& s) {
         s.marrekc1On = true;
         s.marrekTalviquestack = 4;
       },
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.marrekMoirevan1hitDMG, kAtk}, {s.marrekTalviqueDMGBonus * 4, kHP}}, {40}, E::hydro, A::normal)};
       }},
      {"loranth", nullptr,
       [](const CalcState& s) {
         return std::vector{one(s, {{s.loranthLanvesseSwordPellavornDMG, kAtk}}, {}, E::hydro, A::burst)};
       }},
      {"pipsa", nullptr,
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.pipsaFurnivaneDMG, kAtk}}, {}, E::pyro, A::burst, {}, 1.5 * s.vaporizebonus / 100)};
       }},
      {"siraven", nullptr,
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.siravenThrenvaleDMG, kHP}}, {}, E::hydro, A::skill, {}, 2 * s.vaporizebonus / 100),
             one(s, {{s.siravenMarquelleDMG, kHP}}, {}, E::hydro, A::burst)};
       }},
      {"brunov", nullptr,
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.brunovKarvelionMeleeDMG, kAtk}}, {}, E::hydro, A::burst, {}, 2 * s.vaporizebonus / 100)};
       }},
      {"dovrasi", [](CalcState& s) { s.dovrasiqOn = true; },
       [](const CalcState& s) {
         return std::vector{
             one(s,
                 {{s.ratioChargedAttackDMG, kAtk}, {s.dovrasiLisvandreChargedAttackDMGBonus + 0.15 * s.HBpercent, kHP}},
                 {}, E::hydro, A::charged),
             DamageTriple{s.dovrasiGellinthHeal, 0, 0}};
       }},
      {"tamsel", [](CalcState& s) { s.tamselc1On = true; },
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.tamselAmbrisolArrowDMG, kAtk}}, {}, E::dendro, A::charged, {.alonebonusCR = 15})};
       }},
      {"vorhun",
       [](CalcState& s) {
         s.vorhunqOn = true;
         s.vorhuntalent4On = true;
         s.aggravateOn = true;
       },
       [](const CalcState& s) {
         auto g = [&](double r, bool ign) { return Group{{{r, kAtk}, {150, kEM}}, {}, ign, 1}; };
         return std::vector{loop(s,
                                 {g(s.ratio1hitDMG, false), g(s.ratio2hitDMG, true), g(s.ratio3hitDMG, true),
                                  g(s.ratio4hitDMG, false), g(s.ratio4hitDMG, true), g(s.ratio5hitDMG, true)},
                                 E::electro, A::normal)};
       }},
      {"sennali", [](CalcState& s) { s.faylinneconstellation2On2 = true; },
       [](const CalcState& s) {
         return std::vector{DamageTriple{s.bellanthcoreDMG, 1.2 * s.bellanthcoreDMG, 2 * s.bellanthcoreDMG}};
       }},
      {"faylinne",
       [](CalcState& s) {
         s.faylinneqOn = true;
         s.faylinneqpyrocount = 2;
         s.manualEMOn = true;
         s.manualEM = 900;
       },
       [](const CalcState& s) {
         const double em = std::min((s.finalEM - 200) * 0.1, 80.0), cr = std::min((s.finalEM - 200) * 0.03, 24.0);
         return std::vector{
             one(s, {{s.faylinneDunsvariPurificationATKDMG, kAtk}, {s.faylinneDunsvariPurificationEMDMG, kEM}},
                 {s.faylinneMendrasil2PyroDMGBonus, em}, E::dendro, A::skill, {.alonebonusCR = cr})};
       }},
      {"strevia", [](CalcState& s) { s.aggravateOn = true; },
       [](const CalcState& s) {
         std::vector<Group> g{{{{s.streviaVendrassilFirstAttackDMG, kAtk}}, {}, false, 1}};
         for (bool on : {true, true, false, true, true, false, true, true})
           g.push_back({{{s.streviaVendrassilConsecutiveSlashDMG, kAtk}}, {}, on, 1});
         g.push_back({{{s.streviaVendrassilLastAttackDMG, kAtk}}, {}, false, 1});
         return std::vector{one(s, {{s.streviaOrriskalSlashingDMG, kAtk}}, {}, E::electro, A::skill),
                            loop(s, g, E::electro, A::burst)};
       }},
      {"orzella", nullptr,
       [](const CalcState& s) {
         return std::vector{one(s, {{s.orzellaNyxetsATKDMG, kAtk}}, {}, E::electro, A::skill)};
       }},
      {"kestrin",
       [](CalcState& s) {
         s.kestrinc2On = true;
         s.kestrinc2stack = 3;
       },
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.ratio1hitDMG * s.kestrinSkivvarMalverreDMG / 100, kAtk}}, {}, E::anemo, A::normal),
             one(s, {{s.kestrinBellamornFivefoldRiteDMG, kAtk}}, {12}, E::anemo, A::burst)};
       }},
      {"zerevan", nullptr,
       [](const CalcState& s) {
         return std::vector{one(s, {{s.zerevanOmbrevastRushATKDMG, kAtk}, {s.zerevanOmbrevastRushEMDMG, kEM}}, {},
                                E::dendro, A::skill),
                            one(s, {{s.zerevanQuorindelInstanceATKDMG, kAtk}, {s.zerevanQuorindelInstanceEMDMG, kEM}},
                                {std::min(s.finalEM * 0.1, 100.0)}, E::dendro, A::burst)};
       }},
      {"karveth",
       [](CalcState& s) {
         s.karvethc1On = s.karvethc2On = s.karvethc6On = true;
         s.karvethc6stack = 4;
       },
       [](const CalcState& s) {
         return std::vector{
             one(s, {{s.karvethSkarvessaFieldATKDMG, kAtk}, {s.karvethSkarvessaFieldHPBonus, kHP}, {3.6, kHP}}, {50},
                 E::pyro, A::skill),
             one(s, {{s.karvethUrsavelATKDMG, kAtk}, {s.karvethUrsavelHPBonus, kHP}, {6, kHP}}, {}, E::pyro, A::burst,
                 {.alonebonusCD = 60, .alonebonusCR = 10})};
       }},
      {"lommen", [](CalcState& s) { s.lommenc6On = true; },
       [](const CalcState& s) {
         const double h = (s.lommenPerridaneHealing * s.finalHP / 100 + s.lommenPerridaneHealingFix) *
                          (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
         return std::vector{one(s, {{s.lommenNerrowinDMG, kAtk}, {8, kHP}}, {}, E::dendro, A::burst),
                            DamageTriple{h, 0, 0}};
       }},
      {"adrissa", [](CalcState& s) { s.adrissac1On = true; },
       [](const CalcState& s) {
         return std::vector{one(s, {{s.adrissaOstrellinDMG, kAtk}}, {40}, E::anemo, A::skill),
                            one(s, {{s.adrissaTirrowenBurstDMG, kAtk}}, {}, E::anemo, A::burst)};
       }},
      {"tarvanne", [](CalcState& s) { s.tarvanneqOn = true; },
       [](const CalcState& s) {
         auto g = [&](double r) { return Group{{{r, kAtk}}, {}, false, 1}; };
         // Hit 3 strikes twice in a loop.
         return std::vector{
             one(s, {{s.ratio4hitDMG, kAtk}}, {}, E::geo, A::normal),
             loop(s, {g(s.ratio1hitDMG), g(s.ratio2hitDMG), g(s.ratio3hitDMG), g(s.ratio3hitDMG), g(s.ratio4hitDMG)},
                  E::geo, A::normal)};
       }},
  };
  return list;
}

CalcState stateFor(const Case& c) {
  return qmtest::builtFor(c.character, [&](CalcState& s) {
    if (c.options) c.options(s);
  });
}

TEST(CardLines, EveryCharacterMatchesTheFormula) {
  std::set<std::string> seen;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.character);
    seen.insert(c.character);
    const CalcState s = stateFor(c);
    const std::vector<CardLine> lines = cardLines(s);
    const std::vector<DamageTriple> want = c.expected(s);
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(lines[i].label);
      EXPECT_EQ(lines[i].values.nc, want[i].nc);
      EXPECT_EQ(lines[i].values.exp, want[i].exp);
      EXPECT_EQ(lines[i].values.c, want[i].c);
      EXPECT_GT(want[i].nc, 0.0);
    }
  }
  // Every built-in character has its lines checked here.
  for (const auto& c : qm::characterinfo()) {
    if (c.key == "diy") continue;
    EXPECT_TRUE(seen.contains(std::string(c.key))) << c.key << " has no case";
  }
}

TEST(CardLines, OptionsThatChangeTheShapeOfALine) {
  CalcState s;
  s.character = "vorhun";
  s.vorhunqOn = false;
  buildcalc(s);
  ASSERT_EQ(cardLines(s).size(), 1u);
  // Without the burst the loop is physical, five hits, whatever the talent says.
  s.vorhuntalent4On = true;
  buildcalc(s);
  auto g = [&](double r) { return Group{{{r, kAtk}}, {}, true, 1}; };
  const DamageTriple phys =
      loop(s, {g(s.ratio1hitDMG), g(s.ratio2hitDMG), g(s.ratio3hitDMG), g(s.ratio3hitDMG), g(s.ratio4hitDMG)},
           E::physical, A::normal);
  EXPECT_EQ(cardLines(s)[0].values.nc, phys.nc);
  EXPECT_EQ(cardLines(s)[0].colours, elementSwatches("physical"));

  // Aggravate reaches only the hits whose reaction flag is off: with the
  // flags of the table the loop is smaller than with every hit reacting.
  s.vorhunqOn = s.aggravateOn = true;
  buildcalc(s);
  auto e = [&](double r, bool ign) { return Group{{{r, kAtk}, {150, kEM}}, {}, ign, 1}; };
  const DamageTriple all = loop(s,
                                {e(s.ratio1hitDMG, false), e(s.ratio2hitDMG, false), e(s.ratio3hitDMG, false),
                                 e(s.ratio4hitDMG, false), e(s.ratio4hitDMG, false), e(s.ratio5hitDMG, false)},
                                E::electro, A::normal);
  EXPECT_LT(cardLines(s)[0].values.nc, all.nc);

  // sennali: one green bar 800 long without the team buff, three values with it.
  CalcState b;
  b.character = "sennali";
  buildcalc(b);
  std::vector<CardLine> core = cardLines(b);
  ASSERT_EQ(core.size(), 1u);
  EXPECT_EQ(core[0].kind, LineKind::valueRow);
  EXPECT_EQ(core[0].bars, (std::array<double, 3>{800, 0, 0}));
  EXPECT_EQ(core[0].colours.nc, (Swatch{"green", 500}));
  b.faylinneconstellation2On2 = true;
  buildcalc(b);
  core = cardLines(b);
  ASSERT_EQ(core.size(), 1u);
  EXPECT_DOUBLE_EQ(core[0].bars[1], 480);
  EXPECT_DOUBLE_EQ(core[0].bars[2], 800);
  EXPECT_EQ(core[0].colours, elementSwatches("dendro"));
  EXPECT_EQ(core[0].texts[1], fmt::oneDecimal(1.2 * b.bellanthcoreDMG));

  // faylinne's Elemental Mastery extra and crit rate: none at 200, capped above 1000.
  for (auto [em, cr] : {std::pair{200, 0.0}, std::pair{201, 0.03}, std::pair{1500, 24.0}}) {
    CalcState f = qmtest::builtFor("faylinne");
    f.finalEM = em;
    const DamageTriple want =
        one(f, {{f.faylinneDunsvariPurificationATKDMG, kAtk}, {f.faylinneDunsvariPurificationEMDMG, kEM}},
            {0, em <= 200 ? 0.0 : std::min((em - 200) * 0.1, 80.0)}, E::dendro, A::skill, {.alonebonusCR = cr});
    EXPECT_EQ(cardLines(f)[0].values.exp, want.exp) << em;
  }
}

TEST(CardLines, LabelsAreJoinedExactly) {
  struct L {
    const char* character;
    std::function<void(CalcState&)> set;
    std::vector<std::string> labels;
  };
  const L table[] = {
      {"velnira",
       [](CalcState& s) {
         s.ratioChargedAttackDMG = 160.96;
         s.vaporizebonus = 100;
         s.velniraCandravalDMG = 200;
       },
       {"Charged Attack Damage:(160.96%) Vaporize:(150.0%)", "Candraval DMG:(200.0%)Vaporize:(150.0%)"}},
      {"tervane", [](CalcState& s) { s.meltbonus = 100; }, {"Glissara Arrow All:", "Glissara Arrow AllMelt:(150.0%)"}},
      {"callisra", nullptr, {"Dorrisel/per loop:", "Dorrisel/per loopVaporize:147Type"}},
      {"talvessa",
       [](CalcState& s) {
         s.talvessaHiddenArtKaldevornSorrevalDMG = 300;
         s.talvessaResolvestack = 0;
       },
       {"Sorreval:(300.0%) + Resolve Bonus:(0.00%)"}},
      {"siraven",
       [](CalcState& s) {
         s.siravenThrenvaleDMG = 12.5;
         s.siravenMarquelleDMG = 9;
         s.vaporizebonus = 100;
       },
       {"Threnvale Damage:(12.5%)Vaporize:(200.0%)", "Marquelle Damage:(9.0% × 3)"}},
      {"zerevan",
       [](CalcState& s) {
         s.zerevanOmbrevastRushATKDMG = 1;
         s.zerevanOmbrevastRushEMDMG = 2;
         s.zerevanQuorindelInstanceATKDMG = 3;
         s.zerevanQuorindelInstanceEMDMG = 4;
       },
       {"Ombrevast Rush DMG:(1.0%ATK + 2.0%EM)", "Quorindel Single Instance DMG:(3.0%ATK + 4.0%)"}},
      {"lommen",
       [](CalcState& s) {
         s.lommenNerrowinDMG = 10;
         s.lommenPerridaneHealing = 2;
         s.lommenPerridaneHealingFix = 100;
         s.finalHP = 10000;
         s.HBpercent = 0;
         s.healingreceivedpercent = 0;
       },
       {"Nerrowin DMG:(10.0%)", "Perridane Healing:300.00(2.0%HP+100.0)"}},
      {"kestrin",
       [](CalcState& s) {
         s.kestrinSkivvarMalverreDMG = 20;
         s.kestrinBellamornFivefoldRiteDMG = 50;
       },
       {"Skivvar: Malverre 1-Hit DMG:(20.0%1-Hit Damage)", "Bellamorn: Fivefold Rite DMG:(50.0% ×5)"}},
      {"sennali",
       [](CalcState& s) {
         s.bellanthcorebonus = 100;
         s.bellanthcoreDMG = 812.46;
       },
       {"Bellanth Cores Bloom:(400.0%) DMG:812.5"}},
      {"diy", nullptr, {}},
  };
  for (const L& l : table) {
    SCOPED_TRACE(l.character);
    CalcState s = qmtest::builtFor(l.character);
    if (l.set) l.set(s);
    std::vector<std::string> got;
    for (const CardLine& c : cardLines(s)) got.push_back(c.label);
    EXPECT_EQ(got, l.labels);
  }
}

TEST(CardLines, BarsWithoutANonCriticalValue) {
  EXPECT_EQ(cardBars({0, 0, 0}), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(cardBars({std::nan(""), 1, 2}), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(cardBars({100, 150, 300}), (std::array<double, 3>{400, 600, 1200}));
  // A line with no damage: no bars and "0.0"; one that is not finite: "-".
  CalcState s = qmtest::builtFor("orzella");
  s.finalATK = 0;
  CardLine l = cardLines(s)[0];
  EXPECT_EQ(l.bars, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(l.texts, (std::array<std::string, 3>{"0.0", "0.0", "0.0"}));
  s.finalATK = std::numeric_limits<double>::infinity();
  l = cardLines(s)[0];
  EXPECT_EQ(l.bars, (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(l.texts[0], "-");
}

// ---- Regions -------------------------------------------------------------------------

TEST(CardRegions, StatRowsRoundHalvesAway) {
  CalcState s;
  s.finalATK = 845.5;
  s.baseATK = 700;
  s.bonusATK = 145.5;
  s.finalHP = 845.49;
  s.finalCR = 5;
  s.finalEM = 100;
  const auto rows = cardStatRows(s);
  EXPECT_EQ(rows[0].value, "846");
  EXPECT_EQ(rows[0].second, "700 + 146");
  EXPECT_EQ(rows[1].value, "845");
  EXPECT_EQ(rows[4].value, "5.0%");
  EXPECT_EQ(rows[6].value, "100");
  EXPECT_TRUE(rows[3].second.empty());
}

TEST(CardRegions, ArtifactPanels) {
  CalcState s;
  s.artifact3mainstatcat = 6;  // no Sands code
  s.artifact4mainstatcat = mainstat::kPhysical;
  s.artifact5mainstatcat = mainstat::kHealingBonus;
  s.stat1CDpercentOn = true;
  s.stat1CDpercent = 7.8;
  s.stat1atkOn = true;
  s.stat1atk = 0;
  s.stat1atkpercentOn = true;
  s.stat1atkpercent = 9;
  buildcalc(s);
  const auto p = cardArtifactPanels(s);
  ASSERT_EQ(p[0].rows.size(), 4u);
  EXPECT_TRUE(p[0].hasMain);
  // Table order, not state order: ATK%, then CRIT DMG, then flat ATK.
  EXPECT_EQ(p[0].rows[1].key, "ATK");
  EXPECT_EQ(p[0].rows[1].value, "9.0%");
  EXPECT_EQ(p[0].rows[2].key, "Critical Damage");
  EXPECT_EQ(p[0].rows[2].valueSize, 16);
  EXPECT_EQ(p[0].rows[3].value, "0");
  EXPECT_FALSE(p[2].hasMain);
  EXPECT_TRUE(p[2].rows.empty());
  EXPECT_EQ(p[3].rows[0].key, "Physical Damage");
  EXPECT_EQ(p[3].rows[0].value, fmt::asIs(s.a4PhysicalDMGpercentvalue) + "%");
  EXPECT_EQ(p[4].rows[0].key, "Healing Bonus");
  EXPECT_EQ(p[4].icon, "images/Icon_Circlet.png");
}

// Every sub-stat flag of every piece, in the panels' order, and every main-stat code.
TEST(CardRegions, EveryFlagAndCodeOfThePanels) {
#define QM_ALL_SUBS(N)                                                                                         \
  s.stat##N##atkpercentOn = s.stat##N##hppercentOn = s.stat##N##defpercentOn = s.stat##N##CRpercentOn =        \
      s.stat##N##CDpercentOn = s.stat##N##EMOn = s.stat##N##ERpercentOn = s.stat##N##atkOn = s.stat##N##hpOn = \
          s.stat##N##defOn = true;                                                                             \
  s.stat##N##atkpercent = 1.5;                                                                                 \
  s.stat##N##hppercent = 2.5;                                                                                  \
  s.stat##N##defpercent = 3.5;                                                                                 \
  s.stat##N##CRpercent = 4.5;                                                                                  \
  s.stat##N##CDpercent = 5.5;                                                                                  \
  s.stat##N##EM = 6;                                                                                           \
  s.stat##N##ERpercent = 7.5;                                                                                  \
  s.stat##N##atk = 8;                                                                                          \
  s.stat##N##hp = 9;                                                                                           \
  s.stat##N##def = 10
  CalcState s;
  QM_ALL_SUBS(1);
  QM_ALL_SUBS(2);
  QM_ALL_SUBS(3);
  QM_ALL_SUBS(4);
  QM_ALL_SUBS(5);
#undef QM_ALL_SUBS
  s.artifact3mainstatcat = s.artifact4mainstatcat = s.artifact5mainstatcat = 0;
  const std::vector<std::pair<std::string_view, std::string>> subs{{"ATK", "1.5%"},
                                                                   {"HP", "2.5%"},
                                                                   {"DEF", "3.5%"},
                                                                   {"Critical Rate", "4.5%"},
                                                                   {"Critical Damage", "5.5%"},
                                                                   {"EM", "6"},
                                                                   {"Energy Recharge", "7.5%"},
                                                                   {"ATK", "8"},
                                                                   {"HP", "9"},
                                                                   {"DEF", "10"}};
  const auto panels = cardArtifactPanels(s);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& rows = panels[i].rows;
    const std::size_t first = panels[i].hasMain ? 1 : 0;
    ASSERT_EQ(rows.size(), first + 10) << i;
    for (std::size_t k = 0; k < 10; ++k) {
      EXPECT_EQ(rows[first + k].key, subs[k].first) << i << " " << k;
      EXPECT_EQ(rows[first + k].value, subs[k].second) << i << " " << k;
    }
  }
  EXPECT_TRUE(panels[0].hasMain && panels[1].hasMain);
  EXPECT_FALSE(panels[2].hasMain || panels[3].hasMain || panels[4].hasMain);

  const std::vector<std::vector<std::string_view>> keys{
      {"HP", "ATK", "DEF", "EM", "Energy Recharge"},
      {"HP", "ATK", "DEF", "EM", "Physical Damage", "Pyro Damage", "Hydro Damage", "Cryo Damage", "Electro Damage",
       "Anemo Damage", "Geo Damage", "Dendro Damage"},
      {"HP", "ATK", "DEF", "EM", "Critical Rate", "Critical Damage", "Healing Bonus"}};
  for (int code = 1; code <= 13; ++code) {
    CalcState m;
    m.artifact3mainstatcat = m.artifact4mainstatcat = m.artifact5mainstatcat = code;
    buildcalc(m);
    const auto p = cardArtifactPanels(m);
    for (std::size_t slot = 0; slot < 3; ++slot) {
      const auto& want = keys[slot];
      const bool has = code <= static_cast<int>(want.size());
      ASSERT_EQ(p[slot + 2].hasMain, has) << slot << " " << code;
      if (!has) continue;
      EXPECT_EQ(p[slot + 2].rows[0].key, want[static_cast<std::size_t>(code - 1)]);
      // EM is a whole number; every other main stat a percentage, 9.0% style.
      const std::string& v = p[slot + 2].rows[0].value;
      EXPECT_EQ(v.back() == '%', code != 4) << v;
      if (code != 4) {
        EXPECT_NE(v.find('.'), std::string::npos) << v;
      }
    }
  }
}

TEST(CardRegions, EveryChipShowsAloneAndAgreesWithTheAnyBuffFlag) {
  ASSERT_EQ(cardChips().size(), 51u);
  for (std::size_t i = 0; i < cardChips().size(); ++i)
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(cardChips()[i].flag, cardChips()[j].flag) << i;

  CalcState none;
  buildcalc(none);
  EXPECT_TRUE(cardChipLabels(none).empty());
  EXPECT_FALSE(none.anyteambuffOn);
  for (const CardChipDesc& c : cardChips()) {
    CalcState s;
    s.character = "callisra";
    s.*c.flag = true;
    buildcalc(s);
    EXPECT_EQ(cardChipLabels(s).size(), 1u);
    EXPECT_TRUE(s.anyteambuffOn);
  }
  // A character's own effect is no chip.
  for (auto [flag, who] :
       {std::pair{&CalcState::olmveridanOn, "lommen"}, std::pair{&CalcState::talvessaeOn, "talvessa"}}) {
    CalcState s;
    s.character = who;
    s.*flag = true;
    buildcalc(s);
    EXPECT_TRUE(cardChipLabels(s).empty()) << who;
    EXPECT_FALSE(s.anyteambuffOn) << who;
  }
}

TEST(CardRegions, ChipLabelsEnemyAndNote) {
  CalcState s;
  s.geo2On = s.holgarqOn = s.manualatkOn = s.manualatkpercentOn = s.lirabelqOn = true;
  s.manualatk = -50;
  s.manualatkpercent = 12;
  s.holgarbasicatk = 500;
  s.holgarqlv = 8;
  const auto labels = cardChipLabels(s, [](std::string_view k) { return "<" + std::string(k) + ">"; });
  // A key right after a key or a number starts the chip's next label.
  EXPECT_EQ(labels, (std::vector<std::vector<std::string>>{
                        {"<2 Geo>: <DMG> +15% <Enemy GEO res> -20%"},
                        {"<Holgar(burst)>", "<Holgar Basic atk>:500", "<Holgar Burst lv>:8"},
                        {"<Lirabel(burst)>", "<Lirabel def>:2000", "<Lirabel Burst lv>:8", "<Party Elemental Types>:3"},
                        {"<Bonus atk>:-50"},
                        {"<Bonus atk>:12%"},
                    }));
  s.enemylv = 93;
  EXPECT_EQ(cardEnemyTexts(s)[1], "EnemyLv: 93");
  EXPECT_EQ(cardEnemyTexts(s)[0], "Enemytype: " + std::string(enemyInfo(s.enemytype).name));
  EXPECT_EQ(cardNoteLine(s), "");
  s.cardnote = "hi";
  EXPECT_EQ(cardNoteLine(s), "Note:hi");
}

// ---- Rating request ---------------------------------------------------------------------

std::vector<std::string> queryNames(const std::string& q) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at <= q.size()) {
    std::size_t amp = q.find('&', at);
    if (amp == std::string::npos) amp = q.size();
    const std::string pair = q.substr(at, amp - at);
    names.push_back(pair.substr(0, pair.find('=')));
    at = amp + 1;
  }
  return names;
}

TEST(Rating, QueryHoldsTheSixtyFourParametersInOrder) {
  CalcState s;
  s.character = "callisra";
  s.stat2CRpercent = 5.8;  // not ticked: still sent
  s.stat4EM = 23;
  const std::string q = ratingQuery(s);
  const auto names = queryNames(q);
  ASSERT_EQ(names.size(), 64u);
  std::vector<std::string> want{"cid"};
  const char* subs[] = {"atkpercent", "hppercent", "defpercent", "EM", "ERpercent",
                        "CRpercent",  "CDpercent", "atk",        "hp", "def"};
  const char* piece[] = {"f", "p", "s", "g", "c"};
  for (int n = 1; n <= 5; ++n) {
    want.push_back(std::string(piece[n - 1]) + "star");
    want.push_back(std::string(piece[n - 1]) + "lv");
    if (n >= 3) want.push_back("artifact" + std::to_string(n) + "mainstatcat");
    for (const char* sub : subs) want.push_back("stat" + std::to_string(n) + sub);
  }
  EXPECT_EQ(names, want);
  EXPECT_EQ(q.rfind("cid=10000049&fstar=5&flv=20&stat1atkpercent=0.0&", 0), 0u) << q;
  EXPECT_NE(q.find("&stat2CRpercent=5.8&"), std::string::npos);
  EXPECT_NE(q.find("&stat4EM=23&"), std::string::npos);

  s.character = "diy";
  EXPECT_EQ(ratingQuery(s).rfind("cid&fstar=", 0), 0u);
  EXPECT_EQ(ratingUrl("https://rate.example/", s).rfind("https://rate.example/?cid&", 0), 0u);
}

TEST(Rating, RepliesAreCheckedWholeBeforeAnyTextChanges) {
  const RatingTexts before{"B", "50", {"1", "2", "3", "4", "5"}};
  const RatingTexts fallback{"-", "0", {"1", "2", "3", "4", "5"}};
  const std::string good =
      R"({"allpt":35.5,"stat1pt":12,"stat2pt":7.5,"stat3pt":0,"stat4pt":1,"stat5pt":2.49,"result":"A"})";
  struct R {
    int status;
    std::string body;
    bool rated;
    RatingTexts want;
  };
  const R table[] = {
      {200, good, true, {"A", "36", {"12", "8", "0", "1", "2"}}},
      {500, good, false, fallback},
      {0, "", false, fallback},  // no reply
      {200, "garbage", false, fallback},
      {200, "[1,2]", false, fallback},
      // One unreadable field: nothing of the reply is taken.
      {200, R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":"x","stat4pt":1,"stat5pt":1,"result":"A"})", false,
       fallback},
      {200, R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":1,"result":"A"})", false, fallback},
      {200, R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":7})", false, fallback},
      {200,
       R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5})",
       true,
       {"", "35", {"1", "2", "3", "4", "5"}}},
      {200, "{\"allpt\":" + std::string(100000, '[') + "}", false, fallback},
      // A rank is a few characters and a point a few digits: longer is no rating.
      {200,
       R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":")" +
           std::string(7 * 1024 * 1024, 'S') + "\"}",
       false, fallback},
      {200, R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"SSSSSSSSS"})", false,
       fallback},
      {200,
       R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"SSSSSSSS"})",
       true,
       {"SSSSSSSS", "35", {"1", "2", "3", "4", "5"}}},
      {200,
       R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"\u3042\u3044\u3046\u3048\u304a\u304b\u304d\u304f"})",
       true,
       {"\u3042\u3044\u3046\u3048\u304a\u304b\u304d\u304f", "35", {"1", "2", "3", "4", "5"}}},
      {200, R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":-123456789,"stat4pt":4,"stat5pt":5,"result":"A"})", false,
       fallback},
      {200,
       R"({"allpt":99999999,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"A"})",
       true,
       {"A", "99999999", {"1", "2", "3", "4", "5"}}},
  };
  for (const R& r : table) {
    SCOPED_TRACE(r.body.substr(0, 60));
    HttpReply reply;
    reply.status = r.status;
    reply.body = r.body;
    if (r.status == 0) reply.error = "Connection refused";
    const RatingOutcome o = applyRatingReply(before, reply);
    EXPECT_EQ(o.rated, r.rated);
    EXPECT_EQ(o.texts, r.want);
    EXPECT_EQ(o.problem.empty(), r.rated);
  }
  HttpReply big;
  big.status = 200;
  big.body = good;
  const std::string line = ratingConsoleLine("https://user:pw@rate.example/?cid=1", big);
  EXPECT_EQ(line.find("35.5"), std::string::npos);  // no body on the console
  EXPECT_NE(line.find("200"), std::string::npos);
  // Scheme, host, port and path only: the query may carry a token.
  EXPECT_NE(line.find("rating: https://rate.example/ -> "), std::string::npos) << line;
  EXPECT_EQ(line.find("pw"), std::string::npos) << line;
  // However the password is written, nothing of it reaches the line.
  for (const char* url : {"http://dave:Rate/PW@127.0.0.1:9/r?cid=1", "http://dave:12/34@127.0.0.1:9/r",
                          "http://dave:Rate?PW@127.0.0.1:9", "http://dave:Rate#PW@127.0.0.1:9"}) {
    const std::string l = ratingConsoleLine(url, big);
    for (const char* secret : {"Rate", "PW", "dave", "34"}) EXPECT_EQ(l.find(secret), std::string::npos) << l;
  }
}

// ---- File name and qm-eval -----------------------------------------------------------------

TEST(CardFile, NameFromTheLocalTime) {
  LocalTime t;
  ASSERT_TRUE(parseLocalTime("2024-03-05T14:07:09", t));
  EXPECT_EQ(cardFileName("tervane", t), "tervane20240305140709.png");
  ASSERT_TRUE(parseLocalTime("2024-12-31T09:05:03", t));
  EXPECT_EQ(cardFileName("diy", t), "diy20241231090503.png");
  EXPECT_EQ(cardFileName("../x", t), "___x20241231090503.png");
  for (const char* bad : {"2024-03-05 14:07:09", "2024-13-05T14:07:09", "2024-03-05T24:00:00", "x"})
    EXPECT_FALSE(parseLocalTime(bad, t)) << bad;
}

TEST(CardEval, KeysOnTheStateAsLeft) {
  const EvalRun r = runQmEval(R"({"set":{"character":"tervane"},"cardLines":true,"ratingQuery":true,
    "ratingReply":[[200,"{\"allpt\":35.5,\"stat1pt\":1,\"stat2pt\":2,\"stat3pt\":3,\"stat4pt\":4,\"stat5pt\":5,\"result\":\"S\"}"],[500,"x"]],
    "cardFileName":"2024-03-05T14:07:09"})");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = nlohmann::json::parse(r.out);
  ASSERT_EQ(out["cardLines"].size(), 2u);
  EXPECT_EQ(out["cardLines"][1]["label"], "Glissara Arrow AllMelt:(150.0%)");
  EXPECT_EQ(out["cardLines"][0]["bars"][0], 400.0);
  EXPECT_EQ(out["cardLines"][0]["texts"].size(), 3u);
  EXPECT_EQ(out["ratingQuery"].get<std::string>().rfind("cid=10000037&", 0), 0u);
  EXPECT_EQ(out["rating"][0], nlohmann::json::parse(R"({"rank":"S","total":"36","pieces":["1","2","3","4","5"]})"));
  EXPECT_EQ(out["rating"][1], nlohmann::json::parse(R"({"rank":"-","total":"0","pieces":["1","2","3","4","5"]})"));
  EXPECT_EQ(out["cardFileName"], "tervane20240305140709.png");
  EXPECT_EQ(runQmEval(R"({"cardFileName":"yesterday"})").status, 2);
  EXPECT_EQ(runQmEval(R"({"ratingReply":[[200]]})").status, 2);
}

}  // namespace

namespace {

// Every key the card passes to the translation lookup has a text in each language.
TEST(CardTexts, EveryKeyIsInEachLanguage) {
  std::set<std::string> keys{"Rank",
                             "*Rank system is just for fun",
                             "No buffs have been selected",
                             "Note:",
                             "Anything to Note:",
                             "Save Card",
                             "Character Damage Card",
                             "title",
                             "Orvanta",
                             "Non-Crit",
                             "Expectation",
                             "Crit",
                             "Enemytype",
                             "EnemyLv"};
  const Translate record = [&](std::string_view k) {
    keys.emplace(k);
    return std::string(k);
  };
  for (const CardBlockDesc& b : cardBlocks()) {
    for (bool flip : {false, true}) {
      CalcState s;
      s.character = std::string(b.character);
      s.vorhunqOn = s.faylinneconstellation2On2 = flip;
      cardLines(s, record);
    }
  }
  CalcState all;
  for (const CardChipDesc& c : cardChips()) all.*c.flag = true;
  cardChipLabels(all, record);
  for (const auto& r : cardStatRows(all)) keys.emplace(r.key);
  for (int code = 1; code <= 12; ++code) {
    all.artifact3mainstatcat = all.artifact4mainstatcat = all.artifact5mainstatcat = code;
    for (const auto& p : cardArtifactPanels(all))
      for (const auto& r : p.rows) keys.emplace(r.key);
  }
  for (const char* lang : {"en", "zh", "ja"}) {
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/assets/langs/" + lang + ".json");
    const auto j = nlohmann::json::parse(in);
    for (const std::string& k : keys) EXPECT_TRUE(j.contains(k)) << lang << ": " << k;
  }
}

}  // namespace
