// The "Character" tile of the "Options Panel" on the page: the blocks follow
// the character, the controls write the state through their tap rules, and the
// options stay as they were across character changes.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "app/translator.h"
#include "calc/tables.h"
#include "page/bars.h"
#include "page/frame.h"
#include "page/optionspanel.h"
#include "page/optionsview.h"
#include "page/statpanels.h"
#include "tests/ui/app_fixture.h"

namespace {

using namespace qm;
using Slot = OptionSectionView::Slot;

class OptionsTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    setBarAnimationsEnabled(false);
    app = std::make_unique<Application>(qmtest::testAppOptions());
    app->start(false);
    frame = qobject_cast<PageFrame*>(app->page().frame());
    ASSERT_NE(frame, nullptr);
    app->window().resize(1600, 1000);
    app->window().show();
    settle();
  }
  void TearDown() override {
    app.reset();
    setBarAnimationsEnabled(true);
    QSettings().clear();
  }

  CalcState& state() { return app->state(); }
  void settle() {
    const int before = app->page().refreshCount();
    app->page().requestRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->page().refreshCount() > before; }, 1000));
    QApplication::processEvents();
  }
  // After a control reported: the one refresh it asked for.
  void refreshed(int before) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->page().refreshCount() > before; }, 1000));
    QApplication::processEvents();
  }
  void select(std::string_view character) {
    const CharacterInfo* c = findCharacter(character);
    ASSERT_NE(c, nullptr) << character;
    app->themes().setTheme(c->color);
    settle();
  }
  OptionsPanelCard* card() const {
    return qobject_cast<OptionsPanelCard*>(frame->slotWidget(PageFrame::Slot::optionsPanel));
  }
  // The control of the Character tile whose text starts with `prefix` (English).
  const Slot* slot(const QString& prefix) const {
    for (OptionSectionView* v : {card()->talents(), card()->constellations()})
      for (const Slot& s : v->controls()) {
        QString text;
        if (s.chip) text = s.chip->text();
        else if (s.caption) text = s.caption->text();
        else if (s.box) text = s.box->text();
        else if (s.field) text = s.field->placeholderText();
        if (text.startsWith(prefix) && s.widget->isVisibleTo(card())) return &s;
      }
    ADD_FAILURE() << "no control " << prefix.toStdString();
    return nullptr;
  }
  void click(const QString& prefix) {
    const Slot* s = slot(prefix);
    ASSERT_NE(s, nullptr);
    const int before = app->page().refreshCount();
    QTest::mouseClick(s->chip ? static_cast<QWidget*>(s->chip) : s->box, Qt::LeftButton);
    refreshed(before);
  }
  // Moves a slider to stop k as a drag would.
  void slide(const QString& prefix, int k) {
    const Slot* s = slot(prefix);
    ASSERT_NE(s, nullptr);
    const int before = app->page().refreshCount();
    s->slider->slider()->setValue(k);
    refreshed(before);
  }

  std::unique_ptr<Application> app;
  PageFrame* frame = nullptr;
};

TEST_F(OptionsTileTest, BlocksFollowTheCharacterAndKeepTheirOptions) {
  select("tervane");
  const int builds = card()->talents()->buildCount();
  click("Tessalune");
  click("Constellation1: Enemy Cryo");
  EXPECT_EQ(card()->talents()->buildCount(), builds);  // a tap updates in place
  select("sivette");
  EXPECT_EQ(card()->talents()->buildCount(), builds + 1);
  click("Kestavi");
  click("Constellation6: Charged");
  select("tervane");
  EXPECT_TRUE(slot("Tessalune")->chip->isSelected());
  EXPECT_FALSE(slot("Quenvarda")->chip->isSelected());
  EXPECT_TRUE(slot("Constellation1: Enemy Cryo")->chip->isSelected());
  select("sivette");
  EXPECT_TRUE(slot("Kestavi")->chip->isSelected());
  EXPECT_TRUE(slot("Constellation6: Charged")->chip->isSelected());
  EXPECT_TRUE(state().tervanetalent1On && state().tervanec1On && state().sivetteInfusionOn && state().sivettec6On);
  // Both sub-headers stay for a character without blocks.
  select("brunov");
  EXPECT_TRUE(card()->talents()->controls().empty());
  EXPECT_TRUE(card()->talents()->header()->isVisibleTo(card()));
  EXPECT_TRUE(card()->constellations()->header()->isVisibleTo(card()));
}

TEST_F(OptionsTileTest, TessaluneRaisesTheCritPanelsCritRate) {
  select("tervane");
  auto* crit = qobject_cast<StatPanelCard*>(frame->slotWidget(PageFrame::Slot::critPanel));
  ASSERT_NE(crit, nullptr);
  const double before = state().finalCR;
  const QString header = crit->block("critrate")->headerText();
  click("Tessalune");
  EXPECT_DOUBLE_EQ(state().finalCR, before + 20);
  EXPECT_NE(crit->block("critrate")->headerText(), header);
  EXPECT_TRUE(crit->block("critrate")->headerText().contains(QString::number(before + 20, 'f', 1)))
      << crit->block("critrate")->headerText().toStdString();
}

TEST_F(OptionsTileTest, ComputedChipTextsOnThePage) {
  select("talvessa");
  const Slot* pallavine = slot("Pallavine");
  ASSERT_NE(pallavine, nullptr);
  EXPECT_TRUE(pallavine->chip->text().contains("Electro DMG +41.7%")) << pallavine->chip->text().toStdString();
  EXPECT_EQ(pallavine->chip->toolTip(), pallavine->chip->text());
  EXPECT_TRUE(pallavine->chip->isSelected());
  // A tap on a display chip changes nothing.
  QTest::mouseClick(pallavine->chip, Qt::LeftButton);
  settle();
  EXPECT_TRUE(slot("Pallavine")->chip->isSelected());

  select("faylinne");
  app->translator().setLocale(*parseSavedLocale("ja"));
  settle();
  EXPECT_TRUE(slot(T("Constellation4: Faylinne’s EM +"))->chip->text().endsWith("+100"));
}

TEST_F(OptionsTileTest, SlidersStoreTheirStopsAndFollowTheConstellations) {
  select("brenwyn");
  slide("Toskavel Stack", 29);
  EXPECT_EQ(state().brenwynToskavelstack, 1);
  slide("Toskavel Stack", 30);
  EXPECT_EQ(state().brenwynToskavelstack, 2);
  EXPECT_TRUE(slot("Toskavel2")->chip->text().contains("+ 60%"));

  select("morvath");
  struct Stop {
    int k, stored;
  } stops[] = {{7, 1}, {8, 2}, {15, 3}, {23, 4}, {30, 5}};
  for (const Stop& s : stops) {
    slide("Quivarel Stack", s.k);
    EXPECT_EQ(state().morvathQuivarelstack, s.stored) << s.k;
  }

  select("quessa");
  QSlider* kirravel = slot("Kirravel LV")->slider->slider();
  slide("Kirravel LV", 2);
  EXPECT_EQ(state().quessaKirravellv, 3);
  click("Constellation2: Kirravel");
  EXPECT_EQ(state().quessaKirravellv, 3);
  slide("Kirravel LV", 2);
  EXPECT_EQ(state().quessaKirravellv, 4);  // 2 to 4 now
  click("Constellation2: Kirravel");  // off: back to 3, inside 1 to 3
  EXPECT_EQ(state().quessaKirravellv, 3);
  EXPECT_EQ(kirravel->value(), 2);
  EXPECT_EQ(slot("Kirravel LV")->caption->text(), "Kirravel LV: 3");

  select("siraven");
  slide("DMG Bonus", 14);
  EXPECT_EQ(state().siraventalent4second, 14);
  EXPECT_EQ(slot("DMG Bonus")->caption->text(), "DMG Bonus: 50.0%");
}

TEST_F(OptionsTileTest, SharedVariablesShowOneStateEverywhere) {
  select("morvath");
  click("Quivarel:");
  EXPECT_TRUE(state().morvatheOn);
  EXPECT_TRUE(slot("Dunhallow")->chip->isSelected());
  select("lommen");
  click("Lammarine1");
  EXPECT_TRUE(slot("Lammarine1")->chip->isSelected());
  EXPECT_FALSE(slot("Lammarine2")->chip->isSelected());
  click("Lammarine1");
  EXPECT_FALSE(slot("Lammarine1")->chip->isSelected());
  EXPECT_TRUE(slot("Lammarine2")->chip->isSelected());
}

TEST_F(OptionsTileTest, PartyEmFieldFiltersAndShowsTheValueInUseWhenBuiltAgain) {
  select("faylinne");
  QLineEdit* field = slot("party highest EM")->field;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "");
  field->setFocus();
  QTest::keyClicks(field, "12a345");
  EXPECT_EQ(field->text(), "1234");
  settle();
  EXPECT_EQ(state().faylinnetalent1manualEM, 1234);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  settle();
  EXPECT_EQ(state().faylinnetalent1manualEM, 0);
  QTest::keyClicks(field, "0042");
  settle();
  EXPECT_EQ(state().faylinnetalent1manualEM, 42);
  // Another character and back: the field is made again and shows 42.
  select("tervane");
  select("faylinne");
  EXPECT_EQ(slot("party highest EM")->field->text(), "42");
  // The drop-down and the check box write their values.
  QComboBox* pyro = slot("party Pyro Chara count")->combo;
  ASSERT_NE(pyro, nullptr);
  const int before = app->page().refreshCount();
  pyro->activated(2);
  refreshed(before);
  EXPECT_EQ(state().faylinneqpyrocount, 2);
  EXPECT_EQ(pyro->currentText(), "2");
  click("use Faylinne's EM as Highest");
  EXPECT_FALSE(state().faylinnetalent1selfEMOn);
}

// Developer aid: QM_SCREENSHOT_DIR=/tmp/x qm_ui_tests --gtest_also_run_disabled_tests
// --gtest_filter='*OptionsTileShots*' writes the Options card for three
// characters in English, Chinese and Japanese.
TEST_F(OptionsTileTest, DISABLED_OptionsTileShots) {
  const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "QM_SCREENSHOT_DIR not set";
  for (int width : {1000, 1280, 1920}) {
    app->window().resize(width, 1000);
    for (const char* locale : {"en", "zh_CN", "ja"}) {
      app->translator().setLocale(*parseSavedLocale(locale));
      for (const char* character : {"faylinne", "siraven", "lommen", "brenwyn", "pellarn"}) {
        select(character);
        QApplication::processEvents();
        card()->grab().save(QDir(dir).filePath(QString("options_%1_%2_%3.png").arg(character, locale).arg(width)));
      }
    }
  }
}

}  // namespace
