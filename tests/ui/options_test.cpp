// The "Character" tile of the "Options Panel" on the page: the blocks follow
// the character, the controls write the state through their tap rules, and the
// options stay as they were across character changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include "appcore/buildcode.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "app/transports.h"
#include "calc/tables.h"
#include "mainpage/frame.h"
#include "mainpage/optionspanel.h"
#include "mainpage/optionsview.h"
#include "mainpage/statpanels.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/chip.h"
#include "widgets/expansiontile.h"
#include "widgets/speeddial.h"
#include "widgets/statblockwidget.h"
#include "widgets/stopslider.h"
#include "widgets/translator.h"

namespace {

using namespace qm;
using Slot = OptionSectionView::Slot;

class OptionsTileTest : public qmtest::StartedPageTest {
 protected:
  // After a control reported: the one refresh it asked for.
  void refreshed(int before) { ASSERT_TRUE(qmtest::refreshedSince(app->page().refresher(), before)); }
  OptionsPanelCard* card() const {
    return qobject_cast<OptionsPanelCard*>(frame->slotWidget(PageFrame::Slot::optionsPanel));
  }
  // The control of the Character tile whose text starts with `prefix` (English).
  const Slot* slot(const QString& prefix) const {
    for (OptionSectionView* v : {card()->talents(), card()->constellations()})
      for (const Slot& s : v->controls()) {
        QString text;
        if (s.chip)
          text = s.chip->text();
        else if (s.caption)
          text = s.caption->text();
        else if (s.box)
          text = s.box->text();
        else if (s.field)
          text = s.field->accessibleName();
        if (text.startsWith(prefix) && s.widget->isVisibleTo(card())) return &s;
      }
    ADD_FAILURE() << "no control " << prefix.toStdString();
    return nullptr;
  }
  void click(const QString& prefix) {
    const Slot* s = slot(prefix);
    ASSERT_NE(s, nullptr);
    const int before = app->page().refresher().refreshCount();
    QTest::mouseClick(s->chip ? static_cast<QWidget*>(s->chip) : s->box, Qt::LeftButton);
    refreshed(before);
  }
  // Moves a slider to stop k as a drag would.
  void slide(const QString& prefix, int k) {
    const Slot* s = slot(prefix);
    ASSERT_NE(s, nullptr);
    const int before = app->page().refresher().refreshCount();
    s->slider->slider()->setValue(k);
    refreshed(before);
  }
};

// ---- The "Usual Buffs", "Manual Adjusts" and custom-character tiles ----------------------

class BuffTilesTest : public OptionsTileTest {
 protected:
  // The control of the three tiles showing exactly this text (a field: its label).
  const Slot* control(const QString& label, bool field = false) const {
    for (const char* title : {"Usual Buffs", "Manual Adjusts", "diy"}) {
      const OptionsPanelCard::TableTile* t = card()->tile(title);
      if (!t) continue;
      for (OptionSectionView* v : t->sections)
        for (const Slot& s : v->controls()) {
          const QString text = s.chip      ? s.chip->text()
                               : s.field   ? s.field->accessibleName()
                               : s.caption ? s.caption->text()
                                           : QString();
          if (text == label && (field == (s.field != nullptr)) && !s.widget->isHidden()) return &s;
        }
    }
    ADD_FAILURE() << "no control " << label.toStdString();
    return nullptr;
  }
  QLineEdit* field(const QString& label) const {
    const Slot* s = control(label, true);
    return s ? s->field : nullptr;
  }
  void tap(const QString& label) {
    const Slot* s = control(label);
    ASSERT_NE(s, nullptr);
    const int before = app->page().refresher().refreshCount();
    QTest::mouseClick(s->chip, Qt::LeftButton);
    refreshed(before);
  }
  // Types into a focused field, one key at a time; returns the refreshes seen.
  int type(QLineEdit* f, const QString& keys) {
    f->setFocus();
    int refreshes = 0;
    for (QChar k : keys) {
      if (k == '\b')
        QTest::keyClick(f, Qt::Key_Backspace);
      else
        QTest::keyClicks(f, QString(k));
      refreshes += qmtest::settle(app->page().refresher());
    }
    return refreshes;
  }
  void openAll() {
    for (auto* t : card()->findChildren<ExpansionTile*>()) t->setExpanded(true);
    QApplication::processEvents();
  }
};

TEST_F(BuffTilesTest, TilesStandInPageOrderAndTheCustomTileOnlyForItsCharacter) {
  select("tervane");
  const OptionsPanelCard::TableTile* buffs = card()->tile("Usual Buffs");
  const OptionsPanelCard::TableTile* manual = card()->tile("Manual Adjusts");
  const OptionsPanelCard::TableTile* diy = card()->tile("diy");
  ASSERT_TRUE(buffs && manual && diy);
  EXPECT_FALSE(buffs->tile->isExpanded());
  EXPECT_FALSE(manual->tile->isExpanded());
  EXPECT_TRUE(diy->tile->isExpanded());
  EXPECT_TRUE(diy->tile->isHidden());
  EXPECT_EQ(buffs->title->text(), "Usual Buffs");
  select("diy");
  EXPECT_FALSE(diy->tile->isHidden());
  // Character first, the custom character's tile last.
  QList<ExpansionTile*> tiles = card()->findChildren<ExpansionTile*>(Qt::FindDirectChildrenOnly);
  std::sort(tiles.begin(), tiles.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  ASSERT_GE(tiles.size(), 4);
  EXPECT_EQ(tiles.front(), card()->characterTile());
  EXPECT_EQ(tiles[tiles.size() - 3], buffs->tile);
  EXPECT_EQ(tiles[tiles.size() - 2], manual->tile);
  EXPECT_EQ(tiles.back(), diy->tile);
  EXPECT_EQ(diy->title->text(), "Custom Character");
  select("lommen");
  EXPECT_TRUE(diy->tile->isHidden());
}

TEST_F(BuffTilesTest, FieldsFilterEveryKeystrokeAndWriteIt) {
  select("diy");
  openAll();
  QLineEdit* holgar = field("Holgar Base ATK:");
  ASSERT_NE(holgar, nullptr);
  EXPECT_EQ(holgar->text(), "500");
  holgar->setCursorPosition(3);
  type(holgar, "1");  // a fourth digit
  EXPECT_EQ(holgar->text(), "500");
  EXPECT_EQ(state().holgarbasicatk, 500);
  holgar->selectAll();
  holgar->insert("12a345");  // a paste: the digits that fit stay
  holgar->textEdited(holgar->text());
  refresh();
  EXPECT_EQ(holgar->text(), "123");
  EXPECT_EQ(state().holgarbasicatk, 123);
  EXPECT_EQ(app->page().model().controller("holgarbasicatk")->text(), "123");

  QLineEdit* lommen = field("Lommen HP:");
  lommen->setCursorPosition(5);
  EXPECT_EQ(type(lommen, "\b\b\b\b\b"), 5);  // one refresh per keystroke
  EXPECT_EQ(lommen->text(), "");
  EXPECT_EQ(state().lommenhp, 0);
  type(lommen, "0750");
  EXPECT_EQ(state().lommenhp, 750);

  QLineEdit* ratio = field("Normal Attack DMG%");
  ratio->selectAll();
  type(ratio, "12.345");
  EXPECT_EQ(ratio->text(), "12.34");
  EXPECT_EQ(state().manualnormalatk, 12.34);
  // A tap outside every control takes the focus away and keeps the text.
  ASSERT_TRUE(ratio->hasFocus());
  QTest::mouseClick(frame->body()->widget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(ratio->hasFocus());
  EXPECT_EQ(ratio->text(), "12.34");
}

// A focused field's caret sits where it sat when the field's label was Qt's
// placeholder, empty or with a digit typed, in every language: with the CJK
// fonts an empty field without a placeholder put it a pixel lower.
TEST_F(BuffTilesTest, AFieldsCaretSitsAsBeforeEmptyOrTypedInEveryLanguage) {
  select("diy");
  const auto caret = [](QLineEdit* f) {
    f->grab();  // the line is placed as it is painted
    return f->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  };
  for (const char* language : {"en", "zh_CN", "ja"}) {
    SCOPED_TRACE(language);
    setLocale(language);
    openAll();
    int fields = 0;
    for (const char* title : {"Usual Buffs", "Manual Adjusts", "diy"}) {
      const OptionsPanelCard::TableTile* t = card()->tile(title);
      ASSERT_NE(t, nullptr) << title;
      for (OptionSectionView* v : t->sections)
        for (const Slot& s : v->controls()) {
          if (!s.field || !s.field->isVisible()) continue;
          ++fields;
          QLineEdit* f = s.field;
          SCOPED_TRACE(f->accessibleName().toStdString());
          // The field as it was made: its label as an unpainted placeholder.
          QLineEdit was;
          was.setFont(f->font());
          was.setFixedSize(f->size());
          was.setTextMargins(0, 10, 0, 0);
          was.setPlaceholderText(f->accessibleName());
          f->setFocus();
          ASSERT_TRUE(f->hasFocus());
          f->selectAll();
          type(f, "\b");
          ASSERT_EQ(f->text(), "");
          const QRect empty = caret(f);
          EXPECT_EQ(empty.top(), caret(&was).top());
          EXPECT_EQ(empty.height(), caret(&was).height());
          type(f, "1");
          if (f->text().isEmpty()) continue;  // a field that takes no 1
          was.setText(f->text());
          EXPECT_EQ(caret(f).top(), empty.top());
          EXPECT_EQ(caret(f).top(), caret(&was).top());
        }
    }
    EXPECT_GE(fields, 20);
  }
}

// The closed tiles get their controls when they first open: what was set
// while they were closed shows then, and their controls write the state.
TEST_F(BuffTilesTest, ATileOpenedForTheFirstTimeShowsTheStateOfThatMoment) {
  CalcState loaded = state();
  loaded.manualCRpercent = 95;
  const BuildResult r = setbuild(state(), exportdata(loaded));
  ASSERT_TRUE(r.ok) << r.error;
  applyBuildToPage(app->page().context(), r);
  state().tavizenqOn = true;
  refresh();
  ASSERT_TRUE(state().tavizenqOn);
  for (const char* title : {"Usual Buffs", "Manual Adjusts"}) {
    auto* tile = card()->findChild<ExpansionTile*>(title);
    ASSERT_NE(tile, nullptr) << title;
    EXPECT_FALSE(tile->isExpanded());
    tile->setExpanded(true);  // as a tap on its header does
  }
  QApplication::processEvents();
  const Slot* tavizen = control("Tavizen (Burst)");
  ASSERT_NE(tavizen, nullptr);
  EXPECT_TRUE(tavizen->chip->isSelected());
  EXPECT_TRUE(tavizen->chip->isVisible());
  EXPECT_EQ(field("Bonus Crit Rate%:")->text(), "95");
  tap("Tavizen (Burst)");
  EXPECT_FALSE(state().tavizenqOn);
  EXPECT_FALSE(tavizen->chip->isSelected());
  // The page's window keeps the activation: a field takes the focus.
  QLineEdit* cr = field("Bonus Crit Rate%:");
  cr->setFocus();
  EXPECT_TRUE(cr->hasFocus());
}

TEST_F(BuffTilesTest, LoadedValuesShowAsLoadedUntilEdited) {
  CalcState loaded = state();
  loaded.manualCRpercent = 95;
  loaded.holgarqlv = 14;
  loaded.lommenhp = 20;
  const BuildResult r = setbuild(state(), exportdata(loaded));
  ASSERT_TRUE(r.ok) << r.error;
  applyBuildToPage(app->page().context(), r);
  refresh();
  openAll();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(field("Bonus Crit Rate%:")->text(), "95");
    EXPECT_EQ(field("Lommen HP:")->text(), "20");
    QComboBox* level = control("Holgar Burst Lv:")->combo;
    EXPECT_EQ(level->currentIndex(), -1);  // no item is 14: the number shows in its place
    EXPECT_EQ(level->placeholderText(), "14");
    // Told as shown, after its caption.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(level)->text(QAccessible::Name).toStdString(),
              "Holgar Burst Lv: 14");
    EXPECT_EQ(state().holgarqlv, 14);
    EXPECT_EQ(state().manualCRpercent, 95);
    refresh();
  }
  // The drop-down writes what is chosen, also the item it shows.
  QComboBox* refinement = nullptr;
  for (OptionSectionView* v : card()->tile("Usual Buffs")->sections)
    for (const Slot& s : v->controls())
      if (s.combo && s.desc->var.i == &CalcState::halvericref) refinement = s.combo;
  ASSERT_NE(refinement, nullptr);
  int before = app->page().refresher().refreshCount();
  refinement->activated(4);
  refreshed(before);
  EXPECT_EQ(state().halvericref, 5);
  EXPECT_NE(control("Halveric: EM +200ATK +40%"), nullptr);  // the chip follows at once
  state().halvericref = 2;                                   // the drop-down still shows 5 until the refresh
  before = app->page().refresher().refreshCount();
  refinement->activated(refinement->currentIndex());
  refreshed(before);
  EXPECT_EQ(state().halvericref, 5);
}

TEST_F(BuffTilesTest, ResetBuffsTurnsEveryChipOffAndKeepsTheRest) {
  select("diy");
  openAll();
  for (const char* chip : {"2 Dendro: EM + 30", "Tobrask (Skill: 3 Geo)", "Tavizen (Burst)", "ATK%", "Crit Rate%"})
    tap(chip);
  EXPECT_TRUE(state().dendro2On && state().dendro2p2On && state().tobraske1On && state().tavizentalentOn);
  QLineEdit* atk = field("Bonus ATK%:");
  atk->selectAll();
  type(atk, "25");
  EXPECT_EQ(state().manualatkpercent, 25);
  const double withBonus = state().finalATK;
  const int dial = frame->speedDial()->entryIndex("Reset Buffs");
  const int before = app->page().refresher().refreshCount();
  frame->speedDial()->trigger(dial);
  refreshed(before);
  for (const BuffToggle& t : buffToggles()) EXPECT_FALSE(state().*t.flag) << t.name;
  int selected = 0;
  for (const char* title : {"Usual Buffs", "Manual Adjusts"})
    for (OptionSectionView* v : card()->tile(title)->sections)
      for (const Slot& s : v->controls()) selected += s.chip && s.chip->isSelected();
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(atk->text(), "25");
  EXPECT_EQ(state().manualatkpercent, 25);
  EXPECT_LT(state().finalATK, withBonus);
  // The custom character's chips stay selected.
  EXPECT_TRUE(control("Normal Attack DMG%")->chip->isSelected());
}

TEST_F(OptionsTileTest, BlocksFollowTheCharacterAndKeepTheirOptions) {
  select("tervane");
  const int builds = card()->talents()->buildCount();
  click("Tessalune");
  click("Constellation 1: Enemy Cryo");
  EXPECT_EQ(card()->talents()->buildCount(), builds);  // a tap updates in place
  select("sivette");
  EXPECT_EQ(card()->talents()->buildCount(), builds + 1);
  click("Kestavi");
  click("Constellation 6: Charged");
  select("tervane");
  EXPECT_EQ(card()->talents()->buildCount(), builds + 1);  // its blocks come back, not made anew
  EXPECT_TRUE(slot("Tessalune")->chip->isSelected());
  EXPECT_FALSE(slot("Quenvarda")->chip->isSelected());
  EXPECT_TRUE(slot("Constellation 1: Enemy Cryo")->chip->isSelected());
  select("sivette");
  EXPECT_TRUE(slot("Kestavi")->chip->isSelected());
  EXPECT_TRUE(slot("Constellation 6: Charged")->chip->isSelected());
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
  refresh();
  EXPECT_TRUE(slot("Pallavine")->chip->isSelected());

  select("faylinne");
  setLocale("ja");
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
  click("Constellation 2: Kirravel");
  EXPECT_EQ(state().quessaKirravellv, 3);
  slide("Kirravel LV", 2);
  EXPECT_EQ(state().quessaKirravellv, 4);  // 2 to 4 now
  click("Constellation 2: Kirravel");      // off: back to 3, inside 1 to 3
  EXPECT_EQ(state().quessaKirravellv, 3);
  EXPECT_EQ(kirravel->value(), 2);
  EXPECT_EQ(slot("Kirravel LV")->caption->text(), "Kirravel LV: 3");

  select("siraven");
  slide("DMG Bonus", 14);
  EXPECT_EQ(state().siraventalent4second, 14);
  EXPECT_EQ(slot("DMG Bonus")->caption->text(), "DMG Bonus: 50.0%");

  // Each slider shows its value beside it, not only in a tool tip.
  for (const char* character : {"siraven", "callisra"}) {
    SCOPED_TRACE(character);
    select(character);
    int sliders = 0;
    for (OptionSectionView* v : {card()->talents(), card()->constellations()})
      for (const Slot& s : v->controls()) {
        if (!s.slider || !s.slider->isVisible()) continue;
        ++sliders;
        const QLabel* value = s.slider->findChild<QLabel*>();
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->isVisible()) << s.caption->text().toStdString();
        EXPECT_FALSE(value->text().isEmpty());
        EXPECT_EQ(value->text(), s.slider->slider()->toolTip());
      }
    EXPECT_GT(sliders, 0);
  }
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
  QLineEdit* field = slot("Party highest EM")->field;
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "");
  field->setFocus();
  QTest::keyClicks(field, "12a345");
  EXPECT_EQ(field->text(), "1234");
  refresh();
  EXPECT_EQ(state().faylinnetalent1manualEM, 1234);
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  refresh();
  EXPECT_EQ(state().faylinnetalent1manualEM, 0);
  QTest::keyClicks(field, "0042");
  refresh();
  EXPECT_EQ(state().faylinnetalent1manualEM, 42);
  // Another character and back: the field is made again and shows 42.
  select("tervane");
  select("faylinne");
  EXPECT_EQ(slot("Party highest EM")->field->text(), "42");
  // The drop-down and the check box write their values.
  QComboBox* pyro = slot("Party Pyro character count")->combo;
  ASSERT_NE(pyro, nullptr);
  const int before = app->page().refresher().refreshCount();
  pyro->activated(2);
  refreshed(before);
  EXPECT_EQ(state().faylinneqpyrocount, 2);
  EXPECT_EQ(pyro->currentText(), "2");
  click("Use Faylinne's EM as the highest");
  EXPECT_FALSE(state().faylinnetalent1selfEMOn);
}

}  // namespace
