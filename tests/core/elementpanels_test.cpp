// The skill, burst and reactions panels evaluated into view models.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "calc/damagepanels.h"
#include "calc/elementpanels.h"
#include "calc/engine.h"
#include "calc/format.h"
#include "calc/tables.h"

#include <nlohmann/json.hpp>

namespace qm {

// Amounts of single characters' lines, defined in the characters' own files.
// The purification lines: the pyro-count bonus (0 for no entry), the mastery
// bonus and the mastery crit rate.
double faylinnePyroCountBonus(const CalcState& s);
// Both mastery amounts count from 200 mastery: 0.1 bonus and 0.03 crit rate per point above it, up
// to 80 and 24.
double faylinneMasteryBonus(const CalcState& s);
double faylinneMasteryCritRate(const CalcState& s);
// finalEM x 0.1, at most 100 (the projection and every burst instance).
double zerevanMasteryBonus(const CalcState& s);
// The instances of the whole burst: 4, 6, 8 or 10 for 0 to 3 projections; 0 otherwise.
int zerevanBurstInstances(const CalcState& s);
// The burst lines: crit rate 10 and crit damage 15 per stack with C6, else 0.
double karvethBurstCritRate(const CalcState& s);
double karvethBurstCritDamage(const CalcState& s);

namespace {

// Key and level are set before buildcalc. Tests then overwrite single fields of the finished
// state, and the panels read those fields when evaluated, without another buildcalc.
CalcState stateOf(std::string_view character) {
  CalcState s;
  s.character = std::string(character);
  s.level = 90;
  buildcalc(s);
  return s;
}

std::string text(const Label& l) { return labelText(l); }

// The shown line whose (untranslated) title starts with `prefix`.
const LineView* find(const std::vector<LineView>& lines, std::string_view prefix, int nth = 0) {
  // The result points into the vector passed in, so callers keep the lines in a local for as long
  // as they use it. nth goes down only on a prefix match, because && stops before the decrement
  // otherwise; nth 1 thus means the second match.
  for (const LineView& l : lines)
    if (text(l.title).starts_with(prefix) && nth-- == 0) return &l;
  return nullptr;
}

// Lets a test compare a whole panel's order in one go or print it when a count is off.
std::vector<std::string> titles(const std::vector<LineView>& lines) {
  std::vector<std::string> out;
  for (const LineView& l : lines) out.push_back(text(l.title));
  return out;
}

// Takes vectors by value so that braced lists can be written at the call and stay alive until
// calcDMGAll has returned.
DamageTriple calc(const CalcState& s, std::vector<BaseSectionItem> terms, std::vector<double> bonus, Element e,
                  AttackType t, HitOptions opt = {}) {
  return calcDMGAll(s, terms, bonus, e, t, opt);
}

// Compares the numbers only; kinds, colours and texts need checks of their own.
void expectTriple(const LineView& v, const DamageTriple& want) {
  EXPECT_DOUBLE_EQ(v.values.nc, want.nc);
  EXPECT_DOUBLE_EQ(v.values.exp, want.exp);
  EXPECT_DOUBLE_EQ(v.values.c, want.c);
}

// The expected damage is rebuilt by hand from the two amounts, so this checks both the functions
// and that the two purification lines really use them.
TEST(ElementPanels, FaylinneMasteryBonusAndCritRate) {
  struct Case {
    int em;
    double bonus, critRate;
  };
  // The start and the cap: at 201 a single point counts, at 1000 it is 800 x 0.1 = 80 and 800 x
  // 0.03 = 24. At 1100 the same sums would give 90 and 27, and the cap holds them.
  const Case cases[] = {{200, 0.0, 0.0}, {201, 0.1, 0.03}, {1000, 80.0, 24.0}, {1100, 80.0, 24.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.em);
    CalcState s = stateOf("faylinne");
    s.finalEM = c.em;
    s.faylinneqOn = true;
    // With the burst on and a count of 2, the pyro-count bonus is also in force and has to appear
    // beside the mastery bonus in the list below.
    s.faylinneqpyrocount = 2;
    s.faylinnec6On = true;
    EXPECT_DOUBLE_EQ(faylinneMasteryBonus(s), c.bonus);
    EXPECT_DOUBLE_EQ(faylinneMasteryCritRate(s), c.critRate);
    const auto lines = shownLines(skillPanel(), s);
    const LineView* purification = find(lines, "Dunsvari Purification DMG:(");
    const LineView* noumbrel = find(lines, "Dunsvari Purification: Noumbrel DMG:(200%ATK+400%EM)");
    ASSERT_TRUE(purification && noumbrel);
    // The crit rate is passed as an option of these hits and is not added to the state, so other
    // lines keep their own crit rate.
    const HitOptions opt{.alonebonusCR = c.critRate};
    const std::vector<double> bonus{s.faylinneMendrasil2PyroDMGBonus, c.bonus};
    expectTriple(*purification, calc(s,
                                     {{s.faylinneDunsvariPurificationATKDMG, TermType::allatk},
                                      {s.faylinneDunsvariPurificationEMDMG, TermType::allEM}},
                                     bonus, Element::dendro, AttackType::skill, opt));
    // This line has fixed ratios of 200 and 400 and shares just the bonuses and the crit rate with
    // the first.
    expectTriple(*noumbrel, calc(s, {{200, TermType::allatk}, {400, TermType::allEM}}, bonus, Element::dendro,
                                 AttackType::skill, opt));
    EXPECT_EQ(text(purification->title), "Dunsvari Purification DMG:(" +
                                             fmt::asIs(s.faylinneDunsvariPurificationATKDMG) + "%ATK+" +
                                             fmt::asIs(s.faylinneDunsvariPurificationEMDMG) + "%EM)");
  }
}

// The count alone gives nothing while the burst is off. With it on, the count picks one of two
// separate state values: a count of 2 reads its own field and is not twice the first.
TEST(ElementPanels, FaylinnePyroCountBonusNeedsTheBurst) {
  CalcState s = stateOf("faylinne");
  s.faylinneqpyrocount = 2;
  s.faylinneqOn = false;
  EXPECT_EQ(faylinnePyroCountBonus(s), 0.0);
  s.faylinneqOn = true;
  EXPECT_EQ(faylinnePyroCountBonus(s), s.faylinneMendrasil2PyroDMGBonus);
  s.faylinneqpyrocount = 1;
  EXPECT_EQ(faylinnePyroCountBonus(s), s.faylinneMendrasil1PyroDMGBonus);
  s.faylinneqpyrocount = 0;
  EXPECT_EQ(faylinnePyroCountBonus(s), 0.0);
}

// zerevan: the projection line by count, and the whole burst of 4 to 10
// instances with the reaction addition on every third from the first.
TEST(ElementPanels, ZerevanByProjectionCount) {
  struct Case {
    int count;
    int instances;
    const char* projectionEnd;  // nullptr: no projection line
  };
  // Two more instances per projection: 4 + 2 x 3 = 10 at the most.
  const Case cases[] = {{0, 4, nullptr}, {1, 6, "%EM)×1"}, {2, 8, "%EM)×2"}, {3, 10, "%EM)×3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CalcState s = stateOf("zerevan");
    s.zerevanCaldimircount = c.count;
    s.finalEM = 1200;
    s.spreadOn = true;
    s.spreadDMG = 1500;  // the flat reaction addition, so the flags show
    EXPECT_EQ(zerevanBurstInstances(s), c.instances);
    EXPECT_DOUBLE_EQ(zerevanMasteryBonus(s), 100.0);  // 120 capped

    const auto skill = shownLines(skillPanel(), s);
    const LineView* projection = find(skill, "Pellisand DMG");
    // Compares presence with presence, so a missing line at 1 to 3 projections fails just as an
    // unwanted one at 0 does.
    ASSERT_EQ(projection != nullptr, c.projectionEnd != nullptr);
    const std::vector<BaseSectionItem> pTerms{{s.zerevanPellisandATKDMG, TermType::allatk},
                                              {s.zerevanPellisandEMDMG, TermType::allEM}};
    if (projection) {
      EXPECT_TRUE(text(projection->title).ends_with(c.projectionEnd)) << text(projection->title);
      // The count shows only in the title: the expected damage is that of one hit, with no factor
      // for the number of projections.
      expectTriple(*projection, calc(s, pTerms, {100.0}, Element::dendro, AttackType::skill));
    }

    const std::vector<BaseSectionItem> terms{{s.zerevanQuorindelInstanceATKDMG, TermType::allatk},
                                             {s.zerevanQuorindelInstanceEMDMG, TermType::allEM}};
    DamageTriple want;
    // The first instance takes the reaction addition and then every third: of 4 instances those at
    // 0 and 3, of 10 those at 0, 3, 6 and 9.
    for (int i = 0; i < c.instances; ++i) {
      const DamageTriple t =
          calc(s, terms, {100.0}, Element::dendro, AttackType::burst, {.ignorereaction = i % 3 != 0});
      want.nc += t.nc;
      want.exp += t.exp;
      want.c += t.c;
    }
    const auto burst = shownLines(burstPanel(), s);
    const LineView* whole = find(burst, "Quorindel whole DMG:");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->kind, LineKind::loop);
    expectTriple(*whole, want);
  }
  CalcState s = stateOf("zerevan");
  // A count past 3 gives no instances, and the whole-burst line must then be absent, not shown
  // with a zero.
  s.zerevanCaldimircount = 4;
  EXPECT_FALSE(find(shownLines(burstPanel(), s), "Quorindel whole DMG:"));
}

TEST(ElementPanels, CombosSumTheirHitsWithTheirReactionFlags) {
  // callisra: hits 1, 1, 2, 3, 4, 4, 5 of the normal attack scaled by the skill bonus.
  {
    CalcState s = stateOf("callisra");
    s.vaporizebonus = 120;
    // The hits in the order they land, with the first and fourth attacks repeated; the reaction
    // below goes by position in this list, not by attack number.
    const double r[] = {s.ratio1hitDMG, s.ratio1hitDMG, s.ratio2hitDMG, s.ratio3hitDMG,
                        s.ratio4hitDMG, s.ratio4hitDMG, s.ratio5hitDMG};
    DamageTriple plain, vaporized;
    for (int i = 0; i < 7; ++i) {
      // The skill bonus scales the ratio inside the term. It does not go into the damage-bonus
      // list, where it would add to other bonuses.
      const DamageTriple t =
          calc(s, {{r[i] * s.callisraDorriselBonus / 100, TermType::allatk}}, {}, Element::pyro, AttackType::normal);
      // Positions 1, 4 and 7 vaporize, as "147" in the title says, each with 1.5 x 120 / 100 =
      // 1.8; the other four add their plain damage.
      const double f = (i == 0 || i == 3 || i == 6) ? 1.5 * 120 / 100 : 1.0;
      plain.nc += t.nc, plain.exp += t.exp, plain.c += t.c;
      vaporized.nc += t.nc * f, vaporized.exp += t.exp * f, vaporized.c += t.c * f;
    }
    const auto lines = shownLines(skillPanel(), s);
    const LineView* loop = find(lines, "Dorrisel/per loop:");
    const LineView* vap = find(lines, "Vaporize:147Type");
    ASSERT_TRUE(loop && vap);
    expectTriple(*loop, plain);
    expectTriple(*vap, vaporized);
    // The loop that amplifies some of its hits has a red title like an amplified line, while the
    // plain loop stays black.
    EXPECT_EQ(vap->titleColour, (Swatch{"red", 900}));
    EXPECT_EQ(loop->titleColour, kBlack);
    EXPECT_EQ(text(find(lines, "1-Hit Damage")->title),
              "1-Hit Damage:(" + fmt::asIs(s.ratio1hitDMG) + "%*" + fmt::asIs(s.callisraDorriselBonus) + "% ×2)");
  }
  // strevia: first, eight slashes, last; aggravate on hits 1, 4, 7 and 10 only.
  {
    CalcState s = stateOf("strevia");
    // A flat addition this large makes a wrong reaction flag on even one hit change the sum.
    s.aggravateDMG = 2000;
    auto one = [&](double ratio, bool ignore) {
      return calc(s, {{ratio, TermType::allatk}}, {}, Element::electro, AttackType::burst, {.ignorereaction = ignore});
    };
    DamageTriple want = one(s.streviaVendrassilFirstAttackDMG, false);
    // h is the hit's number in the whole burst: the first attack is 1, the slashes are 2 to 9 and
    // the last attack is 10. Among the slashes 4 and 7 keep the reaction, and both end hits have
    // it as well.
    for (int h = 2; h <= 9; ++h) {
      const DamageTriple t = one(s.streviaVendrassilConsecutiveSlashDMG, h != 4 && h != 7);
      want.nc += t.nc, want.exp += t.exp, want.c += t.c;
    }
    const DamageTriple last = one(s.streviaVendrassilLastAttackDMG, false);
    want.nc += last.nc, want.exp += last.exp, want.c += last.c;
    const auto lines = shownLines(burstPanel(), s);
    const LineView* whole = find(lines, "Vendrassil whole DMG:");
    ASSERT_TRUE(whole);
    expectTriple(*whole, want);
  }
}

TEST(ElementPanels, StreviaBurstTileStartsOpen) {
  CalcState s = stateOf("strevia");
  const auto blocks = blocksFor(burstPanel(), "strevia");
  // The block is taken by index below, so there has to be exactly one.
  ASSERT_EQ(blocks.size(), 1u);
  BlockView v;
  evaluateBlock(*blocks[0], s, v);
  ASSERT_TRUE(std::holds_alternative<TileView>(v.items[0]));
  // The starting state is read from the evaluated view, which shows that it is carried over from
  // the description.
  EXPECT_TRUE(std::get<TileView>(v.items[0]).expanded);
  // The tiles of these three start closed. The check reads the descriptions directly and passes
  // over items that are not tiles.
  for (std::string_view c : {"tervane", "karveth", "callisra"})
    for (const BlockDesc* b : blocksFor(burstPanel(), c))
      for (const ItemDesc& item : b->items)
        if (const auto* t = std::get_if<TileDesc>(&item)) {
          EXPECT_FALSE(t->expanded) << c;
        }
}

TEST(ElementPanels, KarvethBurstOptionsOnAllSixLines) {
  struct Case {
    bool c6;
    int stack;
    double cr, cd;
  };
  // The crit rate is 10 whatever the stack, at 1 as at 4, while crit damage grows by 15 per stack:
  // 4 x 15 = 60. Without C6 the stack counts for nothing.
  const Case cases[] = {{true, 4, 10.0, 60.0}, {false, 4, 0.0, 0.0}, {true, 1, 10.0, 15.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stack);
    CalcState s = stateOf("karveth");
    s.karvethc6On = c.c6;
    s.karvethc6stack = c.stack;
    // Bonuses of 100 leave the bare pyro factors, 1.5 for vaporize and 2.0 for melt, used in mult
    // below.
    s.vaporizebonus = s.meltbonus = 100;
    EXPECT_DOUBLE_EQ(karvethBurstCritRate(s), c.cr);
    EXPECT_DOUBLE_EQ(karvethBurstCritDamage(s), c.cd);
    const auto lines = shownLines(burstPanel(), s);
    // Two tiles of three lines: plain, vaporize, melt. The index further down relies on this count
    // and order.
    ASSERT_EQ(lines.size(), 6u) << ::testing::PrintToString(titles(lines));
    const HitOptions opt{.alonebonusCD = c.cd, .alonebonusCR = c.cr};
    const double mult[] = {1.0, 1.5, 2.0};
    const double atk[] = {s.karvethUrsavelATKDMG, s.karvethMoskaruunATKDMG};
    const double hp[] = {s.karvethUrsavelHPBonus, s.karvethMoskaruunHPBonus};
    for (int tile = 0; tile < 2; ++tile) {
      // The last HP term has a ratio of 0 and adds nothing; attack and HP are summed into one base
      // before bonuses and crit apply.
      const DamageTriple base =
          calc(s, {{atk[tile], TermType::allatk}, {hp[tile], TermType::allHP}, {0.0, TermType::allHP}}, {},
               Element::pyro, AttackType::burst, opt);
      for (int k = 0; k < 3; ++k) {
        // The second tile's melt line, for instance, is 1 x 3 + 2 = 5, the last of the six.
        const LineView& v = lines[static_cast<std::size_t>(tile * 3 + k)];
        EXPECT_DOUBLE_EQ(v.values.exp, base.exp * mult[k]) << text(v.title);
        EXPECT_DOUBLE_EQ(v.values.c, base.c * mult[k]) << text(v.title);
      }
    }
  }
}

TEST(ElementPanels, TalvessaStacks) {
  // No stacks and ten: the first shows that the bonus part stays in the title, the second that it
  // is multiplied by the stacks.
  for (int stacks : {0, 10}) {
    SCOPED_TRACE(stacks);
    CalcState s = stateOf("talvessa");
    s.talvessaResolvestack = stacks;
    s.talvessac2On = true;
    const auto lines = shownLines(burstPanel(), s);
    ASSERT_EQ(lines.size(), 10u);
    // With talvessac2On the burst hits are expected to ignore 60% of defence; a line that lost
    // this option would deal less.
    const HitOptions opt{.ignoreDef = 60.0};
    const std::string init = fmt::twoDecimals(s.talvessaResolveBonusInit * stacks);
    const std::string per = fmt::twoDecimals(s.talvessaResolveBonus * stacks);
    if (stacks == 0) {
      // Two decimals are kept even for zero, so the title reads "0.00" and not "0".
      EXPECT_EQ(per, "0.00");
    }
    EXPECT_EQ(text(lines[0].title), "Sorreval:(" + fmt::asIs(s.talvessaHiddenArtKaldevornSorrevalDMG) + "%) + " +
                                        "Resolve Bonus:(" + init + "%)");
    // The stack bonus is added to the talent ratio before the damage is worked out. It is not a
    // damage bonus, so it scales with attack like the ratio itself.
    expectTriple(
        lines[0],
        calc(s, {{s.talvessaHiddenArtKaldevornSorrevalDMG + s.talvessaResolveBonusInit * stacks, TermType::allatk}}, {},
             Element::electro, AttackType::burst, opt));
    expectTriple(lines[1],
                 calc(s, {{s.talvessaHiddenArtKaldevorn1hitDMG + s.talvessaResolveBonus * stacks, TermType::allatk}},
                      {}, Element::electro, AttackType::burst, opt));
    // The charged attack gains twice the per-hit bonus; its label shows it once, "×2".
    const LineView& charged = lines[6];
    EXPECT_EQ(text(charged.title), "Charged Attack Damage:(" + fmt::asIs(s.talvessaHiddenArtKaldevornChargedAttackDMG) +
                                       "%) + Resolve Bonus:(" + per + "% ×2)");
    expectTriple(
        charged,
        calc(s,
             {{s.talvessaHiddenArtKaldevornChargedAttackDMG + 2 * s.talvessaResolveBonus * stacks, TermType::allatk}},
             {}, Element::electro, AttackType::burst, opt));
  }
}

TEST(ElementPanels, HealingAndShieldTexts) {
  CalcState s = stateOf("lommen");
  s.lommenc2On = true;
  s.finalHP = 10000;
  // Both healing percentages start at zero, so the first amounts are the plain sum: 10% of 10000
  // plus 234.5 is 1234.5.
  s.HBpercent = 0;
  s.healingreceivedpercent = 0;
  s.lommenSovrandineHealing = 10;  // 1000
  s.lommenSovrandineHealingFix = 234.5;
  EXPECT_DOUBLE_EQ(healAmount(s, 10, 10000, 234.5), 1234.5);
  const auto lines = shownLines(skillPanel(), s);
  const LineView* heal = find(lines, "Sovrandine Healing");
  const LineView* splice = find(lines, "Fillavren: Splice Healing");
  ASSERT_TRUE(heal && splice);
  EXPECT_EQ(text(heal->title), "Sovrandine Healing:1234.50(10.0%HP+234.5)");
  // A fifth of the full heal: 1234.5 x 0.2 = 246.90. The title ends in a full-width percent sign,
  // unlike the one after 10.0, so keep it when editing this text.
  EXPECT_EQ(text(splice->title), "Fillavren: Splice Healing:246.90(10.0%HP+234.5)×20％");
  EXPECT_EQ(heal->kind, LineKind::single);
  EXPECT_DOUBLE_EQ(heal->values.nc, 1234.5);

  s.HBpercent = 10;
  s.healingreceivedpercent = 20;
  // The two percentages are added before they multiply: 1 + (10 + 20) / 100 = 1.3, not 1.1 x 1.2 =
  // 1.32.
  EXPECT_DOUBLE_EQ(healAmount(s, 10, 10000, 234.5), 1234.5 * 1.3);
  // A shield has no healing or shield-strength factor.
  s.shieldstrengthpercent = 50;
  // shieldAmount is not given the state, so neither the healing percentages nor the shield
  // strength set above can enter it.
  EXPECT_DOUBLE_EQ(shieldAmount(10, 10000, 234.5), 1234.5);
}

// Checks two things that must agree: the card's own shown test, and that no blocks come back. The
// second also means the burst panel has no block shared by all characters, as that would turn up
// here.
TEST(ElementPanels, NoBurstCardForFourCharacters) {
  for (std::string_view c : {"gummel", "pellarn", "vorhun", "faylinne"}) {
    CalcState s = stateOf(c);
    EXPECT_FALSE(burstPanel().shown(s)) << c;
    EXPECT_TRUE(blocksFor(burstPanel(), c).empty()) << c;
  }
  for (std::string_view c : {"tervane", "diy", "lommen", "siraven"}) {
    CalcState s = stateOf(c);
    EXPECT_TRUE(burstPanel().shown(s)) << c;
  }
}

TEST(ElementPanels, ReactionHeadersAndValues) {
  CalcState s = stateOf("tervane");  // no EM, no sets: every bonus 100
  // The set's own line would stand first and move every index used below by one.
  s.nacrelle4On = false;
  ASSERT_EQ(s.overloadedbonus, 100.0);
  const auto lines = shownLines(reactionsPanel(), s);
  // The full list in order, since the checks after it pick lines by position: 5 is Electro-Charged
  // and 7 to 10 are the four Swirl lines.
  const std::vector<std::string> want{"Superconduct:(100.0%)", "Overloaded:(400.0%)", "Bloom:(400.0%)",
                                      "Hyperbloom:(600.0%)",   "Burgeon:(600.0%)",    "Electro-Charged:(240.0% × 2)",
                                      "Shattered:(100.0%)",    "Swirl:(100.0%)",      "Swirl:(100.0%)",
                                      "Swirl:(100.0%)",        "Swirl:(100.0%)",      "Burning:(50.0%)"};
  EXPECT_EQ(titles(lines), want);
  for (const LineView& l : lines) EXPECT_EQ(l.kind, LineKind::reaction);

  const LineView& ec = lines[5];
  // The text marks the two ticks but gives the damage of one, and the bar is drawn for one tick
  // too.
  EXPECT_EQ(ec.valueTexts[0], fmt::oneDecimal(s.electrochargedDMG) + " × 2");
  EXPECT_DOUBLE_EQ(ec.width, s.electrochargedDMG / 50);  // one tick, no scale
  EXPECT_EQ(ec.colours.nc, (Swatch{"purple", 400}));
  EXPECT_EQ(text(ec.label), "DMG");
  EXPECT_EQ(text(lines[8].label), "DMG on Pyro");
  // The Swirl lines form a group under one header: the first carries it, the rest hide theirs.
  // Gaps are 5 inside the group and 10 after its last line.
  EXPECT_TRUE(lines[7].header);
  EXPECT_FALSE(lines[8].header);
  EXPECT_EQ(lines[7].gapAfter, 5);
  EXPECT_EQ(lines[10].gapAfter, 10);

  s.nacrelle4On = true;
  s.nacrellebubbleDMG = 24300;
  // The character changes without another buildcalc, which is enough here because the panel
  // chooses its lines from the key at evaluation.
  s.character = "sennali";
  const auto more = shownLines(reactionsPanel(), s);
  EXPECT_EQ(text(more[0].title), "Brinavelle:(30000HP)");
  EXPECT_EQ(more[0].valueTexts[0], "24300.0");
  // The set's line takes place 0 and pushes Superconduct, Overloaded and Bloom to 1, 2 and 3, so
  // the extra bloom line follows right after Bloom.
  EXPECT_EQ(text(more[4].title), "Bellanth Cores Bloom:(400.0%)");
}

// With the switch on, five reactions change from a single value to a triple. The expected value is
// 1.2 times the non-crit one, which fits a 20% chance of a doubled hit: 1 + 0.2 x 1.
TEST(ElementPanels, CriticalReactionForm) {
  CalcState s = stateOf("sennali");
  s.faylinneconstellation2On2 = true;
  const auto lines = shownLines(reactionsPanel(), s);
  const char* const critical[] = {"Bloom", "Bellanth Cores Bloom", "Hyperbloom", "Burgeon", "Burning"};
  for (const char* key : critical) {
    const LineView* l = find(lines, std::string(key) + ":(");
    ASSERT_TRUE(l) << key;
    EXPECT_EQ(l->kind, LineKind::precomputed) << key;
    EXPECT_DOUBLE_EQ(l->values.exp, l->values.nc * 1.2) << key;
    EXPECT_DOUBLE_EQ(l->values.c, l->values.nc * 2) << key;
    EXPECT_EQ(l->colours.c.shade, 900);
    // key is a plain char pointer; comparing it as a string_view compares the letters and not the
    // addresses.
    EXPECT_EQ(l->colours.c.hue, std::string_view(key) == "Burning" ? "red" : "green");
  }
  EXPECT_DOUBLE_EQ(find(lines, "Bloom:(")->values.nc, s.bloomDMG);
  EXPECT_EQ(find(lines, "Overloaded")->kind, LineKind::reaction);
  // Counts the triples over the whole panel, so a sixth reaction that took the critical form by
  // mistake would fail here.
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](const LineView& l) { return l.kind == LineKind::precomputed; }), 5);
}

TEST(ElementPanels, SkillCardGapsAndValueRows) {
  CalcState s = stateOf("tervane");
  const auto blocks = blocksFor(skillPanel(), "tervane");
  // the value rows, the shared gap, the tile, the gap after siraven's place
  ASSERT_EQ(blocks.size(), 4u);
  BlockView v;
  evaluateBlock(*blocks[0], s, v);
  const auto& hpRow = std::get<LineView>(v.items[0]);
  EXPECT_EQ(hpRow.kind, LineKind::valueRow);
  // A value row's bar is the value over 500, which is the damage bar's formula at a scale of 1.
  EXPECT_DOUBLE_EQ(hpRow.width, s.tervaneSarrowinHP / 500);
  EXPECT_EQ(text(hpRow.title), "Trail of the Sarrowin HP:(" + fmt::oneDecimal(s.tervaneSarrowinHP) + ")");
  EXPECT_EQ(blocksFor(skillPanel(), "brunov").size(), 3u);

  CalcState g = stateOf("gummel");
  g.finalHP = 31250;
  const auto lines = shownLines(skillPanel(), g);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(text(lines[0].title),
            "Bovarrek: Ruddhorn Burst DMG:(" + fmt::asIs(g.gummelBovarrekRuddhornBurstDMG) + "%)");
  // The title check above builds its text from this same field, so it would also pass if the field
  // had been left at zero.
  EXPECT_GT(g.gummelBovarrekRuddhornBurstDMG, 0.0);
  EXPECT_EQ(text(lines[1].title), "Bovarrek: Ruddhorn Burst HP:(31250.0)");
  // 31250 / 500 = 62.5, read from the HP set after buildcalc; as the row is not scaled, the bar
  // setting does not change this width.
  EXPECT_DOUBLE_EQ(lines[1].width, 62.5);
  EXPECT_FALSE(lines[1].scaled);

  CalcState d = stateOf("dovrasi");
  const auto dLines = shownLines(skillPanel(), d);
  const LineView* regen = find(dLines, "Gellinth Regeneration");
  ASSERT_TRUE(regen);
  // Unlike the HP rows, the regeneration bar is marked to follow the scale.
  EXPECT_TRUE(regen->scaled);
  EXPECT_DOUBLE_EQ(regen->values.nc, d.dovrasiGellinthHeal);
}

// Title forms the tables spell out piece by piece.
TEST(ElementPanels, OddTitles) {
  // set and want are plain function pointers, so the lambdas in the table can capture nothing and
  // work from the state they are given.
  struct Case {
    const char* character;
    bool burst;
    void (*set)(CalcState&);
    const char* prefix;
    std::string (*want)(const CalcState&);
  };
  const Case cases[] = {
      {"kestrin", false,
       [](CalcState& s) {
         // Both switches are set on purpose: talent 4 is on in both kestrin cases, and C1 alone
         // moves the ratio from 35% to 60%.
         s.kestrinc1On = true;
         s.kestrintalent4On = true;
       },
       "Wind arrow DMG", [](const CalcState&) { return std::string("Wind arrow DMG:(60% ×4)"); }},
      {"kestrin", false,
       [](CalcState& s) {
         s.kestrinc1On = false;
         s.kestrintalent4On = true;
       },
       "Wind arrow DMG", [](const CalcState&) { return std::string("Wind arrow DMG:(35% ×4)"); }},
      {"lommen", true, [](CalcState& s) { s.lommenc6On = true; }, "Nerrowin DMG",
       [](const CalcState& s) { return "Nerrowin DMG:(" + fmt::asIs(s.lommenNerrowinDMG) + "%+8%HP)"; }},
      {"lommen", true, [](CalcState& s) { s.lommenc6On = false; }, "Nerrowin DMG",
       [](const CalcState& s) { return "Nerrowin DMG:(" + fmt::asIs(s.lommenNerrowinDMG) + "%)"; }},
      {"siraven", true, [](CalcState& s) { s.siravenc2On = true; }, "Addtional",
       [](const CalcState&) { return std::string("Addtional Marquelle Damage:(14%)"); }},
      {"tamsel", true, [](CalcState&) {}, "Kestrovar",
       [](const CalcState& s) { return "Kestrovar Shaft DMG:(" + fmt::asIs(s.tamselKestrovarShaftDMG) + "% * 6)"; }},
      {"brenwyn", false, [](CalcState&) {}, "Kasmerine",
       [](const CalcState& s) {
         // Half the base ratio, to two decimals with trailing zeros trimmed, so the halving leaves
         // no long tail in the title.
         return "Kasmerine:(" + fmt::twoDecimalsTrimmed(s.brenwynBrannvelSwordBaseDMG / 2) + "%)";
       }},
      {"kestrin", false, [](CalcState&) {}, "Skivvar: Malverre 3-Hit DMG",
       [](const CalcState& s) {
         return "Skivvar: Malverre 3-Hit DMG:(" + fmt::asIs(s.kestrinSkivvarMalverreDMG) + "%3-Hit Damage×2)";
       }},
  };
  for (const Case& c : cases) {
    CalcState s = stateOf(c.character);
    // Runs after buildcalc and before the lines are made, so the options are in place when the
    // panel evaluates its conditions and ratios.
    c.set(s);
    const auto lines = shownLines(c.burst ? burstPanel() : skillPanel(), s);
    const LineView* l = find(lines, c.prefix);
    ASSERT_TRUE(l) << c.prefix;
    EXPECT_EQ(text(l->title), c.want(s));
  }
}

// brenwyn's Koldrevia shows the talent value and deals half of it.
TEST(ElementPanels, HalvedAndRaisedTerms) {
  CalcState s = stateOf("brenwyn");
  const auto burst = shownLines(burstPanel(), s);
  const LineView* k = find(burst, "Koldrevia");
  ASSERT_TRUE(k);
  // The full talent value is expected here, while the damage below uses half; deriving one from
  // the other would break either the title or the number.
  EXPECT_EQ(text(k->title), "Koldrevia:(" + fmt::asIs(s.brenwynKoldreviaDMG) + "%)");
  expectTriple(*k, calc(s, {{s.brenwynKoldreviaDMG / 2, TermType::allatk}}, {}, Element::cryo, AttackType::burst));

  CalcState l = stateOf("loranth");
  l.loranthc4On = true;
  const auto skill = shownLines(skillPanel(), l);
  const LineView* sh = find(skill, "Lanvesse Sword:Shalvarro 1hit Damage");
  ASSERT_TRUE(sh);
  // C4 raises the ratio itself by half, so the 1.5 sits inside the term and not in the bonus list.
  expectTriple(*sh, calc(l, {{l.loranthLanvesseSwordShalvarro1hitDMG * 1.5, TermType::allatk}}, {}, Element::hydro,
                         AttackType::skill));
}

// Every one of the 29 keys has a skill block; the burst card is built for 25.
TEST(ElementPanels, EveryCharacterHasItsBlocks) {
  const char* const keys[] = {"tervane", "callisra", "sivette", "talvessa", "velnira", "brenwyn", "gummel",  "pellarn",
                              "morvath", "quessa",   "marrek",  "pipsa",    "loranth", "siraven", "brunov",  "dovrasi",
                              "tamsel",  "sennali",  "vorhun",  "faylinne", "strevia", "orzella", "kestrin", "zerevan",
                              "karveth", "tarvanne", "adrissa", "lommen",   "diy"};
  for (const char* c : keys) {
    CalcState s = stateOf(c);
    EXPECT_FALSE(shownLines(skillPanel(), s).empty()) << c;
    // Asks the same state whether it has a burst card, so the four characters without one are
    // passed over and the others must show at least one line.
    if (hasBurstCard(s)) {
      EXPECT_FALSE(shownLines(burstPanel(), s).empty()) << c;
    }
  }
}

// The custom character's skill and burst tiles: twelve lines of the typed-in
// ratio, the element word joined to the key, each of the card's attack type.
TEST(ElementPanels, CustomCharacterTiles) {
  struct Case {
    const PanelDesc* panel;
    // A pointer to the typed-in ratio's member lets one loop write a different field for each
    // card.
    double CalcState::*ratio;
    std::string_view key;
    AttackType type;
  };
  const Case cases[] = {{&skillPanel(), &CalcState::manualelementalskill, "Elemental Skill Damage", AttackType::skill},
                        {&burstPanel(), &CalcState::manualelementalburst, "Elemental Burst Damage", AttackType::burst}};
  for (const Case& c : cases) {
    CalcState s = stateOf("diy");
    // The member access binds tighter than .*, so this reads as s.*(c.ratio).
    s.*c.ratio = 123.5;
    s.meltbonus = s.vaporizebonus = 100;
    const auto lines = shownLines(*c.panel, s);
    // The fixed indexes below, 3 for plain pyro, 5 for its melt line and 11 for dendro, depend on
    // this count and on the order of the tile.
    ASSERT_EQ(lines.size(), 12u) << c.key;
    EXPECT_EQ(text(lines[0].title), "Physical" + std::string(c.key) + ":(123.5%)");
    EXPECT_EQ(text(lines[5].title), "PyroMelt:(200.0%)");
    EXPECT_EQ(lines[5].titleColour, kRed);
    EXPECT_EQ(text(lines[10].title), "HydroVaporize:(200.0%)");
    EXPECT_EQ(text(lines[11].title), "Dendro" + std::string(c.key) + ":(123.5%)");
    expectTriple(lines[3], calc(s, {{123.5, TermType::allatk}}, {}, Element::pyro, c.type));
    const DamageTriple pyro = calc(s, {{123.5, TermType::allatk}}, {}, Element::pyro, c.type);
    // Melt on pyro is 2 x 100 / 100 = 2, applied to the finished triple in the same order as
    // written here.
    expectTriple(lines[5],
                 {pyro.nc * 2 * s.meltbonus / 100, pyro.exp * 2 * s.meltbonus / 100, pyro.c * 2 * s.meltbonus / 100});
    const auto blocks = blocksFor(*c.panel, "diy");
    ASSERT_FALSE(blocks.empty());
    // The custom tile is expected as the first item of the last block, after any shared blocks.
    const auto* tile = std::get_if<TileDesc>(&blocks.back()->items.front());
    ASSERT_TRUE(tile);
    EXPECT_FALSE(tile->expanded);
  }
}

// Every key these panels pass to the translation lookup has a text in each language,
// whatever the character and with every option that adds a line on.
TEST(ElementPanels, EveryShownKeyIsTranslated) {
  // A set, because the same keys come back for many characters and one check per language is
  // enough.
  std::set<std::string> keys;
  for (const CharacterInfo& c : characterinfo()) {
    // Runs with the options off as well, because an option can replace a line and not just add
    // one; the keys of the replaced form appear only in that round.
    for (bool on : {false, true}) {
      CalcState s = stateOf(c.key);
      s.nacrelle4On = s.faylinneconstellation2On2 = s.marrekc6On = s.siravenc2On = s.lommenc2On = on;
      s.kestrinc6On = s.faylinnec6On = s.streviac1On = s.tarvannec4On = s.orzellac4On = on;
      s.vorhunqOn = s.vorhuntalent1On = s.kestrintalent4On = on;
      s.orzellatalent1On = s.orzellatalent4On = s.orzellac6On = on;
      // A count, not a switch: 2 brings in the projection line, 0 leaves it out.
      s.zerevanCaldimircount = on ? 2 : 0;
      // Leaves out the first panel in the list and walks the rest.
      for (const PanelDesc* p : damagePanels().subspan(1)) {
        keys.insert(std::string(p->titleKey));
        for (const LineView& l : shownLines(*p, s)) {
          // A line has two labels, the title and the one beside the value, and both may hold keys.
          // Literal pieces such as ":(" are skipped by their translate flag.
          for (const Label* label : {&l.title, &l.label})
            for (const LabelPiece& piece : *label)
              if (piece.translate) keys.insert(piece.text);
        }
      }
    }
  }
  // Guards against a gathering loop that finds little or nothing, in which case the checks below
  // would pass without testing anything.
  EXPECT_GT(keys.size(), 150u);
  for (const char* lang : {"en", "zh", "ja"}) {
    std::ifstream f(std::string(QM_SOURCE_DIR) + "/assets/langs/" + lang + ".json");
    // A language file that is missing or malformed makes the parser throw, which fails the test
    // instead of counting as an empty table.
    const nlohmann::json texts = nlohmann::json::parse(f);
    // EXPECT, not ASSERT, so one run lists all the missing keys with their language.
    for (const std::string& k : keys) EXPECT_TRUE(texts.contains(k)) << lang << ": " << k;
  }
}

}  // namespace
}  // namespace qm
