// Each stat row is declared once and read twice: by the engine's sum and by
// the panel's legend and bar. Walking every character, weapon and row, the
// shown entries must add up to the number the engine computed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "tests/core/built_state.h"

namespace qm::panels {
namespace {

std::string keyAsText(std::string_view key) { return std::string(key); }

struct StatCase {
  Stat stat;
  const char* block;
  double (*bonus)(const CalcState&);
  double (*base)(const CalcState&);    // nullptr: the block shows no base rows
  double (*second)(const CalcState&);  // nullptr: no second sum
  bool reaction = false;               // bonus is 100 + the counted entries, the EM factor first
};

#define QM_READ(expr) [](const CalcState& s) -> double { return static_cast<double>(expr); }

const StatCase kStats[] = {
    {Stat::atk, "atk", QM_READ(s.bonusATK), QM_READ(s.baseATK), nullptr},
    {Stat::hp, "hp", QM_READ(s.bonusHP), QM_READ(s.baseHP), nullptr},
    {Stat::def, "def", QM_READ(s.bonusDEF), QM_READ(s.baseDEF), nullptr},
    {Stat::er, "er", QM_READ(s.bonusERpercent), QM_READ(s.baseER), nullptr},
    {Stat::em, "em", QM_READ(s.bonusEM), QM_READ(s.baseEM), QM_READ(s.faylinnetalent1EM)},
    {Stat::critRate, "critrate", QM_READ(s.bonusCRpercent), QM_READ(s.baseCR), nullptr},
    {Stat::critDmg, "critdmg", QM_READ(s.bonusCDpercent), QM_READ(s.baseCD), nullptr},
    {Stat::burstCrit, "burstcrit", QM_READ(s.trawnixburstCRpercent), nullptr, nullptr},
    {Stat::shield, "shield", QM_READ(s.shieldstrengthpercent), nullptr, nullptr},
    {Stat::healing, "healing", QM_READ(s.HBpercent), nullptr, QM_READ(s.healingreceivedpercent)},
    {Stat::normal, "normal", QM_READ(s.normalatkDMGpercent), nullptr, nullptr},
    {Stat::charged, "charged", QM_READ(s.chargedatkDMGpercent), nullptr, nullptr},
    {Stat::plunge, "plunge", QM_READ(s.plungeatkDMGpercent), nullptr, nullptr},
    {Stat::skill, "skill", QM_READ(s.eskillDMGpercent), nullptr, nullptr},
    {Stat::burst, "burst", QM_READ(s.eburstDMGpercent), nullptr, nullptr},
    {Stat::all, "all", QM_READ(s.allDMGpercent), nullptr, nullptr},
    {Stat::physical, "physical", QM_READ(s.PhysicalDMGpercent), nullptr, nullptr},
    {Stat::pyro, "pyro", QM_READ(s.PyroDMGpercent), nullptr, nullptr},
    {Stat::hydro, "hydro", QM_READ(s.HydroDMGpercent), nullptr, nullptr},
    {Stat::cryo, "cryo", QM_READ(s.CryoDMGpercent), nullptr, nullptr},
    {Stat::electro, "electro", QM_READ(s.ElectroDMGpercent), nullptr, nullptr},
    {Stat::anemo, "anemo", QM_READ(s.AnemoDMGpercent), nullptr, nullptr},
    {Stat::geo, "geo", QM_READ(s.GeoDMGpercent), nullptr, nullptr},
    {Stat::dendro, "dendro", QM_READ(s.DendroDMGpercent), nullptr, nullptr},
    {Stat::vaporize, "vaporize", QM_READ(s.vaporizebonus), nullptr, nullptr, true},
    {Stat::melt, "melt", QM_READ(s.meltbonus), nullptr, nullptr, true},
    {Stat::aggravate, "aggravate", QM_READ(s.aggravatebonus), nullptr, nullptr, true},
    {Stat::spread, "spread", QM_READ(s.spreadbonus), nullptr, nullptr, true},
    {Stat::superconduct, "superconduct", QM_READ(s.superconductbonus), nullptr, nullptr, true},
    {Stat::overloaded, "overloaded", QM_READ(s.overloadedbonus), nullptr, nullptr, true},
    {Stat::bloom, "bloom", QM_READ(s.bloombonus), nullptr, nullptr, true},
    {Stat::hyperbloom, "hyperbloom", QM_READ(s.hyperbloombonus), nullptr, nullptr, true},
    {Stat::burgeon, "burgeon", QM_READ(s.burgeonbonus), nullptr, nullptr, true},
    {Stat::electroCharged, "electrocharged", QM_READ(s.electrochargedbonus), nullptr, nullptr, true},
    {Stat::shattered, "shattered", QM_READ(s.shatteredbonus), nullptr, nullptr, true},
    {Stat::swirl, "swirl", QM_READ(s.swirlbonus), nullptr, nullptr, true},
    {Stat::burning, "burning", QM_READ(s.burningbonus), nullptr, nullptr, true},
};

bool isCountName(std::string_view n) {
  for (std::string_view part : {"stack", "num", "count"})
    if (n.find(part) != std::string_view::npos) return true;
  return false;
}

// Every option and saved switch on, every stack, count and mode at `k`, the
// artifact main stats turned by `k` so that each Sands, Goblet and Circlet
// main stat comes round.
void switchEverythingOn(CalcState& s, int k) {
  for (const VarInfo& v : allVars()) {
    if (v.role != Role::saved && v.role != Role::option) continue;
    if (v.type == VarType::Bool) setVar(s, v.name, true);
    if (v.type == VarType::Int && isCountName(v.name)) setVar(s, v.name, k % 5);
  }
  s.pellarntalent4DMGpercent = 15 * (k % 4);
  s.tarriselmode = 1 + k % 3;
  s.artifact3mainstatcat = mainstat::kHp + k % 5;
  s.artifact4mainstatcat = mainstat::kHp + k % 12;
  s.artifact5mainstatcat = mainstat::kHp + k % 7;
}

// Tolerance for sums that differ only in how two parts of one entry are
// grouped ("Tobrask(C6)" shows 10 + 30 as one entry, the engine adds them one
// by one); a missing or extra entry is far larger.
void expectSum(double panel, double engine, const std::string& what) {
  EXPECT_NEAR(panel, engine, 1e-9 * std::max(1.0, std::fabs(engine))) << what;
}

// Level tables that no built-in character or weapon fills; a walk that
// wants to see their rows fills them at the walk's levels.
constexpr LevelEntry kSomeBonus[] = {{80, 7.5}, {90, 9.0}};
void fillElementTables(CalcState& s) {
  for (LevelTable CalcState::*t :
       {&CalcState::cleveltoPhysicalDMGpercent, &CalcState::cleveltoPyroDMGpercent, &CalcState::cleveltoCryoDMGpercent,
        &CalcState::cleveltoElectroDMGpercent, &CalcState::cleveltoAnemoDMGpercent,
        &CalcState::weapontoPhysicalDMGpercent, &CalcState::weapontoPyroDMGpercent, &CalcState::weapontoHydroDMGpercent,
        &CalcState::weapontoCryoDMGpercent, &CalcState::weapontoElectroDMGpercent, &CalcState::weapontoAnemoDMGpercent,
        &CalcState::weapontoGeoDMGpercent, &CalcState::weapontoDendroDMGpercent})
    s.*t = LevelTable(kSomeBonus);
}

// The two entries that the panels name without drawing a segment: negative
// amounts that a bar cannot show.
bool hasNoSegment(std::string_view block, std::string_view label) {
  return (block == "critrate" && label == "dovrasi") || (block == "charged" && label == "Vollicant");
}

class StatRowsWalk : public ::testing::Test {
 protected:
  // (stat, row) pairs seen shown at least once.
  std::set<std::pair<int, std::size_t>> seen_;
  int states_ = 0;

  void check(const CalcState& s, const std::string& where) {
    ++states_;
    for (const StatCase& c : kStats) {
      const StatTable& t = statTable(c.stat);
      const BlockDef* b = findBlock(c.block);
      ASSERT_NE(b, nullptr) << c.block;
      // The panel shows the very table the engine sums.
      ASSERT_EQ(b->table.data(), t.rows.data()) << c.block;
      const BlockView v = evaluate(*b, s, keyAsText);
      ASSERT_EQ(v.legend.size(), t.rows.size()) << c.block;

      double bonus = 0.0, base = 0.0, second = 0.0, legendWithSegment = 0.0;
      for (const std::uint8_t i : t.order)
        if (v.legend[i].visible) bonus += v.legend[i].amount;
      for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const EntryView& e = v.legend[i];
        if (!e.visible) continue;
        seen_.emplace(static_cast<int>(c.stat), i);
        if (t.rows[i].sum == kBase) base += e.amount;
        if (t.rows[i].sum == kSecond) second += e.amount;
        // An entry that no sum of the engine takes would stand in the legend alone.
        const bool counted =
            t.rows[i].sum >= 0 || (t.rows[i].sum == kBase && c.base) || (t.rows[i].sum == kSecond && c.second);
        EXPECT_TRUE(counted) << where << " " << c.block << " row " << i << " (" << e.label << ")";
        if (!hasNoSegment(c.block, e.label)) legendWithSegment += e.amount * b->segmentScale;
      }
      const std::string what = where + " " + c.block;
      if (c.reaction) bonus += 100;
      expectSum(bonus, c.bonus(s), what + " bonus");
      if (c.base) expectSum(base, c.base(s), what + " base");
      if (c.second) expectSum(second, c.second(s), what + " second");
      // The bar draws the same amounts, whatever order its segments take.
      double segments = 0.0;
      for (const SegmentView& g : v.segments)
        if (g.visible) segments += g.amount;
      expectSum(segments, legendWithSegment, what + " segments");
    }
  }
};

TEST_F(StatRowsWalk, ShownEntriesAddUpToTheEnginesNumberForEveryCharacterWeaponAndRow) {
  // Every character with its default weapon, switches off and then on.
  for (const CharacterInfo& ch : characterinfo()) {
    for (int k = -1; k <= 11; ++k) {
      const CalcState s = qmtest::builtFor(ch.key, [&](CalcState& x) {
        if (k >= 0) switchEverythingOn(x, k);
        if (k >= 6) fillElementTables(x);
      });
      check(s, std::string(ch.key) + " preset " + std::to_string(k));
    }
  }
  // Every weapon, for a melee and a ranged character.
  for (const WeaponInfo& w : weaponCatalogue()) {
    for (const char* character : {"tervane", "velnira"}) {
      for (int k = 0; k <= 4; ++k) {
        const CalcState s = qmtest::builtFor(character, [&](CalcState& x) {
          weaponstatcontrol(x, w.key);
          switchEverythingOn(x, k);
        });
        check(s, std::string(character) + " " + std::string(w.key) + " preset " + std::to_string(k));
      }
    }
  }
  // Every row the engine counts was shown, and so checked, at least once.
  for (const StatCase& c : kStats) {
    const StatTable& t = statTable(c.stat);
    for (std::size_t i = 0; i < t.rows.size(); ++i)
      EXPECT_TRUE(seen_.count({static_cast<int>(c.stat), i}))
          << c.block << " row " << i << " (" << t.rows[i].label.key << ") never shown";
  }
  EXPECT_GT(states_, 500);
}

TEST(StatRows, EveryStatHasATableAndEachCountedRowOnePlace) {
  // The Bellanth Cores' bonus has a table but no block: every stat, not only the walked ones.
  for (int i = 0; i < kStatCount; ++i) {
    const StatTable& t = statTable(static_cast<Stat>(i));
    ASSERT_FALSE(t.rows.empty()) << "stat " << i;
    std::vector<int> places;
    for (const Row& r : t.rows)
      if (r.sum >= 0) places.push_back(r.sum);
    EXPECT_EQ(places.size(), t.order.size()) << "stat " << i;
    for (std::size_t k = 0; k < t.order.size(); ++k) EXPECT_EQ(t.rows[t.order[k]].sum, static_cast<int>(k));
  }
}

// The catalyze flat values take a reaction's rows at another EM: the EM
// factor must be the first row, and the rest must add up as in the bonus.
TEST(StatRows, ReactionsCountTheirEmFactorFirst) {
  CalcState s;
  s.character = "lommen";
  buildcalc(s);
  switchEverythingOn(s, 3);
  buildcalc(s);
  ASSERT_NE(s.finalEM, 0);
  for (int i = static_cast<int>(Stat::vaporize); i < kStatCount; ++i) {
    const Stat stat = static_cast<Stat>(i);
    const StatTable& t = statTable(stat);
    const Row& first = t.rows[t.order[0]];
    EXPECT_EQ(first.label.key, "EM") << "stat " << i;
    EXPECT_EQ(bonusSumAfterFirst(stat, s, 1 + first.value(s)), bonusSumFrom(stat, s, 1.0)) << "stat " << i;
  }
}

// A loaded build can hold any int: a row that multiplies two of them must give
// the product the sum always added, never a wrapped 64-bit one.
TEST(StatRows, ProductsOfLoadedExtremesAreTheDoubleProduct) {
  constexpr long long kMax = 2147483647;
  CalcState s;
  s.weapon = "somnivel";
  s.weaponref = static_cast<int>(kMax);
  s.somnivelstack = static_cast<int>(kMax);
  s.merrivanestack = s.quintarelstack = s.kirovanestack = s.mirethalstack = static_cast<int>(kMax);
  s.sorvalinestack = s.lissanderstack = static_cast<int>(kMax);
  struct Case {
    Stat stat;
    std::string_view key;
    double expected;
  };
  const Case cases[] = {
      {Stat::em, "somnivel", (8.0 * kMax + 24) * (kMax - 1.0)},
      {Stat::all, "somnivel", (4.0 * kMax + 6) * (4.0 - kMax)},
      {Stat::normal, "Durmaveld2", (2.0 * kMax + 6) * kMax},
      {Stat::normal, "Kirovane", (5.0 * kMax + 15) * kMax},
      {Stat::skill, "Mirethal", (3.0 * kMax + 9) * kMax},
      {Stat::all, "Sorvaline", kMax * (2.0 * kMax + 6)},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const Row& r : statTable(c.stat).rows) {
      if (r.label.key != c.key) continue;
      found = true;
      const Num n = r.value.num(s);
      EXPECT_FALSE(n.isInt) << c.key;
      EXPECT_EQ(n.v, c.expected) << c.key;
    }
    EXPECT_TRUE(found) << c.key;
  }
  // The number in a label too.
  for (const Row& r : statTable(Stat::atk).rows) {
    if (r.label.key == "Mirravolt") {
      EXPECT_EQ(r.label.value.num(s).v, (3.0 * kMax + 9) * kMax);
    }
  }
  // In range the amount stays an int, shown without decimals.
  s.weaponref = 1;
  s.somnivelstack = 3;
  for (const Row& r : statTable(Stat::em).rows) {
    if (r.label.key == "somnivel") {
      EXPECT_TRUE(r.value.num(s).isInt && r.value.num(s).i == 64);
    }
  }
}

}  // namespace
}  // namespace qm::panels
