// Damage lines and stat rows evaluated into view models, checked without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "calc/damagelines.h"
#include "calc/engine.h"
#include "calc/format.h"

namespace qm {
namespace {

// The key is set before buildcalc runs, so the tests get a state worked out for this character.
// Values they need to fix by hand are written after this returns.
CalcState tervaneState() {
  CalcState s;
  s.character = "tervane";
  buildcalc(s);
  return s;
}

std::string text(const Label& l) { return labelText(l); }

// Wraps the pieces that go through the translation lookup in angle brackets, so an expected text
// such as "<Melt>:(150.0%)" also proves which parts are translated and which are literal.
std::string translated(const Label& l) {
  return labelText(l, [](std::string_view k) { return "<" + std::string(k) + ">"; });
}

// The expected triple comes straight from calcDMGAll with the same inputs, so this checks how the
// line hands them on: the bonus as a list, the crit damage as a hit option and the multiplier on
// the finished result.
TEST(DamageLines, DamageLineShowsCalcDmgOfEachModeTimesMultiplier) {
  CalcState s = tervaneState();
  LineDesc d = hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, Element::cryo, AttackType::normal)
                   .withBonus({12.5})
                   .multiplier(1.25)
                   .critDamage(30.0);
  LineView v;
  evaluateLine(d, s, v);

  const BaseSectionItem terms[] = {{s.ratio1hitDMG, TermType::allatk}};
  const double bonus[] = {12.5};
  const HitOptions opt{.alonebonusCD = 30.0};
  const DamageTriple want = calcDMGAll(s, terms, bonus, Element::cryo, AttackType::normal, opt);
  // With a zero result the multiplied comparisons below would hold whatever the multiplier did.
  ASSERT_GT(want.nc, 0.0);
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.kind, LineKind::damage);
  EXPECT_DOUBLE_EQ(v.values.nc, want.nc * 1.25);
  EXPECT_DOUBLE_EQ(v.values.exp, want.exp * 1.25);
  EXPECT_DOUBLE_EQ(v.values.c, want.c * 1.25);
  EXPECT_EQ(v.valueTexts[0], fmt::oneDecimal(want.nc * 1.25));
  EXPECT_EQ(v.valueTexts[1], fmt::oneDecimal(want.exp * 1.25));
  EXPECT_EQ(v.valueTexts[2], fmt::oneDecimal(want.c * 1.25));
  EXPECT_EQ(v.titleColour, kBlack);
  // One hue per element, with the shade rising 500, 700, 900 from the non-crit to the expected to
  // the crit value.
  EXPECT_EQ(v.colours, (TripleSwatch{{"light blue", 500}, {"light blue", 700}, {"light blue", 900}}));
  // The title prints the bare ratio: the 1.25 multiplier changes the values but not the percentage
  // shown.
  EXPECT_EQ(translated(v.title), "<1-Hit Damage>:(" + fmt::asIs(s.ratio1hitDMG) + "%)");
}

// buildcalc is not called here, so the multipliers set below stand as written and the fixed term
// enters as 1000 without scaling by a stat.
TEST(DamageLines, KnownStateGivesExactTexts) {
  // A flat 1000 physical hit with every multiplier at a known value.
  CalcState s;
  s.level = 90;
  s.enemylv = 90;
  s.Physicalresmult = 0.9;
  s.finalCR = 50;
  s.finalCD = 100;
  LineDesc d = damageLine(fixedTitle("Flat"), {{1000.0, TermType::fix}}, Element::physical, AttackType::other);
  LineView v;
  evaluateLine(d, s, v);
  // DEF multiplier (90 + 100) / (190 + 190) = 0.5; 1000 x 0.5 x 0.9 = 450.
  EXPECT_EQ(v.valueTexts[0], "450.0");
  EXPECT_EQ(v.valueTexts[1], "675.0");  // x (1 + 1 x 0.5)
  EXPECT_EQ(v.valueTexts[2], "900.0");  // x 2
}

// Covers the number forms and the parts of a title. For 62.456 the default form prints it as it
// is, one decimal gives 62.5 and two decimals give 62.46; an integer member prints with no
// decimals.
TEST(DamageLines, TitleForms) {
  CalcState s;
  s.ratio1hitDMG = 128.0;
  s.ratio2hitDMG = 62.456;
  s.weaponref = 3;
  struct Case {
    LabelDesc title;
    const char* want;
  };
  // Replacing the closing text changes what follows the number and leaves the key and the ratio
  // alone.
  LabelDesc closed = ratioTitle("3-Hit Damage", &CalcState::ratio1hitDMG);
  closed.closing = "% ×2)";
  // A ratio may also be computed from the state: with weaponref 3 it is 5 x 3 + 15 = 30, printed
  // whole.
  LabelDesc weaponTitle = ratioTitle(
      "Halbrenn", [](const CalcState& st) { return 5.0 * st.weaponref + 15; }, NumForm::whole);
  const Case cases[] = {
      {ratioTitle("1-Hit Damage", &CalcState::ratio1hitDMG), "<1-Hit Damage>:(128.0%)"},
      {ratioTitle("2-Hit Damage", &CalcState::ratio2hitDMG), "<2-Hit Damage>:(62.456%)"},
      {ratioTitle("2-Hit Damage", &CalcState::ratio2hitDMG, NumForm::one), "<2-Hit Damage>:(62.5%)"},
      {ratioTitle("2-Hit Damage", &CalcState::ratio2hitDMG, NumForm::two), "<2-Hit Damage>:(62.46%)"},
      {ratioTitle("Lv", &CalcState::weaponref), "<Lv>:(3%)"},
      {closed, "<3-Hit Damage>:(128.0% ×2)"},
      {weaponTitle, "<Halbrenn>:(30%)"},
      {fixedTitle("Talvarunne Physical AoE", ":(125%)"), "<Talvarunne Physical AoE>:(125%)"},
      {comboTitle(), "<Normal Attack Damage>/<per loop>:"},
  };
  for (const Case& c : cases) {
    Label l;
    evaluateLabel(c.title, s, l);
    EXPECT_EQ(translated(l), c.want);
  }
}

// The factor is the element's base for the reaction times the state's bonus over 100. Vaporize on
// pyro gives 1.5 x 120 / 100 = 1.8, on hydro 2.0 x 1.2 = 2.4, and the title shows the same factor
// as a percentage.
TEST(DamageLines, AmplifiedLinesFollowTheirElement) {
  CalcState s = tervaneState();
  s.meltbonus = 100;
  s.vaporizebonus = 120;
  struct Case {
    Element element;
    Amplifier amp;
    double factor;
    const char* title;
  };
  const Case cases[] = {
      {Element::cryo, Amplifier::melt, 1.5, "<Melt>:(150.0%)"},
      {Element::pyro, Amplifier::melt, 2.0, "<Melt>:(200.0%)"},
      {Element::pyro, Amplifier::vaporize, 1.5 * 1.2, "<Vaporize>:(180.0%)"},
      {Element::hydro, Amplifier::vaporize, 2.0 * 1.2, "<Vaporize>:(240.0%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The base carries a damage bonus of its own, so an amplified line that dropped it would miss
    // the expected ratio to the plain line.
    LineDesc base = hitLine("Hit", 100.0, c.element, AttackType::charged).withBonus({7.0});
    LineView plain, amp;
    evaluateLine(base, s, plain);
    evaluateLine(amplified(base, AmpDesc(c.amp)), s, amp);
    EXPECT_EQ(translated(amp.title), c.title);
    EXPECT_EQ(amp.titleColour, kRed);
    // The tolerance is relative, a billionth of the plain value, because multiplying in a
    // different order may change the last bits of a double.
    EXPECT_NEAR(amp.values.nc, plain.values.nc * c.factor, 1e-9 * plain.values.nc);
    EXPECT_NEAR(amp.values.c, plain.values.c * c.factor, 1e-9 * plain.values.c);
    // Amplifying turns the title red but leaves the value colours of the base element.
    EXPECT_EQ(amp.colours, plain.colours);
  }
}

// A loop of a single hit with factor 1 must come out like the plain line with the same terms and
// bonus, so both ways of describing a hit stay in step.
TEST(DamageLines, OneHitLoopEqualsThePlainLine) {
  CalcState s = tervaneState();
  // Mixes a ratio read from the state with a constant 20% of defence, so both kinds of term and
  // their sum go through the loop.
  const std::vector<TermDesc> terms = {{&CalcState::ratio1hitDMG, TermType::allatk}, {20.0, TermType::alldef}};
  LineView line, loop;
  evaluateLine(damageLine(fixedTitle("x"), terms, Element::geo, AttackType::normal).withBonus({5.0}), s, line);
  evaluateLine(loopLine(comboTitle(), {HitDesc{terms, {5.0}, false, 1.0}}, Element::geo, AttackType::normal), s, loop);
  EXPECT_EQ(loop.valueTexts, line.valueTexts);
  EXPECT_DOUBLE_EQ(loop.values.exp, line.values.exp);
}

// A hit's factor multiplies its own damage before the hits are summed: here twice the first plus
// once the second. The second hit has a bonus the first lacks, so a bonus applied to the whole
// loop would show.
TEST(DamageLines, LoopSumsHitsTimesFactorsAndAmplifiesEachHit) {
  CalcState s = tervaneState();
  s.meltbonus = 110;
  LineDesc a = hitLine("a", 50.0, Element::cryo, AttackType::charged);
  LineDesc b = hitLine("b", 80.0, Element::cryo, AttackType::charged).withBonus({10.0});
  const std::vector<HitDesc> hits = {HitDesc{a.terms, {}, false, 2.0}, HitDesc{b.terms, {10.0}, false, 1.0}};
  LineDesc loop = loopLine(comboTitle(), hits, Element::cryo, AttackType::charged);
  const DamageTriple va = lineValues(a, s), vb = lineValues(b, s);
  const DamageTriple sum = lineValues(loop, s);
  EXPECT_DOUBLE_EQ(sum.nc, va.nc * 2.0 + vb.nc);
  EXPECT_DOUBLE_EQ(sum.c, va.c * 2.0 + vb.c);
  // Melt on cryo with a bonus of 110 gives 1.5 x 110 / 100 = 1.65, the factor expected on the
  // whole sum.
  const DamageTriple melt = lineValues(amplified(loop, AmpDesc(Amplifier::melt)), s);
  EXPECT_NEAR(melt.exp, (va.exp * 2.0 + vb.exp) * 1.65, 1e-9 * melt.exp);
}

TEST(DamageLines, ElementRuleSwitchesElementAndColours) {
  CalcState s = tervaneState();
  // The first element holds while the condition is true, the last one while it is false.
  const ElementRule rule{Element::cryo, &CalcState::sivetteInfusionOn, Element::physical};
  LineDesc d = hitLine("1-Hit Damage", 100.0, rule, AttackType::normal);
  LineView v;
  s.sivetteInfusionOn = false;
  evaluateLine(d, s, v);
  EXPECT_EQ(v.colours.nc.hue, "grey");
  s.sivetteInfusionOn = true;
  // The same description and view are evaluated again after the switch, so the element has to be
  // resolved at evaluation and not when the line is built.
  evaluateLine(d, s, v);
  EXPECT_EQ(v.colours.c, (Swatch{"light blue", 900}));
}

TEST(DamageLines, PrecomputedAndSingleLinesShowStateValues) {
  CalcState s;
  s.aerlithDMGnc = 100.04;
  s.aerlithDMGexp = 150.05;
  // A small negative that rounds to zero must print as "0.0", with no minus sign.
  s.aerlithDMGc = -0.04;
  LineView v;
  evaluateLine(precomputedLine(fixedTitle("Talvarunne Physical AoE", ":(125%)"), &CalcState::aerlithDMGnc,
                               &CalcState::aerlithDMGexp, &CalcState::aerlithDMGc, hueSwatches("grey")),
               s, v);
  EXPECT_EQ(v.valueTexts, (std::array<std::string, 3>{"100.0", "150.1", "0.0"}));
  EXPECT_EQ(v.colours.exp, (Swatch{"grey", 700}));

  s.finalATK = 1234.5;
  // This reuses the view that just held three texts, so a single line also has to clear the old
  // value text and not merely skip writing it.
  evaluateLine(
      singleLine(ratioTitle("Heal", &CalcState::finalATK, NumForm::one), &CalcState::finalATK, {"green", 400, true}), s,
      v);
  EXPECT_EQ(v.kind, LineKind::single);
  EXPECT_DOUBLE_EQ(v.values.nc, 1234.5);
  EXPECT_EQ(v.valueTexts[0], "");  // the title carries the value
  EXPECT_EQ(text(v.title), "Heal:(1234.5%)");
}

// A block evaluated again into the same view keeps its shape: conditional and
// amplified lines have their views whether shown or not.
TEST(DamageLines, BlockKeepsItsShapeWhileConditionsChange) {
  // Pyro while the switch is on, physical otherwise; the tile head's hue below, grey and then red,
  // follows from this.
  const ElementRule E{Element::pyro, &CalcState::velniraeOn, Element::physical};
  BlockDesc block{
      "velnira",
      {TileDesc{
           {hitLine("Charged Attack Damage", &CalcState::ratioChargedAttackDMG, E, AttackType::charged)
                .amplify(Amplifier::vaporize, &CalcState::velniraeOn)
                .amplify(Amplifier::melt, &CalcState::velniraeOn)},
           {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, E, AttackType::normal),
            hitLine("2-Hit Damage", &CalcState::ratio2hitDMG, E, AttackType::normal).when(&CalcState::velnirac2On)},
           false},
       GapDesc(10),
       hitLine("Loose", 10.0, Element::pyro, AttackType::skill)
           .amplify(Amplifier::melt, !StateCond(&CalcState::velnirac6On))}};
  CalcState s;
  // The key must be in place before buildcalc; the switches and reaction bonuses are set
  // afterwards.
  s.character = "velnira";
  buildcalc(s);
  // Bonuses of 100 leave the bare reaction factors, so on pyro vaporize reads 150.0% and melt
  // 200.0%.
  s.meltbonus = s.vaporizebonus = 100;

  BlockView v;
  s.velniraeOn = false;
  // With the switch off, the head's two amplified lines are hidden but still take up places 0 and
  // 1 of the body, ahead of the two body hits.
  evaluateBlock(block, s, v);
  ASSERT_EQ(v.items.size(), 4u);  // tile, gap, loose line, its melt line
  const auto& tile = std::get<TileView>(v.items[0]);
  ASSERT_EQ(tile.head.size(), 1u);
  ASSERT_EQ(tile.body.size(), 4u);  // vaporize and melt of the head come first
  EXPECT_FALSE(tile.body[0].visible);
  EXPECT_FALSE(tile.body[1].visible);
  EXPECT_TRUE(tile.body[2].visible);
  EXPECT_FALSE(tile.body[3].visible);
  EXPECT_EQ(tile.head[0].colours.nc.hue, "grey");
  // Its condition is negated, so this melt line shows while velnirac6On is off and disappears in
  // the second round.
  EXPECT_TRUE(std::get<LineView>(v.items[3]).visible);

  s.velniraeOn = true;
  s.velnirac2On = true;
  s.velnirac6On = true;
  // Evaluated into the view from the first round: visibility, colours and titles change, while the
  // item and body counts must stay the same.
  evaluateBlock(block, s, v);
  ASSERT_EQ(v.items.size(), 4u);
  // The tile is fetched from the view again, not read through the earlier reference, since the
  // second evaluation may have replaced the item.
  const auto& tile2 = std::get<TileView>(v.items[0]);
  ASSERT_EQ(tile2.body.size(), 4u);
  EXPECT_EQ(text(tile2.body[0].title), "Vaporize:(150.0%)");
  EXPECT_EQ(text(tile2.body[1].title), "Melt:(200.0%)");
  EXPECT_TRUE(tile2.body[3].visible);
  EXPECT_EQ(tile2.head[0].colours.nc.hue, "red");
  EXPECT_FALSE(std::get<LineView>(v.items[3]).visible);
}

// A line view holds how far back its base line stands in one byte: a block
// that puts an amplified line further back stops where its view is built,
// loudly, rather than naming the bar after another line.
TEST(DamageLines, AnAmplifiedLineTooFarFromItsBaseStopsTheBlock) {
  const CalcState s = tervaneState();
  const LineDesc plain = hitLine("x", 100.0, Element::cryo, AttackType::normal);
  BlockView v;

  LineDesc loose = plain;
  // The base stands at place 0 and its amplified lines follow it, so the last of 255 is 255 places
  // back, the largest number one byte holds.
  for (int i = 0; i < 255; ++i) loose.amplify(Amplifier::melt);
  evaluateBlock(BlockDesc{"", {loose}}, s, v);
  EXPECT_EQ(std::get<LineView>(v.items.back()).baseBack, 255);
  loose.amplify(Amplifier::melt);
  // One more amplified line needs a distance of 256, which no longer fits in the byte.
  EXPECT_THROW(evaluateBlock(BlockDesc{"", {loose}}, s, v), std::length_error);

  // A tile head's amplified lines stand after the whole head, in the body.
  std::vector<LineDesc> head(255, plain);
  // The base is the first of 255 head lines, so its melt line, placed after them, is exactly 255
  // back.
  head[0].amplify(Amplifier::melt);
  // Uses the view whose last evaluation threw: a failed block must leave it fit to be evaluated
  // again.
  evaluateBlock(BlockDesc{"", {TileDesc{head}}}, s, v);
  EXPECT_EQ(std::get<TileView>(v.items[0]).body[0].baseBack, 255);
  // A longer head pushes the melt line back to 256 even though the first line still has one
  // amplified line.
  head.push_back(plain);
  EXPECT_THROW(evaluateBlock(BlockDesc{"", {TileDesc{head}}}, s, v), std::length_error);
}

// The melt line has no condition of its own here, so hiding it depends on the base's condition
// being carried over by amplified().
TEST(DamageLines, AmplifiedLineHiddenWithItsBase) {
  CalcState s = tervaneState();
  LineDesc base = hitLine("x", 100.0, Element::cryo, AttackType::normal).when(&CalcState::lowHPOn);
  LineView v;
  s.lowHPOn = false;
  evaluateLine(amplified(base, AmpDesc(Amplifier::melt)), s, v);
  EXPECT_FALSE(v.visible);
}

TEST(DamageLines, PanelPicksTheSelectedCharactersBlocksInOrder) {
  PanelDesc panel{
      "Normal ATK DMG Panel",
      {BlockDesc{"tervane", {hitLine("t", 10.0, Element::cryo, AttackType::normal)}}, BlockDesc{"", {GapDesc(10)}},
       BlockDesc{"velnira", {hitLine("v", 10.0, Element::pyro, AttackType::normal)}},
       BlockDesc{"", {hitLine("w", 10.0, Element::physical, AttackType::normal).when(&CalcState::aerlithOn)}}}};
  // Blocks with an empty key belong to whichever character is selected, so velnira gets the gap,
  // her own block and the last shared one, in panel order.
  auto blocks = blocksFor(panel, "velnira");
  ASSERT_EQ(blocks.size(), 3u);
  // The result points into the panel's own blocks and holds no copies, so the panel has to outlive
  // it.
  EXPECT_EQ(blocks[0], &panel.blocks[1]);
  EXPECT_EQ(blocks[1], &panel.blocks[2]);

  CalcState s = tervaneState();
  s.aerlithOn = false;
  auto lines = shownLines(panel, s);
  // For tervane the gap block yields no line and the "w" line is hidden by its condition, which
  // leaves her own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(text(lines[0].title), "t:(10.0%)");
}

// The finite positive cases fit value x scale / 500: 123.4 x 5 / 500 = 1.234. Negative, infinite
// and NaN values must give 0, so no such number reaches the drawing.
TEST(DamageLines, BarWidthScalesAndDrawsNothingForBadValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int scale;
    double want;
  };
  const Case cases[] = {{500, 10, 10}, {500, 1, 1},  {123.4, 5, 1.234}, {0, 10, 0},
                        {-50, 10, 0},  {nan, 10, 0}, {inf, 10, 0},      {-inf, 10, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(damageBarWidth(c.value, c.scale), c.want) << c.value;
}

}  // namespace
}  // namespace qm
