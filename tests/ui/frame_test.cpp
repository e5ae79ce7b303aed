// The main page frame: grid tiers and heights, the speed dial, the scale
// sliders, the coalesced refresh and the damage line views.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "appcore/settings.h"
#include "mainpage/homepage.h"
#include "app/themestore.h"
#include "calc/damagelines.h"
#include "calc/engine.h"
#include "calc/tables.h"
#include "mainpage/frame.h"
#include "mainpage/mainpage.h"
#include "tests/ui/app_fixture.h"
#include "widgets/bandedpaint.h"
#include "widgets/bandedscrollbar.h"
#include "widgets/barstrip.h"
#include "widgets/chip.h"
#include "widgets/colors.h"
#include "widgets/damageblockwidget.h"
#include "widgets/damagelinewidget.h"
#include "widgets/damagepanelcard.h"
#include "widgets/panelcard.h"
#include "widgets/decimalfield.h"
#include "widgets/digitfield.h"
#include "widgets/expansiontile.h"
#include "widgets/fitlabel.h"
#include "widgets/hscroll.h"
#include "widgets/speeddial.h"
#include "widgets/stopslider.h"
#include "widgets/tabround.h"
#include "widgets/textcontroller.h"
#include "widgets/texts.h"
#include "widgets/translator.h"
#include "widgets/wraplabel.h"

namespace qm {
namespace {

// A small damage panel: a tile for "tervane" with an amplified line, a line
// with known values, and a line for every character.
const PanelDesc& testPanel() {
  static const PanelDesc panel(
      "Normal ATK DMG Panel",
      {BlockDesc("tervane",
                 {TileDesc({hitLine("Charged Aim Shoot Damage", &CalcState::tervaneChargedAimShootDMG, Element::cryo,
                                    AttackType::charged)
                                .amplify(Amplifier::melt)},
                           {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, Element::physical, AttackType::normal)}),
                  precomputedLine(fixedTitle("Known", ":(1%)"), 1234.56, 2000.04, 12.25, hueSwatches("grey"))}),
       BlockDesc("", {singleLine(fixedTitle("Heal"), 500.0, Swatch{"green", 400, true})})});
  return panel;
}

// Amplified lines wherever a block puts them: a tile head's after the whole
// head, a body line's after it, a loose line's (two) after it.
const PanelDesc& amplifiedPanel() {
  using S = CalcState;
  static const PanelDesc panel(
      "Normal ATK DMG Panel",
      {BlockDesc(
          "tervane",
          {TileDesc(
               {hitLine("Charged Aim Shoot Damage", &S::tervaneChargedAimShootDMG, Element::cryo, AttackType::charged)
                    .amplify(Amplifier::melt),
                hitLine("1-Hit Damage", &S::ratio1hitDMG, Element::pyro, AttackType::normal)
                    .amplify(Amplifier::vaporize)},
               {hitLine("2-Hit Damage", &S::ratio2hitDMG, Element::pyro, AttackType::normal).amplify(Amplifier::melt)}),
           hitLine("3-Hit Damage", &S::ratio3hitDMG, Element::hydro, AttackType::normal)
               .amplify(Amplifier::vaporize)
               .amplify(AmpDesc(Amplifier::vaporize).prefix("Cryo"))})});
  return panel;
}

class FrameTest : public qmtest::BarePageTest {
 protected:
  void SetUp() override {
    BarePageTest::SetUp();
    showFrame(new PageFrame(page->context()));
  }
  // Resizes the page and lets the layouts settle.
  void resize(int w, int h) {
    page->resize(w, h);
    QApplication::processEvents();
    frame->grid()->layout()->activate();
    qmtest::settleLayouts();
  }
  // Runs queued refreshes; returns how many ran.
  int settle() { return qmtest::settle(page->refresher()); }
  // Until the animated scroll of `bar` has ended: its animation goes when it
  // stops. False when none was running.
  static bool scrollEnded(QScrollBar* bar) {
    auto running = [bar] { return bar->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly); };
    return !running().isEmpty() && QTest::qWaitFor([&] { return running().isEmpty(); }, 10000);
  }
  QRect cell(int i) const { return frame->column(i)->geometry(); }
  // Column 5's buttons and sliders end at its right edge and start at one left edge.
  void expectAgainstTheRightEdge(int width);
};

TEST(FrameRules, TiersSpansAndColumnHeight) {
  struct Case {
    int width;
    Tier tier;
    int span1, span5;
    bool ownScroll, nav;
  };
  const Case cases[] = {
      {575, Tier::xs, 12, 12, false, true}, {576, Tier::sm, 12, 12, false, true}, {767, Tier::sm, 12, 12, false, true},
      {768, Tier::md, 12, 12, false, true}, {991, Tier::md, 12, 12, false, true}, {992, Tier::lg, 3, 6, false, true},
      {1199, Tier::lg, 3, 6, false, true},  {1200, Tier::xl, 3, 6, false, false}, {1201, Tier::xl, 3, 6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(tierOf(c.width), c.tier);
    EXPECT_EQ(columnSpan(1, c.tier), c.span1);
    EXPECT_EQ(columnSpan(4, c.tier), c.span1);
    EXPECT_EQ(columnSpan(5, c.tier), c.span5);
    EXPECT_EQ(columnsScrollOnTheirOwn(c.width), c.ownScroll);
    EXPECT_EQ(showsNavigationEntries(c.width), c.nav);
  }
  EXPECT_EQ(columnHeight(1000), 800.0);
  EXPECT_EQ(columnHeight(1001), 801.0);
  EXPECT_EQ(columnHeight(1250), 1050.0);
  EXPECT_EQ(columnHeight(300), 800.0);
}

TEST_F(FrameTest, GridStacksBelow992AndSharesARowFrom992) {
  resize(991, 900);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(cell(i).x(), 0) << i;
  for (int i = 1; i < 5; ++i) EXPECT_GE(cell(i).y(), cell(i - 1).bottom()) << i;
  EXPECT_EQ(cell(4).width(), cell(0).width());

  resize(992, 900);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(cell(i).y(), cell(0).y()) << i;
    EXPECT_GT(cell(i).x(), cell(i - 1).x()) << i;
  }
  EXPECT_EQ(cell(4).x(), 0);
  EXPECT_GT(cell(4).y(), cell(0).y());
  EXPECT_NEAR(cell(4).width(), 2 * cell(0).width(), 2);
}

TEST_F(FrameTest, ColumnsTakeHeightHAndScrollOnlyAbove1200) {
  // Placeholder columns are shorter than H, so natural height is below 800.
  resize(1200, 900);
  EXPECT_EQ(cell(0).height(), 800);  // column 1 is H high always
  for (int i = 1; i <= 3; ++i) EXPECT_LT(cell(i).height(), 800) << i;

  resize(1201, 900);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(cell(i).height(), 800) << i;

  resize(1600, 1250);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(cell(i).height(), 1050) << i;
  EXPECT_LT(cell(4).height(), 1050);
}

// Column 5's row of buttons and sliders hugs the column's right edge: its
// widest run ends there and every run starts at one left edge.
TEST_F(FrameTest, FunctionsRowStandsAgainstTheRightEdge) {
  auto none = [] {};
  FrameActions& a = frame->actions();
  a.importData = a.exportData = a.shareBuild = a.pasteBuild = a.saveBuild = a.importFromUid = none;
  page->refresher().requestRefresh();
  settle();
  const std::pair<int, LocaleId> cases[] = {{1000, {"en", ""}}, {1300, {"en", ""}}, {1600, {"en", ""}},
                                            {700, {"en", ""}},  {1300, {"ja", ""}}, {1300, {"en", ""}}};
  for (const auto& [width, loc] : cases) {
    translator->setLocale(loc);  // the buttons' labels change width
    settle();
    resize(width, 900);
    expectAgainstTheRightEdge(width);
  }
  // Buttons hidden at the same width: the row narrows and moves right.
  for (auto action : {&FrameActions::shareBuild, &FrameActions::importData, &FrameActions::pasteBuild}) {
    a.*action = nullptr;
    page->refresher().requestRefresh();
    settle();
    qmtest::settleLayouts();
    expectAgainstTheRightEdge(1300);
  }
  translator->setLocale(LocaleId{"en", ""});
}

// The buttons and the two scales wrap as two whole groups: a line holds
// buttons only or scales only unless everything fits one line; the buttons
// break into even lines (never one left alone) of cells that line up.
TEST_F(FrameTest, FunctionsRowWrapsAsWholeGroups) {
  auto none = [] {};
  FrameActions& a = frame->actions();
  a.importData = a.exportData = a.shareBuild = a.pasteBuild = a.saveBuild = a.importFromUid = none;
  for (const LocaleId& loc : {LocaleId{"en", ""}, LocaleId{"zh", "CN"}, LocaleId{"ja", ""}}) {
    translator->setLocale(loc);
    for (int width : {700, 1000, 1280, 1600, 1920}) {
      SCOPED_TRACE(testing::Message() << width << " " << loc.language);
      page->refresher().requestRefresh();
      settle();
      resize(width, 900);
      QWidget* col = frame->column(4);
      std::map<int, std::vector<QRect>> buttonLines;  // by top
      std::vector<QRect> scales;
      for (auto* b : col->findChildren<QPushButton*>())
        if (b->isVisibleTo(col)) {
          const QRect r(b->mapTo(col, QPoint(0, 0)), b->size());
          buttonLines[r.top()].push_back(r);
        }
      for (StopSlider* sl : {frame->statScaleSlider(), frame->dmgScaleSlider()})
        scales.emplace_back(sl->parentWidget()->mapTo(col, QPoint(0, 0)), sl->parentWidget()->size());
      ASSERT_FALSE(buttonLines.empty());
      int buttonsBottom = 0;
      for (const auto& [top, line] : buttonLines)
        for (const QRect& r : line) buttonsBottom = std::max(buttonsBottom, r.bottom());
      const bool oneLine = buttonLines.size() == 1 && scales[0].top() < buttonsBottom;
      for (const QRect& r : scales) {
        if (!oneLine) {
          EXPECT_GT(r.top(), buttonsBottom) << "a scale beside the buttons";
        }
        EXPECT_LE(r.right(), col->width() - 11);
      }
      // Even lines: the first is the longest, none shorter by more than one.
      const std::size_t first = buttonLines.begin()->second.size();
      for (const auto& [top, line] : buttonLines) {
        EXPECT_LE(line.size(), first);
        EXPECT_GE(line.size() + 1, first);
        for (std::size_t i = 0; i < line.size(); ++i) {
          EXPECT_EQ(line[i].left(), buttonLines.begin()->second[i].left()) << "cells line up";
          EXPECT_EQ(line[i].width(), buttonLines.begin()->second[0].width());
        }
      }
      // Stacked scales line up too.
      if (scales[1].top() > scales[0].top()) {
        EXPECT_EQ(frame->statScaleSlider()->mapTo(col, QPoint(0, 0)).x(),
                  frame->dmgScaleSlider()->mapTo(col, QPoint(0, 0)).x());
      }
    }
  }
  translator->setLocale(LocaleId{"en", ""});
}

void FrameTest::expectAgainstTheRightEdge(int width) {
  QWidget* col = frame->column(4);
  std::vector<QRect> items;
  for (auto* b : col->findChildren<QPushButton*>())
    if (b->isVisibleTo(col)) items.push_back(QRect(b->mapTo(col, QPoint(0, 0)), b->size()));
  for (StopSlider* s : {frame->statScaleSlider(), frame->dmgScaleSlider()})
    items.push_back(QRect(s->parentWidget()->mapTo(col, QPoint(0, 0)), s->parentWidget()->size()));
  int left = col->width(), right = 0;
  for (const QRect& r : items) {
    left = std::min(left, r.left());
    right = std::max(right, r.right());
  }
  EXPECT_EQ(right, col->width() - 11) << width;  // 10 of padding
  EXPECT_GE(left, 10) << width;
  EXPECT_EQ(items[0].left(), left) << width;  // runs start at the row's left
}

// The version box holds "ver " + the character's name + the version, scaled
// down to fit its 120-wide box in every language, never below 11 px; what
// still does not fit one line breaks into two inside the box.
TEST_F(FrameTest, VersionTextFitsItsBox) {
  resize(1600, 900);
  for (const LocaleId& loc : {LocaleId{"en", ""}, LocaleId{"zh", "CN"}, LocaleId{"ja", ""}}) {
    translator->setLocale(loc);
    for (const CharacterInfo& c : characterinfo()) {
      state.character = std::string(c.key);
      page->refresher().requestRefresh();
      settle();
      QLabel* v = frame->versionLabel();
      ASSERT_EQ(v->text(), "ver " + T(state.character) + QString::fromStdString(state.appversion));
      EXPECT_GE(v->font().pixelSize(), 11) << v->text().toStdString();
      const QRect need =
          v->fontMetrics().boundingRect(QRect(0, 0, v->width(), 1000), v->wordWrap() ? Qt::TextWordWrap : 0, v->text());
      EXPECT_LE(need.width(), v->width()) << v->text().toStdString();
      EXPECT_LE(need.height(), v->parentWidget()->height()) << v->text().toStdString();
      EXPECT_FALSE(qobject_cast<FitLabel*>(v)->isElided()) << v->text().toStdString();
    }
  }
  translator->setLocale(LocaleId{"en", ""});
}

// Two themes in a row with the same version colour: the application palette
// change between them must not leave the label in an earlier colour.
TEST_F(FrameTest, VersionColourFollowsEveryThemeSwitch) {
  for (int index : {13, 20, 4, 25, 0, 13}) {
    themes->setTheme(index);
    page->refresher().requestRefresh();
    settle();
    EXPECT_EQ(frame->versionLabel()->palette().color(QPalette::WindowText), themes->current().primaryText) << index;
  }
}

TEST_F(FrameTest, SpeedDialShowsNavigationEntriesOnlyBelow1200) {
  const QStringList all = {"Character Damage Card", "Reset Buffs",    "Panel Analysis", "Paste Build",
                           "More functions",        "DMG Panel",      "Options Panel",  "Basic Panel",
                           "Character Stats",       "Import from uid"};
  const QStringList wide = {"Character Damage Card", "Reset Buffs", "Panel Analysis", "Paste Build", "Import from uid"};
  struct Case {
    int width;
    const QStringList& want;
  };
  const Case cases[] = {{800, all}, {1199, all}, {1200, wide}, {1600, wide}, {1199, all}};
  // Every action wired, as on the main page.
  auto none = [] {};
  frame->actions().openDamageCard = frame->actions().openPanelAnalysis = none;
  frame->actions().dialPasteBuild = frame->actions().importFromUid = none;
  page->refresher().requestRefresh();
  settle();
  for (const Case& c : cases) {
    resize(c.width, 900);
    QStringList shown;
    for (const QString& s : frame->speedDial()->visibleLabels()) shown << s;
    EXPECT_EQ(shown, c.want) << c.width;
  }
}

// A refresh that changes nothing of the speed dial leaves its button alone:
// a new icon on every input repainted the button and the page under it.
TEST_F(FrameTest, ARefreshLeavesTheSpeedDialButtonUnpainted) {
  resize(1600, 900);
  struct Paints : QObject {
    bool eventFilter(QObject*, QEvent* e) override { return (count += e->type() == QEvent::Paint, false); }
    int count = 0;
  } paints;
  auto input = [&] {  // a change to every damage line, none to the dial
    state.cryo2On = !state.cryo2On;
    page->refresher().requestRefresh();
    settle();
    qmtest::settleLayouts();
  };
  input();  // the first paint of the page
  frame->speedDial()->button()->installEventFilter(&paints);
  for (int i = 0; i < 3; ++i) input();
  EXPECT_EQ(paints.count, 0);
  frame->speedDial()->setOpen(true);  // a new icon does paint
  qmtest::settleLayouts();
  EXPECT_GT(paints.count, 0);
  frame->speedDial()->setOpen(false);
}

TEST_F(FrameTest, ButtonsAndEntriesWithoutAnActionAreHidden) {
  resize(1600, 900);
  page->refresher().requestRefresh();
  settle();
  auto buttonShown = [this](const QString& text) {
    for (auto* b : frame->column(4)->findChildren<QAbstractButton*>())
      if (b->text() == text) return b->isVisibleTo(frame);
    ADD_FAILURE() << "no button " << text.toStdString();
    return false;
  };
  // Nothing wired: only the frame's own entry is left.
  EXPECT_EQ(frame->speedDial()->visibleLabels(), QStringList{"Reset Buffs"});
  for (const char* b : {"Import Data", "Export Data", "Share Build", "Import from uid", "Paste Build", "Save Build"})
    EXPECT_FALSE(buttonShown(b)) << b;

  int cards = 0, imports = 0;
  frame->actions().openDamageCard = [&cards] { ++cards; };
  page->context().openImportDialog = [&imports] { ++imports; };  // the page's own import counts
  page->refresher().requestRefresh();
  settle();
  EXPECT_EQ(frame->speedDial()->visibleLabels(),
            (QStringList{"Character Damage Card", "Reset Buffs", "Import from uid"}));
  EXPECT_TRUE(buttonShown("Import from uid"));
  EXPECT_FALSE(buttonShown("Save Build"));
  frame->speedDial()->trigger(frame->speedDial()->entryIndex("Character Damage Card"));
  frame->speedDial()->trigger(frame->speedDial()->entryIndex("Import from uid"));
  EXPECT_EQ(cards, 1);
  EXPECT_EQ(imports, 1);

  // An action taken away hides its entry again.
  frame->actions().openDamageCard = nullptr;
  page->refresher().requestRefresh();
  settle();
  EXPECT_FALSE(frame->speedDial()->isEntryVisible(frame->speedDial()->entryIndex("Character Damage Card")));
}

TEST_F(FrameTest, MainPageShowsOnlyTheEntriesItWires) {
  frame = makeMainPage(page->context());
  page->setFrame(frame);
  resize(1600, 900);
  settle();
  // Every action of the speed dial has its dialog on this page.
  EXPECT_EQ(frame->speedDial()->visibleLabels(),
            (QStringList{"Character Damage Card", "Reset Buffs", "Panel Analysis", "Paste Build", "Import from uid"}));
  int shown = 0;
  for (auto* b : frame->column(4)->findChildren<QPushButton*>()) shown += b->isVisibleTo(frame) ? 1 : 0;
  EXPECT_EQ(shown, 6);
}

// The character is the page's source of truth: a refresh keeps it and gives
// the page its theme before the engine runs; a theme set on its own does not
// change the character.
TEST_F(FrameTest, RefreshGivesThePageTheThemeOfTheCharacter) {
  settle();
  for (const char* key : {"diy", "talvessa", "tervane"}) {
    themes->setTheme(18);  // another character's theme, which no refresh may keep
    state.character = key;
    CalcState expected = state;
    buildcalc(expected);
    page->refresher().requestRefresh();
    settle();
    EXPECT_EQ(state.character, key);
    EXPECT_EQ(themes->currentIndex(), findCharacter(key)->color) << key;
    EXPECT_EQ(state.finalATK, expected.finalATK) << key;
    EXPECT_EQ(frame->versionLabel()->text(), "ver " + T(key) + QString::fromStdString(state.appversion));
  }
  EXPECT_EQ(findCharacter("diy")->color, 17);
}

TEST_F(FrameTest, ManyRequestsInOneTurnGiveOneRefresh) {
  settle();
  for (int i = 0; i < 50; ++i) page->refresher().requestRefresh();
  // A slider dragged over several stops within the same turn.
  for (int k = 0; k < 9; ++k) frame->dmgScaleSlider()->slider()->setValue(k);
  EXPECT_EQ(settle(), 1);
  EXPECT_EQ(page->model().dmgScale, frame->dmgScaleSlider()->stopValue(8));
  EXPECT_EQ(settle(), 0);
}

TEST_F(FrameTest, DamageLineShowsExactTextsAndElementColours) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, testPanel());
  state.character = "tervane";
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->blockViews().size(), 2u);
  card->blockViews()[0]->tiles().at(0)->setExpanded(true);  // its body is filled as it opens
  const auto lines = card->blockViews()[0]->lines();
  ASSERT_EQ(lines.size(), 4u);  // tile head, its melt line, 1-hit, the known line
  EXPECT_EQ(lines[3]->titleText(), "Known:(1%)");
  EXPECT_EQ(lines[3]->valuesRowTexts(),
            (QStringList{"Non-Crit:", "1234.6", "Expectation:", "2000.0", "Crit:", "12.3"}));
  EXPECT_TRUE(lines[1]->titleText().startsWith("Melt:("));

  // Bars follow value / 50 at scale 10, critical drawn first (at the back).
  const auto& bars = lines[3]->bars()->targets();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_DOUBLE_EQ(bars[0].width, 12.25 / 50);
  EXPECT_DOUBLE_EQ(bars[2].width, 1234.56 / 50);
  EXPECT_EQ(bars[0].color, swatchColor(Swatch{"grey", 900}));

  // A cryo line: bars in light blue 500, 700, 900; the texts in the shade of
  // that blue deep enough to read (the light 500 does not).
  const auto values = lines[0]->findChildren<QLabel*>();
  const QColor nc = swatchColor(Swatch{"light blue", 500});
  const QColor ncText = textSwatchColor(Swatch{"light blue", 500});
  EXPECT_NE(ncText, nc);
  bool found = false;
  for (QLabel* l : values) {
    EXPECT_NE(l->palette().color(QPalette::WindowText), nc) << l->text().toStdString();
    if (l->palette().color(QPalette::WindowText) == ncText) found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(lines[0]->bars()->targets()[2].color, nc);

  const auto single = card->blockViews()[1]->lines();
  ASSERT_EQ(single.size(), 1u);
  EXPECT_TRUE(single[0]->valuesRowTexts().isEmpty());
  EXPECT_DOUBLE_EQ(single[0]->bars()->targets()[0].width, 10.0);
}

// An amplified line's bars are named after the line it amplifies, then by
// their own title, wherever the block puts them; the name follows that line's
// title as the state and the language change it.
TEST_F(FrameTest, AmplifiedBarsAreNamedAfterTheLineTheyAmplify) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, amplifiedPanel());
  state.character = "tervane";
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->blockViews().size(), 1u);
  DamageBlockWidget* block = card->blockViews()[0];
  block->tiles().at(0)->setExpanded(true);
  auto barsName = [](DamageLineWidget* line) {
    return QAccessible::queryAccessibleInterface(line->findChild<HScroll*>())->text(QAccessible::Name).toStdString();
  };
  // Page order: the head (0, 1), the body (their amplified lines 2 and 3, a
  // line 4 and its 5), a loose line 6 and its 7 and 8.
  const std::pair<std::size_t, std::size_t> amplified[] = {{2, 0}, {3, 1}, {5, 4}, {7, 6}, {8, 6}};
  std::vector<std::string> before;
  for (const char* language : {"", "zh_CN"}) {
    if (*language) translator->setLocale(*parseSavedLocale(language));
    for (int level : {1, 10}) {
      SCOPED_TRACE(std::string(language) + " level " + std::to_string(level));
      state.normalatklv = level;
      refresh();
      const auto lines = block->lines();
      ASSERT_EQ(lines.size(), 9u);
      std::vector<std::string> names;
      for (const auto& [amp, base] : amplified) {
        ASSERT_TRUE(lines[amp]->isVisible());
        names.push_back(barsName(lines[amp]));
        EXPECT_EQ(
            names.back(),
            (withoutColon(lines[base]->titleText()) + u' ' + withoutColon(lines[amp]->titleText())).toStdString());
      }
      EXPECT_EQ(barsName(lines[4]), withoutColon(lines[4]->titleText()).toStdString());
      // Each base's title changed (its ratio or its language), and so did each name.
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NE(names[i], before[i]);
      before = names;
    }
  }
}

// A block whose lines are of the same kinds as the block before it, but
// amplify other lines or none, is made anew: no bars keep the name they had.
TEST_F(FrameTest, ABlockWhoseLinesAmplifyOthersIsMadeAnew) {
  state.character = "tervane";
  buildcalc(state);
  const BlockDesc amplifying(
      "",
      {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, Element::pyro, AttackType::normal).amplify(Amplifier::melt)});
  const BlockDesc plain("", {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, Element::pyro, AttackType::normal),
                             hitLine("2-Hit Damage", &CalcState::ratio2hitDMG, Element::pyro, AttackType::normal)});
  DamageBlockWidget block(*translator);
  block.show();
  for (const BlockDesc* desc : {&amplifying, &plain}) {
    BlockView view;
    evaluateBlock(*desc, state, view);
    block.update(view, 10);
  }
  const auto lines = block.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      QAccessible::queryAccessibleInterface(lines[1]->findChild<HScroll*>())->text(QAccessible::Name).toStdString(),
      withoutColon(lines[1]->titleText()).toStdString());
}

// A closed tile's body waits for the tile to open, and then shows what the
// latest refresh made of it, as a body that stayed open shows it.
TEST_F(FrameTest, AClosedTileShowsTheLatestRefreshWhenItOpens) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, testPanel());
  state.character = "tervane";
  state.normalatklv = 6;
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  ASSERT_NE(card, nullptr);
  DamageBlockWidget* block = card->blockViews().at(0);
  ExpansionTile* tile = block->tiles().at(0);
  auto body = [&] {  // the melt and 1-hit lines
    QStringList texts;
    std::vector<double> widths;
    const auto lines = block->lines();
    for (std::size_t i = 1; i <= 2; ++i) {
      texts << lines[i]->titleText() << lines[i]->valuesRowTexts();
      if (lines[i]->bars())
        for (const auto& seg : lines[i]->bars()->targets()) widths.push_back(seg.width);
    }
    return std::make_pair(texts, widths);
  };
  tile->setExpanded(true);
  const auto atSix = body();
  ASSERT_FALSE(atSix.second.empty());
  tile->setExpanded(false);
  state.normalatklv = 10;
  frame->dmgScaleSlider()->slider()->setValue(4);  // and the bars at another scale
  page->refresher().requestRefresh();
  settle();
  tile->setExpanded(true);
  const auto atTen = body();
  EXPECT_NE(atTen.first, atSix.first);
  EXPECT_NE(atTen.second, atSix.second);
  page->refresher().requestRefresh();  // refreshed again while open: nothing changes
  settle();
  EXPECT_EQ(body(), atTen);
}

TEST_F(FrameTest, ScaleSlidersChangeBarWidthsAndNothingElse) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, testPanel());
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  ASSERT_NE(card, nullptr);
  auto snapshot = [&] {
    QStringList texts;
    std::vector<double> widths;
    for (auto* block : card->blockViews())
      for (DamageLineWidget* l : block->lines()) {
        texts << l->titleText() << l->valuesRowTexts();
        if (l->bars())  // a line never shown has none
          for (const auto& s : l->bars()->targets()) widths.push_back(s.width);
      }
    return std::make_pair(texts, widths);
  };
  const auto before = snapshot();
  const QStringList labelsBefore = [&] {
    QStringList all;
    for (QLabel* l : frame->findChildren<QLabel*>()) all << l->text();
    return all;
  }();

  frame->dmgScaleSlider()->slider()->setValue(4);  // stop 4 is 5
  ASSERT_EQ(settle(), 1);
  EXPECT_EQ(page->model().dmgScale, 5);
  const auto half = snapshot();
  EXPECT_EQ(half.first, before.first);
  ASSERT_EQ(half.second.size(), before.second.size());
  for (std::size_t i = 0; i < before.second.size(); ++i) EXPECT_DOUBLE_EQ(half.second[i], before.second[i] / 2) << i;

  frame->dmgScaleSlider()->slider()->setValue(0);  // 1: one tenth
  settle();
  for (std::size_t i = 0; i < before.second.size(); ++i)
    EXPECT_NEAR(snapshot().second[i], before.second[i] / 10, 1e-12) << i;

  // The stat scale leaves the damage bars alone.
  frame->statScaleSlider()->slider()->setValue(2);
  settle();
  EXPECT_EQ(page->model().statScale, 3);
  for (std::size_t i = 0; i < before.second.size(); ++i)
    EXPECT_NEAR(snapshot().second[i], before.second[i] / 10, 1e-12) << i;

  QStringList labelsAfter;
  for (QLabel* l : frame->findChildren<QLabel*>()) labelsAfter << l->text();
  labelsAfter.removeAll("1");
  labelsAfter.removeAll("3");
  QStringList expected = labelsBefore;
  expected.removeAll("10");
  for (const QString& s : expected) EXPECT_TRUE(labelsAfter.contains(s)) << s.toStdString();
}

TEST_F(FrameTest, LinesAreUpdatedInPlaceAndRebuiltOnlyForAnotherCharacter) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, testPanel());
  state.character = "tervane";
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  const auto first = card->blockViews()[0]->lines();
  state.meltbonus = 0;  // buildcalc recomputes it; any refresh must reuse the widgets
  page->refresher().requestRefresh();
  settle();
  EXPECT_EQ(card->blockViews()[0]->lines(), first);

  state.character = "velnira";  // only the block for every character remains
  page->refresher().requestRefresh();
  settle();
  ASSERT_EQ(card->blockViews().size(), 1u);
  EXPECT_EQ(card->blockViews()[0]->lines().size(), 1u);
}

TEST_F(FrameTest, ACharacterShownAgainGetsItsBlocksBackAsAFreshStartShowsThem) {
  frame->setDamagePanel(PageFrame::Slot::normalAttackPanel, testPanel());
  state.character = "tervane";  // its tile and line, then the line for everyone
  settle();
  auto* card = qobject_cast<DamagePanelCard*>(frame->slotWidget(PageFrame::Slot::normalAttackPanel));
  ASSERT_EQ(card->blockViews().size(), 2u);
  const auto lines = card->blockViews()[0]->lines();
  ExpansionTile* tile = card->blockViews()[0]->tiles().at(0);
  const bool asMade = tile->isExpanded();
  tile->setExpanded(!asMade);   // the user opens or closes it
  state.character = "velnira";  // only the line for everyone
  page->refresher().requestRefresh();
  settle();
  ASSERT_EQ(card->blockViews().size(), 1u);
  EXPECT_FALSE(lines.front()->isVisibleTo(card));
  const int builds = card->buildCount();
  state.character = "tervane";
  page->refresher().requestRefresh();
  settle();
  EXPECT_EQ(card->buildCount(), builds);  // nothing made anew
  ASSERT_EQ(card->blockViews().size(), 2u);
  EXPECT_EQ(card->blockViews()[0]->lines(), lines);
  EXPECT_EQ(tile->isExpanded(), asMade);
  // Only the shown selection's blocks take room on the card.
  int shown = 0;
  for (auto* b : card->findChildren<DamageBlockWidget*>(Qt::FindDirectChildrenOnly)) shown += b->isVisibleTo(card);
  EXPECT_EQ(shown, 2);
}

TEST_F(FrameTest, APanelWithAConditionIsLeftOutWhileItFails) {
  static const PanelDesc burst("Elemental Burst Panel", {}, [](const CalcState& s) { return s.character != "gummel"; });
  frame->setDamagePanel(PageFrame::Slot::burstPanel, burst);
  state.character = "gummel";
  settle();
  QWidget* card = frame->slotWidget(PageFrame::Slot::burstPanel);
  EXPECT_TRUE(card->isHidden());
  state.character = "tervane";
  page->refresher().requestRefresh();
  settle();
  EXPECT_FALSE(card->isHidden());
}

TEST_F(FrameTest, ResetBuffsClearsTheToggleInputsOnly) {
  settle();
  state.pyro2On = state.manualresdebuffOn = state.faylinneconstellation2On2 = state.holgarqOn = true;
  state.tervanetalent1On = true;  // a talent option, not a buff
  state.holgarqlv = 11;
  state.manualatk = 300;
  const int dial = frame->speedDial()->entryIndex("Reset Buffs");
  ASSERT_GE(dial, 0);
  ASSERT_TRUE(frame->speedDial()->isEntryVisible(dial));
  frame->speedDial()->trigger(dial);
  EXPECT_EQ(settle(), 1);
  EXPECT_FALSE(state.pyro2On);
  EXPECT_FALSE(state.manualresdebuffOn);
  EXPECT_FALSE(state.faylinneconstellation2On2);
  EXPECT_FALSE(state.holgarqOn);
  EXPECT_TRUE(state.tervanetalent1On);
  EXPECT_EQ(state.holgarqlv, 11);
  EXPECT_EQ(state.manualatk, 300);
}

TEST_F(FrameTest, ScrollEntriesBringTheirTargetToTheTop) {
  resize(800, 700);
  settle();
  QScrollBar* bar = frame->body()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  EXPECT_FALSE(frame->appBarShadow()->isVisible());
  // The scroll is animated over 400 ms: the test moves its clock, so a busy
  // machine skips no step of it.
  const int from = bar->value();
  frame->onScrollToDmgPanel();
  const auto animations = bar->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(animations.size(), 1);
  QPointer<QVariantAnimation> anim = animations[0];
  anim->pause();
  EXPECT_EQ(anim->duration(), 400);
  const int want = std::min(bar->maximum(), frame->column(3)->mapTo(frame->grid(), QPoint(0, 0)).y());
  ASSERT_GT(want, from);
  std::vector<int> steps;
  for (int ms : {100, 200, 300, 350}) {
    anim->setCurrentTime(ms);
    steps.push_back(bar->value());
  }
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end())) << ::testing::PrintToString(steps);
  EXPECT_GT(steps.front(), from);
  EXPECT_LT(steps.back(), want);  // not there before its time
  anim->setCurrentTime(400);
  EXPECT_EQ(bar->value(), want);
  ASSERT_TRUE(QTest::qWaitFor([&] { return anim.isNull(); }, qmtest::kHangGuardMs));
  // The app bar casts its shadow while content is scrolled under it.
  EXPECT_TRUE(frame->appBarShadow()->isVisible());
  EXPECT_EQ(frame->appBarShadow()->geometry().top(), 56);
  frame->onScrollToTop();
  ASSERT_TRUE(scrollEnded(bar));
  EXPECT_EQ(bar->value(), 0);
  EXPECT_FALSE(frame->appBarShadow()->isVisible());
}

TEST_F(FrameTest, ATapThatNoControlTakesClearsTheFocusAndKeepsTheText) {
  auto* field = new DigitField(6);
  frame->setSlotWidget(PageFrame::Slot::optionsPanel, field);
  resize(1300, 900);
  settle();
  page->activateWindow();
  field->setFocus();
  QTest::keyClicks(field, "123");
  ASSERT_TRUE(field->hasFocus());
  QTest::mouseClick(field, Qt::LeftButton);  // the field takes this one
  EXPECT_TRUE(field->hasFocus());
  QTest::mouseClick(frame->body()->widget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(field->text(), "123");
}

// No widget reads a process-wide language: two cards made with translators in
// two languages each keep their own, however they are made or retranslated.
class TwoLanguagesTest : public qmtest::IsolatedTest {};

TEST_F(TwoLanguagesTest, EachCardSpeaksItsOwnTranslatorsLanguage) {
  const Translator chinese(QM_SOURCE_DIR "/assets", "zh_CN");
  const Translator english(QM_SOURCE_DIR "/assets", "en_US");  // made last, as the app's would be
  ASSERT_EQ(english.T("Options Panel"), "Options Panel");
  ASSERT_NE(chinese.T("Options Panel"), "Options Panel");
  PanelCard zh(chinese, "Options Panel");
  PanelCard en(english, "Options Panel");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(zh.titleLabel()->text(), chinese.T("Options Panel"));
    EXPECT_EQ(en.titleLabel()->text(), "Options Panel");
    zh.retranslate();
    en.retranslate();
  }
}

TEST(FrameKit, SliderStopsAreIntegerStepsAndOffStopValuesShowAsTheyAre) {
  struct Case {
    int min, max, divisions;
    std::vector<int> stops;
  };
  const Case cases[] = {
      {1, 90, 9, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {1, 20, 5, {1, 4, 8, 12, 16, 20}},
      {1, 10, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {-10, 10, 4, {-10, -5, 0, 5, 10}},
  };
  for (const Case& c : cases) {
    StopSlider s(c.min, c.max, c.divisions);
    std::vector<int> got;
    for (int k = 0; k < s.stopCount(); ++k) got.push_back(s.stopValue(k));
    EXPECT_EQ(got, c.stops) << c.max;
  }
  StopSlider level(1, 90, 9);
  std::vector<int> emitted;
  QObject::connect(&level, &StopSlider::valueChanged, [&](int v) { emitted.push_back(v); });
  level.setValue(15);  // off the stops: shown as it is, no signal
  EXPECT_EQ(level.valueText(), "15");
  EXPECT_EQ(level.slider()->value(), 1);
  EXPECT_TRUE(emitted.empty());
  level.slider()->setValue(2);
  EXPECT_EQ(emitted, std::vector<int>{20});
  EXPECT_EQ(level.valueText(), "20");
}

TEST(FrameKit, ChipsReportByKind) {
  Chip filter(Chip::Kind::filter), choice(Chip::Kind::choice), display(Chip::Kind::display);
  std::vector<std::pair<int, bool>> got;
  int n = 0;
  for (Chip* c : {&filter, &choice, &display}) {
    const int id = n++;
    QObject::connect(c, &Chip::activated, [&got, id](bool s) { got.emplace_back(id, s); });
  }
  filter.setLabel("Aggravate On");
  EXPECT_EQ(filter.toolTip(), "Aggravate On");
  filter.click();
  choice.setSelected(true);
  choice.click();
  display.click();
  EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
  EXPECT_TRUE(display.isSelected());
  display.setSelected(false);
  EXPECT_TRUE(display.isSelected());
}

TEST(FrameKit, ExpansionTileTogglesOnAHeaderTap) {
  ExpansionTile tile(false);
  auto* head = new QLabel("Charged Aim Shoot Damage");
  auto* body = new QLabel("1-Hit Damage");
  tile.addHeaderWidget(head);
  tile.addBodyWidget(body);
  tile.show();
  EXPECT_FALSE(body->isVisible());
  QTest::mouseClick(head, Qt::LeftButton);
  EXPECT_TRUE(body->isVisible());
  QTest::mouseClick(head, Qt::LeftButton);
  EXPECT_FALSE(body->isVisible());
  // A line's sideways scroll bar in the header keeps its clicks.
  auto* bar = new QScrollBar(Qt::Horizontal);
  tile.addHeaderWidget(bar);
  QTest::mouseClick(bar, Qt::LeftButton);
  EXPECT_FALSE(body->isVisible());
}

TEST(FrameKit, FieldsKeepTheirCharactersAndReadNumbers) {
  DigitField digits(5);
  QTest::keyClicks(&digits, "12a3456");
  EXPECT_EQ(digits.text(), "12345");
  EXPECT_EQ(DigitField::readWhole(""), 0);
  EXPECT_EQ(DigitField::readWhole("00042"), 42);
  DecimalField dec;
  QTest::keyClicks(&dec, "12.345");
  EXPECT_EQ(dec.text(), "12.34");
  EXPECT_DOUBLE_EQ(DecimalField::readDecimal("12.34"), 12.34);
  EXPECT_DOUBLE_EQ(DecimalField::readDecimal(""), 0.0);
}

// A ratio field keeps only the leading part of an edit that reads as a ratio;
// whatever follows it is dropped, and the controller holds the same text.
TEST(FrameKit, DecimalFieldKeepsTheLeadingRatio) {
  struct Case {
    QString start;
    int selFrom, selLen;  // replaced by `typed` (empty: a backspace)
    QString typed;
    QString kept;
  };
  const std::vector<Case> cases =
      {
          {"12.34", 0, 2, "", ""},  // deleting "12" leaves ".34": nothing leads
          {"", 0, 0, ".34", ""},       {"", 0, 0, "12a34", "12"},     {"", 0, 0, "a12", ""},
          {"", 0, 0, "7.125", "7.12"}, {"12.34", 5, 0, "5", "12.34"}, {"5", 1, 0, ".", "5."},
          {"0.5", 0, 0, "3x", "3"},  // "3x0.5": the x ends the kept part
      };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.start + " + " + c.typed).toStdString());
    TextController controller(c.start);
    DecimalField dec(&controller);
    dec.show();
    if (c.selLen > 0)
      dec.setSelection(c.selFrom, c.selLen);
    else
      dec.setCursorPosition(c.selFrom);
    if (c.typed.isEmpty())
      QTest::keyClick(&dec, Qt::Key_Backspace);
    else
      dec.insert(c.typed);
    EXPECT_EQ(dec.text(), c.kept);
    EXPECT_EQ(controller.text(), c.kept);
  }
}

TEST(FrameKit, BarStripAnimatesToItsTargetAndDrawsNothingForBadWidths) {
  setBarAnimationsEnabled(true);
  BarStrip strip(BarStrip::Mode::overlay);
  strip.show();
  strip.setBar(Qt::red, 100);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip.shownWidths()[0] == 100; }, qmtest::kHangGuardMs));
  strip.setBar(Qt::red, 200);
  const double mid = strip.shownWidths()[0];
  EXPECT_GE(mid, 100);
  EXPECT_LT(mid, 200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return strip.shownWidths()[0] == 200; }, qmtest::kHangGuardMs));
  EXPECT_EQ(strip.sizeHint().width(), 200);
  strip.setBar(Qt::red, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(strip.targets()[0].width, 0.0);
  strip.setBar(Qt::red, -5);
  EXPECT_EQ(strip.targets()[0].width, 0.0);
}

// A strip that grows or shrinks gets its new width from the layout, with or
// without the animation, so a scroller around it never keeps a stale width.
TEST(FrameKit, BarStripTakesItsNewWidthInTheLayout) {
  for (bool animate : {false, true}) {
    setBarAnimationsEnabled(animate);
    QWidget content;
    auto* row = new QHBoxLayout(&content);
    row->setSizeConstraint(QLayout::SetMinimumSize);
    auto* strip = new BarStrip(BarStrip::Mode::stacked);
    row->addWidget(strip);
    content.show();
    for (double total : {300.0, 120.0, 40.0, 260.0}) {
      strip->setSegments({{Qt::red, total / 2}, {Qt::blue, total / 2}});
      const int want = static_cast<int>(total);
      EXPECT_TRUE(QTest::qWaitFor([&] { return strip->width() == want; }, 10000))
          << "animate " << animate << ": " << strip->width() << " for " << want;
    }
  }
  setBarAnimationsEnabled(true);
}

// Painted band by band, a picture keeps every pixel: a translucent rounded
// box, a smoothly scaled picture under a rounded clip, a gradient.
TEST(FrameKit, PaintingInBandsKeepsEveryPixel) {
  QImage picture(97, 61, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgba(x * 2, y * 4, (x * y) % 256, 255));
  const QRect area(0, 0, 233, 517);
  auto draw = [&](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient g(0, 0, 233, 0);
    g.setColorAt(0, Qt::yellow);
    g.setColorAt(1, Qt::darkCyan);
    p.fillRect(area, g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 204));
    p.drawRoundedRect(QRectF(area).adjusted(10, 10, -10, -10), 10, 10);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(20, 30, 190, 450), 12, 12);
    p.setClipPath(clip, Qt::IntersectClip);
    p.drawImage(QRect(20, 30, 190, 450), picture);
  };
  QImage whole(area.size(), QImage::Format_ARGB32_Premultiplied), banded = whole;
  whole.fill(Qt::transparent);
  banded.fill(Qt::transparent);
  {
    QPainter p(&whole);
    draw(p);
  }
  {
    QPainter p(&banded);
    paintInBands(p, area, [&] { draw(p); });
  }
  EXPECT_TRUE(whole == banded);
}

// A rounded box looks as one antialiased outline does, short or tall, with or
// without an inset, whole or for part of it exposed, at an offset as a child
// widget paints in its window; nothing outside the exposed part changes.
TEST(FrameKit, RoundedBoxLooksAsOneOutline) {
  struct Case {
    QSize size;
    int inset;
    qreal radius;
    QColor fill;
    QRegion exposed;  // empty: all of it
  } cases[] = {
      {{233, 517}, 10, 10, QColor(255, 255, 255, 204), {}},
      {{300, 3800}, 10, 10, QColor(255, 255, 255, 204), {}},
      {{300, 3800}, 10, 10, QColor(255, 255, 255, 204), QRegion(40, 5, 120, 30) + QRegion(0, 1900, 300, 70)},
      {{300, 3800}, 10, 10, QColor(255, 255, 255, 204), QRegion(17, 3770, 250, 30) + QRegion(3, 60, 9, 300)},
      {{170, 100}, 0, 4, Qt::white, {}},
      {{170, 61}, 0, 4, Qt::white, QRegion(0, 50, 170, 11)},
      {{400, 90}, 10, 10, QColor(0, 0, 0, 77), {}},
      {{400, 45}, 10, 10, QColor(0, 0, 0, 77), {}},
      {{90, 700}, 10, 7.5, QColor(30, 120, 200, 128), QRegion(0, 0, 90, 17) + QRegion(0, 683, 90, 17)},
      {{25, 300}, 10, 10, QColor(255, 255, 255, 204), {}},
  };
  const QPoint offset(37, 21);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " inset " << c.inset << " radius "
                                    << c.radius << " exposed " << c.exposed.rectCount());
    const QRect area(QPoint(0, 0), c.size);
    const QRegion exposed = c.exposed.isEmpty() ? QRegion(area) : c.exposed;
    QImage shots[2];
    for (int i = 0; i < 2; ++i) {
      shots[i] = QImage(c.size + QSize(60, 40), QImage::Format_ARGB32_Premultiplied);
      QPainter p(&shots[i]);
      QLinearGradient g(0, 0, shots[i].width(), shots[i].height());
      g.setColorAt(0, Qt::yellow);
      g.setColorAt(1, Qt::darkCyan);
      p.fillRect(shots[i].rect(), g);
      p.translate(offset);
      p.setClipRegion(exposed);  // as the window clips a paint event
      if (i == 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.fill);
        p.drawRoundedRect(QRectF(area).adjusted(c.inset, c.inset, -c.inset, -c.inset), c.radius, c.radius);
      } else {
        paintRoundedBox(p, area, c.fill, c.inset, c.radius, exposed);
      }
    }
    EXPECT_TRUE(shots[0] == shots[1]);
  }
}

// A one-line label asks for what QLabel asks for with the same text and
// font, after each new text, a new font or contents margins, and when it has
// become selectable.
TEST(FrameKit, OneLineLabelAsksForWhatQLabelAsksFor) {
  const QString texts[] = {"Crit:", "2808.0", "12345.6",      "",           "1,234.5%",  "期待値:", "非会心:",
                           "暴击:", "DMG:",   "Expectation:", "  spaced  ", "ﺍﻟﻌﺮﺑﻴﺔ 12"};
  for (int px : {11, 15, 20}) {
    OneLineLabel one(px, true);
    QLabel plain;
    QFont f = plain.font();
    f.setPixelSize(px);
    plain.setFont(f);
    for (const QString& t : texts) {
      SCOPED_TRACE(testing::Message() << px << " px, \"" << t.toStdString() << "\"");
      one.setText(t);
      plain.setText(t);
      EXPECT_EQ(one.sizeHint(), plain.sizeHint());
      EXPECT_EQ(one.minimumSizeHint(), plain.minimumSizeHint());
    }
    for (QLabel* l : {static_cast<QLabel*>(&one), &plain}) {
      QFont bigger = l->font();
      bigger.setPixelSize(px + 7);
      l->setFont(bigger);
      l->setContentsMargins(3, 1, 5, 2);
    }
    EXPECT_EQ(one.sizeHint(), plain.sizeHint()) << px << " px, then a new font and margins";
    one.setTextInteractionFlags(Qt::TextSelectableByMouse);
    plain.setTextInteractionFlags(Qt::TextSelectableByMouse);
    one.setText("3173.9");
    plain.setText("3173.9");
    EXPECT_EQ(one.sizeHint(), plain.sizeHint()) << px << " px, selectable";
  }
}

// The banded scroll bar looks as the stock one does, short or tall, at
// either end or between, and with its handle held down.
TEST(FrameKit, BandedScrollBarLooksAsTheStockOne) {
  ThemeStore themes;
  themes.setTheme(13);
  themes.apply();
  struct Case {
    int height, value;
    bool held;
  } cases[] = {{40, 0, false},    {150, 0, false},    {700, 0, false},
               {700, 350, false}, {700, 1000, false}, {1003, 500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " high at " << c.value << (c.held ? ", held" : ""));
    QScrollBar stock(Qt::Vertical);
    BandedScrollBar banded(Qt::Vertical);
    QImage shots[2];
    int i = 0;
    for (QScrollBar* bar : std::initializer_list<QScrollBar*>{&stock, &banded}) {
      bar->setRange(0, 1000);
      bar->setPageStep(800);
      bar->setValue(c.value);
      bar->resize(14, c.height);
      bar->show();
      if (c.held) {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = Qt::Vertical;
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        opt.pageStep = bar->pageStep();
        opt.singleStep = bar->singleStep();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, handle.center());
        EXPECT_TRUE(bar->isSliderDown());
      }
      shots[i++] = bar->grab().toImage();
      if (c.held) QTest::mouseRelease(bar, Qt::LeftButton);
    }
    EXPECT_TRUE(shots[0] == shots[1]);
  }
}

// The kit's Tab round, its stops gathered in their layout's order (not the
// order they were made) or in the window's focus order but for a part left
// out: round from the last to the first and back, each taken with Tab's or
// Shift+Tab's reason; and a stop that hides with the focus hands it to the
// one after it, not back to the first.
TEST(FrameKit, TabRoundGoesInLayoutOrFocusOrder) {
  class Round : public QWidget {
   public:
    bool chained = false;
    QWidget* left = nullptr;
    std::vector<std::pair<QString, Qt::FocusReason>> landed;

   protected:
    bool focusNextPrevChild(bool next) override {
      TabRound round(this);
      if (chained)
        round.addChained({left});
      else
        round.addLaidOut(this);
      return round.step(next);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() == QEvent::FocusIn)
        landed.emplace_back(watched->objectName(), static_cast<QFocusEvent*>(e)->reason());
      return QWidget::eventFilter(watched, e);
    }
  };
  struct Case {
    bool chained;
    const char* forth;  // Tab five times from c
    const char* back;   // Shift+Tab five times from c
    const char* hides;  // with the focus
    const char* after;  // where the focus goes then
  };
  for (const Case& c : {Case{false, "adbca", "bdacb", "a", "d"}, Case{true, "dabcd", "badcb", "b", "c"}}) {
    SCOPED_TRACE(c.chained ? "focus order" : "layout order");
    Round round;
    round.chained = c.chained;
    auto* column = new QVBoxLayout(&round);
    std::map<QString, QPushButton*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
      made[name] = new QPushButton(name, &round);
      made[name]->setObjectName(name);
      made[name]->installEventFilter(&round);
    }
    for (const char* name : {"c", "a", "d", "b"}) column->addWidget(made[name]);
    if (c.chained) {
      // Stops under a part left out of the round are never reached.
      round.left = new QWidget(&round);
      auto* e = new QPushButton("e", round.left);
      e->setObjectName("e");
      e->installEventFilter(&round);
      column->addWidget(round.left);
    }
    round.show();
    round.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&round));
    const auto walk = [&](const char* from, Qt::Key key, int presses) {
      made[from]->setFocus();
      round.landed.clear();
      for (int i = 0; i < presses; ++i) QTest::keyClick(QApplication::focusWidget(), key);
      QString order;
      for (const auto& [name, reason] : round.landed) {
        order += name;
        EXPECT_EQ(reason, key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason) << name.toStdString();
      }
      return order.toStdString();
    };
    EXPECT_EQ(walk("c", Qt::Key_Tab, 5), c.forth);
    EXPECT_EQ(walk("c", Qt::Key_Backtab, 5), c.back);
    made[c.hides]->setFocus();
    made[c.hides]->hide();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.after);
  }
}

}  // namespace
}  // namespace qm
