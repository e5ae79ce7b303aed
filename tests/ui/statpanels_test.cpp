// The stat cards and the enemy cards of column 3 on screen: built once,
// updated in place, and the enemy inputs writing the state.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include "app/themestore.h"
#include "calc/tables.h"
#include "mainpage/enemypanel.h"
#include "mainpage/statpanels.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/barstrip.h"
#include "widgets/statblockwidget.h"
#include "widgets/statlegendentry.h"
#include "widgets/translator.h"

namespace {

using namespace qm;

// Tests call add() for the cards they need and then drive them with select() and refresh(). The
// fixture owns the cards, while the page's refresher only holds plain pointers to them, so a card
// made without add() is neither refreshed nor freed here.
class StatCardsTest : public qmtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    makeApp(qmtest::testAppOptions(), false);
  }
  void TearDown() override {
    // The cards were made from the page's context, so they go before the base class takes its part
    // down.
    cards.clear();
    AppTest::TearDown();
  }

  template <typename W>
  W* add(W* w) {
    // The list takes ownership at once, so the plain pointer that add() returns stays good until
    // TearDown() clears the list.
    cards.emplace_back(w);
    page().refresher().addPanel(w, w);
    // No page layout places the card here, so it gets a size by hand.
    w->resize(420, 600);
    return w;
  }
  std::vector<std::unique_ptr<QWidget>> cards;
};

// The expected values come from panels::evaluate on the same state and not from literals. So this
// checks that the widgets mirror the view models, not that the numbers themselves are right.
TEST_F(StatCardsTest, BlocksShowTheirViewModelsAfterEachRefresh) {
  StatPanelCard* basic = add(makeBasicPanel(page().context()));
  StatPanelCard* crit = add(makeCritPanel(page().context()));
  StatPanelCard* bonus = add(makeDamageBonusPanel(page().context()));
  StatPanelCard* reaction = add(makeReactionPanel(page().context()));
  // Making the basic card must also set this key in the page's model; nothing in the test sets it.
  EXPECT_EQ(page().model().basicPanelKey.widget, basic);
  // tervane comes first and last: the second visit, after two other characters, shows whether
  // anything of theirs stays on the blocks.
  for (const char* character : {"tervane", "dovrasi", "faylinne", "tervane"}) {
    SCOPED_TRACE(character);
    select(character);
    for (StatPanelCard* card : {basic, crit, bonus, reaction})
      for (StatBlockWidget* w : card->blocks()) {
        SCOPED_TRACE(std::string(w->def().id));
        const panels::BlockView v = panels::evaluate(w->def(), state(), app->translator().translate());
        // The text of a hidden header is not compared, so it may be left over from another
        // character.
        if (v.headerVisible) {
          EXPECT_EQ(w->headerText().toStdString(), v.header);
        }
        std::size_t shown = 0;
        for (std::size_t i = 0; i < v.legend.size(); ++i) {
          // Skipped before legends()[i] is read, because the slot of an entry that has not shown
          // yet can be null.
          if (!v.legend[i].visible) continue;
          ++shown;
          EXPECT_EQ(w->legends()[i]->label().toStdString(), v.legend[i].label);
          EXPECT_EQ(w->legends()[i]->value().toStdString(), v.legend[i].value);
        }
        // Entries made as they first show stand in the legend's order.
        std::vector<StatLegendEntry*> made;
        // legends() keeps one slot for each index of the view's legend, with nulls as gaps; made
        // is the same order without the gaps.
        for (StatLegendEntry* e : w->legends())
          if (e) made.push_back(e);
        if (!made.empty()) {
          const QLayout* flow = made.front()->parentWidget()->layout();
          std::vector<StatLegendEntry*> laidOut;
          for (int k = 0; k < flow->count(); ++k)
            laidOut.push_back(qobject_cast<StatLegendEntry*>(flow->itemAt(k)->widget()));
          // An entry that shows late must be inserted at its place, not appended: if entries 0 and
          // 3 exist and 2 shows next, the layout has to read 0, 2, 3.
          EXPECT_EQ(laidOut, made);
        }
        if (!v.rowsVisible || shown == 0) continue;  // rows without entries take no room
        std::size_t onScreen = 0;
        // The null check comes first for slots without an entry; the bool then adds 0 or 1 to the
        // count.
        for (StatLegendEntry* e : w->legends()) onScreen += e && e->isVisibleTo(w);
        EXPECT_EQ(onScreen, shown);
        const auto& targets = w->bar()->targets();
        // Fatal, because the loop below uses the index of a target to read v.segments. An
        // invisible segment keeps its place in the bar with width 0, so the two lists match in
        // length.
        ASSERT_EQ(targets.size(), v.segments.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
          EXPECT_DOUBLE_EQ(targets[i].width,
                           v.segments[i].visible ? panels::barWidth(w->def().bar, v.segments[i].amount, 10) : 0.0);
      }
  }
}

// The Reaction card sets the Mastery rows and the reaction blocks in one
// inset column under the Mastery header, which still follows the state.
TEST_F(StatCardsTest, MasteryHeaderStandsAboveTheInsetColumn) {
  StatPanelCard* reaction = add(makeReactionPanel(page().context()));
  // Shown so that its layouts are carried out; the positions compared below depend on it.
  reaction->show();
  select("tervane");
  StatBlockWidget* em = reaction->block("em");
  QLabel* header = em->headerLabel();
  // The block hands out its header but does not contain it, so visibility and position are asked
  // relative to the card.
  EXPECT_FALSE(em->isAncestorOf(header));
  EXPECT_TRUE(header->isVisibleTo(reaction));
  state().manualEMOn = true;
  state().manualEM = 120;
  refresh();
  // Lets posted layout requests run, so that mapTo() below reads the final positions.
  QApplication::processEvents();
  EXPECT_EQ(header->text().toStdString(), panels::evaluate(em->def(), state(), app->translator().translate()).header);
  // The header's bottom edge may touch the block's top but not pass it: with the header ending at
  // 30, a block at 30 passes (30 < 31) and one at 29 fails (30 < 30).
  EXPECT_LT(header->mapTo(reaction, QPoint(0, header->height())).y(), em->mapTo(reaction, QPoint(0, 0)).y() + 1);
  // The Mastery rows sit 10 further in than the header's column.
  EXPECT_EQ(em->mapTo(reaction, QPoint(0, 0)).x(), header->mapTo(reaction, QPoint(0, 0)).x() + 10);
}

// The widths are read before the scale changes, so the expectations are relative to them: half for
// atk, unchanged for er.
TEST_F(StatCardsTest, StatScaleChangesOnlyTheScaledBars) {
  StatPanelCard* basic = add(makeBasicPanel(page().context()));
  select("tervane");
  const double atk = basic->block("atk")->bar()->targets()[0].width;
  const double er = basic->block("er")->bar()->targets()[0].width;
  const QString header = basic->block("atk")->headerText();
  // The scale belongs to the page's model and not to the build's state, and the bars pick it up at
  // the next refresh.
  page().model().statScale = 5;
  refresh();
  EXPECT_DOUBLE_EQ(basic->block("atk")->bar()->targets()[0].width, atk / 2);
  EXPECT_DOUBLE_EQ(basic->block("er")->bar()->targets()[0].width, er);
  EXPECT_EQ(basic->block("atk")->headerText(), header);
}

// The row exists whoever is chosen, so its pointer is checked once before select(); only its
// visibility follows the character.
TEST_F(StatCardsTest, GradientRowShowsForTheCharacterWhoseCritRateStartsBelowZero) {
  StatPanelCard* crit = add(makeCritPanel(page().context()));
  ASSERT_NE(crit->gradientRow(), nullptr);
  select("dovrasi");
  EXPECT_TRUE(crit->gradientRow()->isVisibleTo(crit));
  select("tervane");
  EXPECT_FALSE(crit->gradientRow()->isVisibleTo(crit));
}

TEST_F(StatCardsTest, EnemyTypeListsEveryEnemyAndWritesTheChosenId) {
  auto* card = add(new EnemyResistanceCard(page().context()));
  select("tervane");
  QComboBox* box = card->enemyType();
  // Indexes run from 0 to 149 and ids from 1 to 150, so the id is the index plus 1. Fatal, since
  // the reads below need both ends of the list.
  ASSERT_EQ(box->count(), 150);
  EXPECT_EQ(box->itemData(0).toInt(), 1);
  EXPECT_EQ(box->itemData(149).toInt(), 150);
  EXPECT_EQ(box->itemText(0), T("Mokkari"));
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(card->typeLabel()->text(), T("Enemytype") + ": ");

  for (int index : {149, 0, 0}) {  // the item already shown stores and refreshes again
    // Taken before the signal, so that a refresh which comes at once is counted too.
    const int n = page().refresher().refreshCount();
    // Emitting the signal does not move the box's own index. That the index is right at the end of
    // the round is therefore the work of the refresh.
    box->activated(index);
    // The state is written while the signal is handled; only the refresh may come later, hence the
    // wait after this line.
    EXPECT_EQ(state().enemytype, index + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().refresher().refreshCount() > n; }, 10000));
    EXPECT_EQ(box->currentIndex(), index);
  }

  const QStringList values = card->resistances()->values();
  ASSERT_EQ(values.size(), 8);
  EXPECT_EQ(values[0], QString::number(state().enemyPhysicalres));
  EXPECT_EQ(card->resistances()->names()[1], T("Pyro"));
}

TEST_F(StatCardsTest, ResistancesKeepTheirSignAndFollowTheLanguage) {
  auto* card = add(new EnemyResistanceCard(page().context()));
  select("tervane");
  state().manualresdebuffOn = true;
  state().manualresdebuff = 40;
  refresh();
  // A precondition: if the debuff of 40 did not take the value below zero, the check for the minus
  // sign would have nothing to show.
  ASSERT_LT(state().enemyPyrores, 0);
  EXPECT_EQ(card->resistances()->values()[1], QString::number(state().enemyPyrores));
  EXPECT_TRUE(card->resistances()->values()[1].startsWith('-'));

  app->translator().setLocale(LocaleId{"zh", "CN"});
  refresh();
  EXPECT_EQ(card->enemyType()->itemText(0), QString::fromUtf8("莫卡里"));
  EXPECT_EQ(card->resistances()->names()[1], QString::fromUtf8("火"));
  app->translator().setLocale(LocaleId{"en", ""});
}

TEST_F(StatCardsTest, EnemySlidersStoreWholeNumbersAndTheCaptionShowsTheTotalReduction) {
  auto* card = add(new EnemyDefenceCard(page().context()));
  select("sivette");
  QSlider* level = card->levelSlider()->slider();
  const int n = page().refresher().refreshCount();
  level->setValue(56);  // stop 56 of 1..100 is level 57
  // The slider counts from 0 and levels from 1, so the card adds 1 on the way to the state and
  // takes it off on the way back.
  EXPECT_EQ(state().enemylv, 57);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page().refresher().refreshCount() > n; }, 10000));
  EXPECT_EQ(card->levelCaption()->text(), T("EnemyLv") + ": 57");

  card->defenceSlider()->slider()->setValue(40);
  EXPECT_EQ(state().enemydefinput, 40);
  state().sivettec4On = true;
  refresh();
  // The caption adds the 30 that sivettec4On brings to the 40 of the slider; the slider itself
  // stays at the user's own 40.
  EXPECT_EQ(card->defenceCaption()->text(), T("EnemyDefenceDebuff") + "%: 70%");
  EXPECT_EQ(card->defenceSlider()->slider()->value(), 40);

  // A loaded build moves the sliders without writing anything back.
  state().enemylv = 90;
  state().enemydefinput = 10;
  refresh();
  // Level 90 is stop 89. Moving a slider from code also emits its value signal, so the two checks
  // after this one show that the state is left as it was loaded.
  EXPECT_EQ(level->value(), 89);
  EXPECT_EQ(state().enemylv, 90);
  EXPECT_EQ(state().enemydefinput, 10);
}

// The three characters cover one chip, none and both: quessa shows aggravate, callisra hides the
// whole row, diy shows the two together.
TEST_F(StatCardsTest, ReactionChipsFollowTheElementAndKeepTheirState) {
  auto* chips = add(new ReactionChips(page().context()));
  chips->show();
  select("quessa");
  EXPECT_TRUE(chips->aggravate()->isVisibleTo(chips));
  EXPECT_FALSE(chips->spread()->isVisibleTo(chips));
  EXPECT_EQ(chips->aggravate()->text(), T("Aggravate On"));
  QTest::mouseClick(chips->aggravate(), Qt::LeftButton);
  EXPECT_TRUE(state().aggravateOn);

  select("callisra");
  EXPECT_TRUE(chips->isHidden());
  // Hiding the chips must not clear the flag: it is still set when diy brings the row back, and
  // the chip then appears selected without a click.
  EXPECT_TRUE(state().aggravateOn);

  select("diy");
  EXPECT_FALSE(chips->isHidden());
  EXPECT_TRUE(chips->aggravate()->isSelected());
  EXPECT_TRUE(chips->spread()->isVisibleTo(chips));
  QTest::mouseClick(chips->spread(), Qt::LeftButton);
  EXPECT_TRUE(state().spreadOn);
}

}  // namespace
