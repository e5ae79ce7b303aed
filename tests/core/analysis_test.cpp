#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/analysis.h"
#include "calc/engine.h"
#include "calc/format.h"
#include "calc/roster.h"
#include "calc/tables.h"
#include "calc/talents.h"
#include "tests/core/damage_states.h"

namespace {

using qm::AttackType;
using qm::BaseSectionItem;
using qm::CalcState;
using qm::Element;
namespace an = qm::analysis;

// Every bonus 0, every RES multiplier 1, no DEF effect on ratios, CR 50, CD
// 100, ATK 2000 on base 1000; each test sets what its block reads.
CalcState plain(std::string_view character) {
  CalcState s = damage_states::neutralState();
  s.character = std::string(character);
  for (int* r : {&s.enemyPhysicalres, &s.enemyPyrores, &s.enemyHydrores, &s.enemyElectrores, &s.enemyCryores,
                 &s.enemyAnemores, &s.enemyGeores, &s.enemyDendrores})
    *r = 10;
  s.pyrelle4On = s.coravenne4On = s.ossadelOn = s.tolvessine4On = s.lirabelqOn = s.teodricc6On = false;
  return s;
}

// The texts of one block's rows: "ATK+10% DMG+4.5% ATK+5.8% DMG+2.6%".
std::vector<std::string> rowTexts(const an::AnalysisView& v) {
  std::vector<std::string> out;
  for (const qm::AnalysisRow& r : v.rows) {
    std::string t = qm::labelText(an::cellLabel(r.first)) + " " + qm::labelText(an::cellText(r.first));
    if (r.second) t += " " + qm::labelText(an::cellLabel(*r.second)) + " " + qm::labelText(an::cellText(*r.second));
    out.push_back(t);
  }
  return out;
}

// The gain texts of the row of a kind in the character's first block.
std::vector<std::string> gains(const CalcState& s, an::RowKind kind, std::size_t block = 0) {
  const auto views = an::analysisFor(s);
  EXPECT_GT(views.size(), block);
  if (views.size() <= block) return {};
  const an::AnalysisView& v = views[block];
  for (std::size_t i = 0; i < v.rows.size(); ++i) {
    if (v.block->rows[i].kind != kind) continue;
    std::vector<std::string> out{v.rows[i].first.dmgSuffix};
    if (v.rows[i].second) out.push_back(v.rows[i].second->dmgSuffix);
    return out;
  }
  ADD_FAILURE() << "no row of that kind";
  return {};
}
std::vector<std::string> G(std::initializer_list<const char*> texts) {
  std::vector<std::string> out;
  for (const char* t : texts) out.push_back(std::string("+") + t + "%");
  return out;
}

using K = an::RowKind;

// ---- Rows and order --------------------------------------------------------------------

TEST(Analysis, EveryBlockHasItsRowsInOrder) {
  struct Case {
    const char* character;
    int width, height;
    bool icon;
    const char* target;
    std::vector<K> rows;
  };
  const std::vector<K> five{K::atk, K::critRate, K::critDamage, K::damageBonus, K::res};
  auto with = [&](std::initializer_list<K> more) {
    std::vector<K> r = five;
    r.insert(r.end(), more);
    return r;
  };
  const Case cases[] = {
      {"tervane", 500, 500, true, "Glissara Arrow All", with({K::em})},
      {"callisra", 500, 500, true, "Dorrisel/per loop", five},
      {"sivette", 500, 500, true, "Drevanni(Cutting)", with({K::em})},
      {"talvessa", 560, 500, true, "Sorreval", with({K::er})},
      {"velnira", 500, 500, true, "Charged Attack Damage", with({K::em, K::hp})},
      {"brenwyn", 500, 500, true, "Brannvel Sword", five},
      {"gummel", 500, 500, true, "Dorrak Skarnelt Combo Slash", with({K::def})},
      {"pellarn", 500, 500, true, "High Plunge Damage", five},
      {"quessa", 560, 500, true, "Tesmorai: Kirravel DMG", with({K::em})},
      {"faylinne", 560, 500, true, "Dunsvari Purification DMG", with({K::em})},
      {"strevia", 560, 500, true, "Vendrassil Last Attack DMG", with({K::em})},
      {"zerevan", 560, 500, true, "Quorindel Single Instance DMG", with({K::em})},
      {"orzella", 560, 500, true, "Nyxet\u2019s ATK DMG", with({K::em})},
      {"kestrin", 560, 500, true, "Skivvar: Malverre 1-Hit DMG", five},
      {"marrek", 500, 500, true, "Moirevan 2-Hit Damage", with({K::hp})},
      {"pipsa", 500, 500, true, "Furnivane Damage", with({K::em, K::er})},
      {"loranth", 500, 500, true, "Lanvesse Sword:Pellavorn rain sword Damage", with({K::er})},
      {"siraven",
       500,
       500,
       true,
       "Marquelle Damage",
       {K::hp, K::critRate, K::critDamage, K::damageBonus, K::res, K::er}},
      {"dovrasi", 500, 500, true, "Lisvandre1-Hit Damage", {K::atk, K::hp, K::damageBonus, K::res, K::healingBonus}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    const auto blocks = an::blocksFor(c.character);
    ASSERT_EQ(blocks.size(), 1u);
    const an::AnalysisBlock& b = *blocks[0];
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.iconCard, c.icon);
    EXPECT_FALSE(b.notice);
    EXPECT_EQ(qm::labelText(an::targetLine(b)), std::string("Analysis Target:") + c.target);
    std::vector<K> kinds;
    for (const an::RowDesc& r : b.rows) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, c.rows);
  }
}

TEST(Analysis, RowLabelsOfEachKind) {
  CalcState s = plain("velnira");
  s.velniraeOn = true;
  const auto v = an::analysisFor(s);
  ASSERT_EQ(v.size(), 1u);
  const auto texts = rowTexts(v[0]);
  ASSERT_EQ(texts.size(), 7u);
  // finalATK 2000 on base 1000; CR 50, CD 100; no bonus; RES 10; EM 400.
  EXPECT_EQ(texts[0], "ATK+10% DMG+5.0% ATK+5.8% DMG+2.9%");
  EXPECT_EQ(texts[1], "Crit Rate+10% DMG+6.7% Crit Rate+3.9% DMG+2.6%");
  EXPECT_EQ(texts[2], "Crit Damage+10% DMG+3.3% Crit Damage+7.8% DMG+2.6%");
  EXPECT_EQ(texts[3], "Damage Bonus+10% DMG+10.0%");
  EXPECT_EQ(texts[4], "RES debuff+10% DMG+11.1%");
  EXPECT_EQ(texts[5].substr(0, 8), "EM+100 D");
  EXPECT_EQ(texts[6], "HP+10% DMG+0.0% HP+5.8% DMG+0.0%");
  EXPECT_FALSE(v[0].rows[0].first.secondary);
  EXPECT_TRUE(v[0].rows[0].second->secondary);
}

// ---- Dispatch ---------------------------------------------------------------------------

TEST(Analysis, BrunovHasTwoBlocksTheOthersTheirOwnAndTheRestTheNotice) {
  const auto brunov = an::blocksFor("brunov");
  ASSERT_EQ(brunov.size(), 2u);
  EXPECT_TRUE(brunov[0]->iconCard);
  EXPECT_EQ(brunov[0]->height, 500);
  EXPECT_EQ(brunov[0]->rows.back().kind, K::em);
  EXPECT_FALSE(brunov[1]->iconCard);
  EXPECT_EQ(brunov[1]->width, 500);
  EXPECT_EQ(brunov[1]->height, 300);
  EXPECT_EQ(brunov[1]->rows.size(), 5u);
  EXPECT_EQ(brunov[1]->rows.back().kind, K::res);
  EXPECT_EQ(qm::labelText(an::targetLine(*brunov[1])), "Analysis Target:Ulvemar Normal Attack Damage");

  // A character that registers no analysis shows the notice alone; one that
  // does shows its blocks and never the notice. (The characters with an
  // analysis are pinned one by one in EveryBlockHasItsRowsInOrder.)
  int notices = 0;
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    SCOPED_TRACE(c.key);
    const auto blocks = an::blocksFor(c.key);
    const std::size_t own = qm::characterParts(c.key)->analysis.size();
    if (own == 0) {
      ++notices;
      ASSERT_EQ(blocks.size(), 1u);
      EXPECT_TRUE(blocks[0]->notice);
      EXPECT_EQ(blocks[0]->width, 300);
      EXPECT_EQ(blocks[0]->height, 300);
      EXPECT_TRUE(blocks[0]->rows.empty());
    } else {
      ASSERT_EQ(blocks.size(), own);
      for (const an::AnalysisBlock* b : blocks) EXPECT_FALSE(b->notice);
    }
  }
  EXPECT_GT(notices, 0);
  ASSERT_EQ(an::blocksFor("diy").size(), 1u);
  EXPECT_TRUE(an::blocksFor("diy")[0]->notice);  // the custom character has no analysis
  EXPECT_TRUE(an::blocksFor("nobody").empty());
  EXPECT_TRUE(an::blocksFor("").empty());
}

// ---- Edge cases of the rules ------------------------------------------------------------

TEST(Analysis, MeltAndVaporizeMastery) {
  for (const char* who : {"tervane", "sivette", "pipsa", "brunov"}) {
    SCOPED_TRACE(who);
    CalcState s = plain(who);
    s.finalEM = 0;
    EXPECT_EQ(gains(s, K::em), G({"18.5", "4.5"}));
    s.pyrelle4On = true;
    EXPECT_EQ(gains(s, K::em), G({"16.1", "3.9"}));
  }
  // A physical hit neither melts nor vaporizes.
  CalcState v = plain("velnira");
  v.finalEM = 0;
  v.velniraeOn = false;
  EXPECT_EQ(gains(v, K::em), G({"0.0", "0.0"}));
  v.velniraeOn = true;
  EXPECT_EQ(gains(v, K::em), G({"18.5", "4.5"}));
  // Any mastery a loaded build holds: no overflow in 25e or 9e + 12600.
  v.finalEM = 2000000000;
  EXPECT_EQ(gains(v, K::em), G({"0.0", "0.0"}));
}

TEST(Analysis, TalvessaEnergyRecharge) {
  CalcState s = plain("talvessa");
  s.ElectroDMGpercent = 50;  // S = 1.5
  s.finalER = 150;
  EXPECT_EQ(gains(s, K::er), G({"2.7", "1.7"}));
  s.coravenne4On = true;
  s.finalER = 200;
  EXPECT_EQ(gains(s, K::er), G({"4.3", "2.8"}));
  // At 290 the +10 step reaches the cap exactly and still counts in full.
  s.finalER = 290;
  s.eburstDMGpercent = 72.5;  // S = 2.225
  EXPECT_EQ(gains(s, K::er), G({"2.9", "1.9"}));
  // At 296 only the point below the cap counts.
  s.finalER = 296;
  s.eburstDMGpercent = 74;  // S = 2.24: +1 and +1 point of burst bonus
  EXPECT_EQ(gains(s, K::er)[0], "+" + qm::fmt::fixed(((2.24 + 0.01 + 0.04) / 2.24 - 1) * 100, 1) + "%");
}

TEST(Analysis, OssadelStepsAsTheEngineCountsIt) {
  CalcState s = plain("talvessa");
  s.ossadelOn = true;
  s.weaponref = 1;
  s.baseATK = 1000;
  s.finalATK = 2000;
  s.ElectroDMGpercent = 50;  // S = 1.5; the Electro step adds 0.04 and 0.026
  auto expected = [&](double atkStep, double electro) {
    return "+" + qm::fmt::fixed(qm::damageGain((2000 + atkStep) * (1.5 + electro), 2000 * 1.5), 1) + "%";
  };
  // 28 points of base ATK per 100 ER: +10 ER is 2.8 % of base ATK below the cap.
  s.finalER = 360;
  EXPECT_EQ(gains(s, K::er), std::vector<std::string>({expected(28, 0.04), expected(18.2, 0.026)}));
  // 78.4 % now, capped at 80: the step is the 1.6 % left.
  s.finalER = 380;
  EXPECT_EQ(gains(s, K::er), std::vector<std::string>({expected(16, 0.04), expected(16, 0.026)}));
  // Past the cap nothing is left.
  s.finalER = 386;
  EXPECT_EQ(gains(s, K::er), std::vector<std::string>({expected(0, 0.04), expected(0, 0.026)}));
}

// The ATK step of +10 ER is what the engine adds when the energy recharge
// really grows by 10: below, across and above the passive's cap.
TEST(Analysis, OssadelStepMatchesTheEngine) {
  an::KeyAttack atkOnly;
  an::ShareDesc share;
  share.ratio = 100.0;
  atkOnly.base = {share};
  atkOnly.type = AttackType::normal;
  // ER 204 to 504; the cap lies at 385.7.
  for (int manual : {0, 60, 120, 150, 170, 180, 200, 300}) {
    SCOPED_TRACE(manual);
    CalcState s;
    s.character = "talvessa";
    s.manualERpercentOn = true;
    s.manualERpercent = manual;
    qm::buildcalc(s);
    ASSERT_TRUE(s.ossadelOn);
    CalcState raised = s;
    raised.manualERpercent = manual + 10;
    qm::buildcalc(raised);
    ASSERT_DOUBLE_EQ(raised.finalER, s.finalER + 10);
    const an::Gains g = an::erRow(s, atkOnly, an::rowKindInfo(K::er));
    EXPECT_NEAR(g.first, qm::damageGain(raised.finalATK, s.finalATK), 1e-9) << s.finalER;
  }
}

TEST(Analysis, CoravenneStepIsTheCappedDifference) {
  struct Case {
    const char* who;
    double er;
    std::vector<std::string> gains;
  } cases[] = {
      // S = 1 + 0.466 + min(ER / 4, 75) / 100.
      {"siraven", 200, G({"1.3", "0.8"})}, {"siraven", 289, G({"1.1", "0.7"})},
      {"siraven", 292, G({"0.9", "0.7"})},  // +10 reaches the cap: 2 of 2.5 points count
      {"loranth", 290, G({"1.1", "0.7"})}, {"loranth", 300, G({"0.0", "0.0"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " " + std::to_string(c.er));
    CalcState s = plain(c.who);
    s.coravenne4On = true;
    s.HydroDMGpercent = 46.6;
    s.finalER = c.er;
    s.eburstDMGpercent = std::min(c.er / 4, 75.0);
    EXPECT_EQ(gains(s, K::er), c.gains);
    s.coravenne4On = false;
    EXPECT_EQ(gains(s, K::er), G({"0.0", "0.0"}));
  }
  // Pipsa's damage bonus row reads the whole Pyro bonus, her sixth
  // constellation's 15 points included (S 1.95, not 1.8).
  CalcState p = plain("pipsa");
  p.pipsac6On = true;
  p.PyroDMGpercent = 45;
  p.eburstDMGpercent = 50;
  EXPECT_EQ(gains(p, K::damageBonus), G({"5.1"}));
}

TEST(Analysis, GummelBaseValue) {
  CalcState s = plain("gummel");
  s.finalATK = 1200;
  s.gummelDorrakSkarneltComboSlashDMG = 150;
  s.finalDEF = 2500;
  s.baseDEF = 800;
  s.baseATK = 900;
  s.gummelqOn = true;
  s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK = 80;
  s.gummeltalent4On = true;
  s.weapon = "dunvekar";
  s.weaponref = 1;
  EXPECT_EQ(gains(s, K::def), G({"4.2", "3.1"}));
  EXPECT_EQ(gains(s, K::atk), G({"3.7", "2.1"}));
  // Without the passive, the weapon and the burst, only ATK counts.
  s.gummeltalent4On = s.gummelqOn = false;
  s.weapon = "none";
  EXPECT_EQ(gains(s, K::def), G({"0.0", "0.0"}));
  EXPECT_EQ(gains(s, K::atk)[0], "+7.5%");
}

TEST(Analysis, DovrasiBaseValue) {
  CalcState s = plain("dovrasi");
  s.finalCR = -50;  // the engine's -100 term
  s.dovrasiqOn = true;
  s.finalATK = 1000;
  s.ratio1hitDMG = 120;
  s.baseATK = 600;
  s.finalHP = 40000;
  s.dovrasiLisvandreNormalAttackDMGBonus = 8;
  s.HBpercent = 40;
  s.baseHP = 13000;
  EXPECT_EQ(gains(s, K::atk), G({"1.1", "0.6"}));
  EXPECT_EQ(gains(s, K::hp), G({"2.7", "1.6"}));
  EXPECT_EQ(gains(s, K::healingBonus), G({"8.8"}));
  // The set's ATK share grows the base but not with the ATK step.
  s.tolvessine4On = true;
  EXPECT_EQ(gains(s, K::atk), G({"1.0", "0.6"}));
  s.tolvessine4On = false;
  s.dovrasiqOn = false;
  EXPECT_EQ(gains(s, K::atk), G({"6.0", "3.5"}));
  EXPECT_EQ(gains(s, K::hp), G({"0.0", "0.0"}));
  EXPECT_EQ(gains(s, K::healingBonus), G({"0.0"}));
}

TEST(Analysis, QuessaMarrekBrunovAndVelnira) {
  CalcState q = plain("quessa");
  q.ElectroDMGpercent = 50;
  q.eskillDMGpercent = 50;  // S = 2
  EXPECT_EQ(gains(q, K::em), G({"7.5", "1.7"}));
  EXPECT_EQ(gains(q, K::damageBonus), G({"5.0"}));

  CalcState m = plain("marrek");
  m.finalATK = 2000;
  m.marrekMoirevan2hitDMG = 100;
  m.baseATK = 800;
  m.finalHP = 20000;
  m.marrekTalviqueDMGBonus = 1.0;
  m.marrekTalviquestack = 4;
  m.baseHP = 15000;
  EXPECT_EQ(gains(m, K::atk)[0], "+2.9%");
  EXPECT_EQ(gains(m, K::hp)[0], "+2.1%");
  m.marrekTalviquestack = 0;
  EXPECT_EQ(gains(m, K::hp), G({"0.0", "0.0"}));

  CalcState b = plain("brunov");
  b.baseATK = 1000;
  b.finalATK = 2000;
  b.brunovUlvemar1hitDMG = 50;
  EXPECT_EQ(gains(b, K::atk, 1), G({"5.0", "2.9"}));
  b.tolvessine4On = true;
  EXPECT_EQ(gains(b, K::atk, 1), G({"2.9", "1.7"}));
  b.tolvessine4On = false;
  b.lirabelqOn = true;
  b.lirabeldef = 0;
  EXPECT_EQ(gains(b, K::atk, 1), G({"5.0", "2.9"}));

  // Velnira's skill ATK from HP is capped at four times base ATK: a step
  // counts up to the cap and no further.
  CalcState v = plain("velnira");
  v.velniraeOn = true;
  v.baseATK = 900;
  v.baseHP = 15000;
  v.finalATK = 2000;
  v.weapon = "none";
  const double t = qm::talentValue("velnira", "ivoressa atk increase", v.eskilllv).value_or(0);
  ASSERT_GT(t, 0);
  v.finalHP = 3500 * 100 / t;  // 3500 of 3600: +10 % HP is 15 t, all of it below the cap
  EXPECT_EQ(gains(v, K::hp)[0], "+" + qm::fmt::fixed(std::min(15 * t, 100.0) / 20, 1) + "%");
  v.finalHP = 3600 * 100 / t;  // at the cap
  EXPECT_EQ(gains(v, K::hp), G({"0.0", "0.0"}));
  // The weapon's HP share has no cap.
  v.weapon = "cindravel";
  v.weaponref = 1;
  v.velniraeOn = false;
  EXPECT_EQ(gains(v, K::hp), G({"0.6", "0.3"}));
}

TEST(Analysis, CritRateIsClampedBothWays) {
  CalcState s = plain("velnira");
  s.finalCD = 120;
  s.finalCR = 60;
  EXPECT_EQ(gains(s, K::critRate)[0], "+7.0%");
  s.finalCR = 95;  // only the 5 points up to 100
  EXPECT_EQ(gains(s, K::critRate)[0], "+" + qm::fmt::fixed(qm::damageGain(2.2, 2.14), 1) + "%");
  s.finalCR = 100;
  EXPECT_EQ(gains(s, K::critRate), G({"0.0", "0.0"}));
  // Below 0 there is no crit share to lose or gain.
  s.finalCR = -50;
  EXPECT_EQ(gains(s, K::critRate), G({"0.0", "0.0"}));
  EXPECT_EQ(gains(s, K::critDamage), G({"0.0", "0.0"}));
}

// The closed forms take the crit inputs, bonus sum and ATK step from the
// damage formula's own rules: a hit with nothing but an ATK share gives
// exactly what the formula's what-if rows give.
TEST(Analysis, ClosedFormsAgreeWithTheDamageFormula) {
  struct Case {
    const char* who;
    Element element;
    AttackType type;
    std::vector<double> bonus;
  } cases[] = {
      {"brunov", Element::hydro, AttackType::burst, {}},       {"loranth", Element::hydro, AttackType::burst, {}},
      {"siraven", Element::hydro, AttackType::burst, {}},      {"pipsa", Element::pyro, AttackType::burst, {}},
      {"talvessa", Element::electro, AttackType::burst, {}},   {"brenwyn", Element::physical, AttackType::burst, {25}},
      {"velnira", Element::physical, AttackType::charged, {}}, {"pellarn", Element::physical, AttackType::plunge, {}},
      {"quessa", Element::electro, AttackType::skill, {}},
  };
  const BaseSectionItem atk[] = {{100, "allatk"}};
  for (const Case& c : cases) {
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(std::string(c.who) + " variant " + std::to_string(variant));
      CalcState s = damage_states::exactState();
      damage_states::setReactionFlats(s, 0);  // no aggravate: the hit is its ATK share alone
      s.character = c.who;
      s.brenwync4On = true;
      s.finalCR = variant == 2 ? 92 : 55;
      s.weapon = variant >= 1 ? "trawnix" : "none";  // the burst crit rate
      s.weaponref = 3;
      s.teodricc6On = variant >= 1;  // +60 crit damage on physical hits
      const auto v = an::analysisFor(s);
      ASSERT_FALSE(v.empty());
      for (std::size_t i = 0; i < v[0].rows.size(); ++i) {
        qm::AnalysisRow (*build)(const CalcState&, qm::Terms, qm::Bonuses, Element, AttackType, double) = nullptr;
        switch (v[0].block->rows[i].kind) {
          case K::atk: build = qm::buildAtkAnalysis; break;
          case K::critRate: build = qm::buildCritAnalysis; break;
          case K::critDamage: build = qm::buildCritDAnalysis; break;
          case K::damageBonus: build = qm::buildDmgAnalysis; break;
          default: continue;
        }
        const qm::AnalysisRow want = build(s, qm::Terms(atk), c.bonus, c.element, c.type, 0.0);
        EXPECT_NEAR(v[0].rows[i].first.gain, want.first.gain, 1e-9) << i;
        if (want.second) {
          EXPECT_NEAR(v[0].rows[i].second->gain, want.second->gain, 1e-9) << i;
        }
      }
    }
  }
}

TEST(Analysis, FaylinneMasteryThresholds) {
  CalcState s = damage_states::exactState();
  s.character = "faylinne";
  s.faylinneDunsvariPurificationATKDMG = 100;
  s.faylinneDunsvariPurificationEMDMG = 200;
  s.faylinneqOn = false;
  const BaseSectionItem terms[] = {{100, "allatk"}, {200, "allEM"}};
  auto dmg = [&](std::vector<double> bonus, double cr, qm::BonusString bs = qm::BonusString::none) {
    return qm::calcDMG(s, terms, bonus, Element::dendro, AttackType::skill, qm::CritMode::exp,
                       {.alonebonusCR = cr, .bonusstring = bs});
  };
  struct Case {
    int em;
    std::vector<double> oldBonus, bonus100, bonus23;
    double oldCr, cr100, cr23;
  } cases[] = {
      {200, {}, {10}, {2.3}, 0, 3, 0.69},
      {150, {}, {5}, {}, 0, 1.5, 0},
      {100, {}, {}, {}, 0, 0, 0},
      {1000, {80}, {80}, {80}, 24, 24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.em);
    s.finalEM = c.em;
    const double old = dmg(c.oldBonus, c.oldCr);
    const auto v = an::analysisFor(s);
    ASSERT_EQ(v.size(), 1u);
    const qm::AnalysisRow& em = v[0].rows.back();
    EXPECT_NEAR(em.first.gain, qm::damageGain(dmg(c.bonus100, c.cr100, qm::BonusString::em100), old), 1e-9);
    EXPECT_NEAR(em.second->gain, qm::damageGain(dmg(c.bonus23, c.cr23, qm::BonusString::em23), old), 1e-9);
  }
  // The burst bonus by the count of Pyro members is in old and new alike.
  s.finalEM = 0;
  s.faylinneqOn = true;
  s.faylinneMendrasil1PyroDMGBonus = 20;
  s.faylinneMendrasil2PyroDMGBonus = 30;
  for (int count : {1, 2, 3}) {
    s.faylinneqpyrocount = count;
    const std::vector<double> bonus = count == 1   ? std::vector<double>{20}
                                      : count == 2 ? std::vector<double>{30}
                                                   : std::vector<double>{};
    const qm::AnalysisRow want = qm::buildDmgAnalysis(s, terms, bonus, Element::dendro, AttackType::skill, 0.0);
    EXPECT_NEAR(an::analysisFor(s)[0].rows[3].first.gain, want.first.gain, 1e-9) << count;
  }
  // Its own crit rate counts toward the cap: at 100 nothing is left to gain.
  s.finalEM = 1000;
  s.finalCR = 76;
  EXPECT_EQ(gains(s, K::critRate), G({"0.0", "0.0"}));
}

// ---- Immune enemies -------------------------------------------------------------------------

TEST(Analysis, ImmuneEnemyEmptiesEveryCell) {
  for (const char* who : {"tervane", "talvessa", "faylinne", "dovrasi", "velnira"}) {
    SCOPED_TRACE(who);
    CalcState s = damage_states::exactState();
    s.character = who;
    s.velniraeOn = true;
    for (int* r : {&s.enemyPyrores, &s.enemyHydrores, &s.enemyElectrores, &s.enemyCryores, &s.enemyDendrores}) *r = 800;
    s.Pyroresmult = s.Hydroresmult = s.Electroresmult = s.Cryoresmult = s.Dendroresmult = 0;
    const auto v = an::analysisFor(s);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].immune);
    for (const std::string& t : rowTexts(v[0])) {
      EXPECT_EQ(t.find("NaN"), std::string::npos) << t;
      EXPECT_EQ(t.find("Infinity"), std::string::npos) << t;
    }
    for (const qm::AnalysisRow& r : v[0].rows) {
      EXPECT_EQ(r.first.dmgSuffix, " -");
      EXPECT_TRUE(std::isnan(r.first.gain));
      if (r.second) {
        EXPECT_EQ(r.second->dmgSuffix, " -");
      }
    }
    EXPECT_EQ(rowTexts(v[0])[0], "ATK+10% DMG - ATK+5.8% DMG -");
  }
  // Immune to another element only: the block stands.
  CalcState s = plain("tervane");
  s.Pyroresmult = 0;
  EXPECT_FALSE(an::analysisFor(s)[0].immune);
  // A RES near the int's end neither overflows nor shows a number.
  s.enemyCryores = std::numeric_limits<int>::min();
  EXPECT_NO_FATAL_FAILURE(gains(s, K::res));
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST(Analysis, EveryKeyIsTranslated) {
  std::ifstream in(std::filesystem::path(QM_SOURCE_DIR) / "assets/langs/en.json");
  const nlohmann::json en = nlohmann::json::parse(in);
  std::set<std::string> keys{std::string(an::kTargetKey), std::string(an::kExplanationKey), std::string(an::kNoticeKey),
                             "DMG", "Panel Analysis"};
  for (const an::AnalysisBlock& b : an::analysisBlocks()) {
    for (const qm::LabelPiece& p : b.target)
      if (p.translate) keys.insert(p.text);
    for (const an::RowDesc& r : b.rows) keys.insert(std::string(an::rowKindInfo(r.kind).statKey));
  }
  for (const std::string& k : keys) EXPECT_TRUE(en.contains(k)) << k;
}

}  // namespace
