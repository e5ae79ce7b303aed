// Columns 1 and 2, the sub-stat editor and the equipment pickers, driven
// through their widgets on a running app.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "appcore/translations.h"
#include "calc/equipment.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "dialogs/setpicker.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "mainpage/charactercolumn.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/frame.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/console.h"
#include "widgets/picturecard.h"
#include "widgets/taparea.h"
#include "widgets/translator.h"

namespace {

using qm::Application;
using qm::CalcState;
namespace mainstat = qm::mainstat;
using qm::PickerDialog;
using qm::SubStatEditor;

// Drives the character and equipment columns, the sub-stat editor and the pickers as a user would,
// then compares the calculation state with what the widgets show. A test usually changes a widget
// or the state, calls settle() to let the pending work run, and only then reads captions, cards or
// outputs. The tests take the number settle() returns as the count of page refreshes, so a
// leftover refresh has to be drained before a count is checked. Input reaches the state at once,
// while the texts follow with the refresh. The fixture looks both columns up afresh for each test.
class EquipmentTest : public qmtest::StartedPageTest {
 protected:
  EquipmentTest() : StartedPageTest(QSize(), false) {}

  void SetUp() override {
    StartedPageTest::SetUp();
    // qobject_cast gives null when the slot holds a widget of another type, so the assertion below
    // also checks what sits in each slot. A fatal failure in SetUp keeps the test body from
    // running with null columns.
    characterColumn = qobject_cast<qm::CharacterColumn*>(frame->slotWidget(qm::PageFrame::Slot::characterColumn));
    equipmentColumn = qobject_cast<qm::EquipmentColumn*>(frame->slotWidget(qm::PageFrame::Slot::equipmentColumn));
    ASSERT_TRUE(characterColumn && equipmentColumn);
  }

  // Pieces are numbered from 1: the tests use 3 for the Sands, 4 for the Goblet and 5 for the
  // Circlet.
  const qm::EquipmentColumn::PieceRow& piece(int n) { return equipmentColumn->pieceRow(n); }
  // The shown lines of a piece's sub-stat card, top to bottom as it lays them out.
  QStringList cardLines(int n) {
    QStringList out;
    const QLayout* card = piece(n).subStatCard->layout();
    // Layout items without a widget, such as spacers, give null here and are skipped. isHidden()
    // looks at the label's own hidden state, not at whether its ancestors are on screen.
    for (int k = 0; k < card->count(); ++k)
      if (auto* l = qobject_cast<QLabel*>(card->itemAt(k)->widget()); l && !l->isHidden()) out << l->text();
    return out;
  }
  // The texts the Basic and Crit panels show.
  QStringList shownStats() {
    // isVisibleTo() asks whether a label would show if the frame did, so the result does not
    // depend on the window being on screen. Callers compare two such lists to see that some shown
    // stat changed, without naming which.
    QStringList out;
    for (auto slot : {qm::PageFrame::Slot::basicPanel, qm::PageFrame::Slot::critPanel})
      for (QLabel* l : frame->slotWidget(slot)->findChildren<QLabel*>())
        if (l->isVisibleTo(frame)) out << l->text();
    return out;
  }
  static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

  // Both pointers are borrowed from the frame and set in SetUp; the fixture does not delete them.
  qm::CharacterColumn* characterColumn = nullptr;
  qm::EquipmentColumn* equipmentColumn = nullptr;
};

// ---- Sliders --------------------------------------------------------------------------

TEST_F(EquipmentTest, SliderStopsStoreTheLevelKeys) {
  struct Case {
    const char* name;
    const qm::LevelRow* row;
    // A pointer to member lets one loop read a different field of the state for each case.
    int CalcState::*var;
    // The same variable's name in allVars(), needed to leave it out of the check that nothing else
    // moved.
    std::string_view key;
    // Indexed by slider position: for the weapon level, stop 0 stores 1, stop 1 stores 5 and stop
    // 18 stores 90.
    std::vector<int> values;
  } cases[] = {
      {"character level",
       &characterColumn->levelRow(0),
       &CalcState::level,
       "level",
       {1, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"normal attack level",
       &characterColumn->levelRow(1),
       &CalcState::normalatklv,
       "normalatklv",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"constellation",
       &characterColumn->levelRow(4),
       &CalcState::Constellation,
       "Constellation",
       {0, 1, 2, 3, 4, 5, 6}},
      {"weapon level",
       &equipmentColumn->weaponRow(0),
       &CalcState::weaponlv,
       "weaponlv",
       {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
      {"refinement", &equipmentColumn->weaponRow(1), &CalcState::weaponref, "weaponref", {1, 2, 3, 4, 5}},
      {"goblet level", &piece(4).level, &CalcState::glv, "glv", {1, 4, 8, 12, 16, 20}},
      {"circlet rarity", &piece(5).star, &CalcState::cstar, "cstar", {4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QSlider* s = c.row->slider->slider();
    // Positions start at 0, so the highest one plus one is the number of stops. This is fatal
    // because the loop below indexes the values by position.
    ASSERT_EQ(s->maximum() + 1, static_cast<int>(c.values.size()));
    // Walk down from the top so that every stop is a change.
    if (s->value() == s->maximum()) {
      // QSlider sends no valueChanged when set to the value it already has, so a slider standing
      // at the top would skip its first case. The settle() after it uses up this extra refresh
      // before the loop counts its own.
      s->setValue(0);
      settle();
    }
    for (int k = s->maximum(); k >= 0; --k) {
      // A full copy taken before each single step, so a side effect is caught at the stop that
      // causes it.
      const CalcState before = state();
      s->setValue(k);
      EXPECT_EQ(state().*c.var, c.values[static_cast<std::size_t>(k)]) << "stop " << k;
      EXPECT_EQ(settle(), 1);
      // No other input moves with it, and the constellation changes no stat either.
      for (const auto& v : qm::allVars()) {
        // Saved inputs must hold still in every case. Outputs are compared for the constellation
        // only, since a level or rarity may rightly change them.
        if ((v.role == qm::Role::saved || (v.role == qm::Role::output && c.key == "Constellation")) &&
            v.name != c.key) {
          EXPECT_EQ(*qm::getVar(state(), v.name), *qm::getVar(before, v.name)) << v.name;
        }
      }
      // Read after settle(), because the caption is brought up to date by the refresh and not by
      // the slider move.
      EXPECT_EQ(c.row->caption->text(),
                T(c.row->info.label) + ": " + QString::number(c.values[static_cast<std::size_t>(k)]));
    }
  }
}

// Writes 83 straight into the state, as a loaded build would, because the slider itself can only
// store values from its list of stops.
TEST_F(EquipmentTest, ALoadedLevelOffTheStopsShowsAsItIsUntilMoved) {
  state().level = 83;
  page().refresher().requestRefresh();
  settle();
  const qm::LevelRow& row = characterColumn->levelRow(0);
  EXPECT_EQ(row.caption->text(), "Lv: 83");
  EXPECT_EQ(state().level, 83);  // showing it wrote nothing back
  // The thumb stands at 83 on the 1..90 track, between the stops of 80 and 90.
  EXPECT_NEAR(row.slider->thumbPosition(), qm::kCharacterLevelStops.position(83), 1e-9);
  // A second refresh would expose a display that snaps to a nearby stop and stores that stop's
  // value on the way.
  page().refresher().requestRefresh();
  settle();
  EXPECT_EQ(state().level, 83);
  // The next move stores a stop's value again and the thumb sits on that stop.
  row.slider->slider()->setValue(row.slider->slider()->value() - 1);
  // The stops run 1, 10, 20 and so on, so 70 is stop 7. One step down landed there, which means
  // the slider's own whole-number position was 8, the stop of 80, while 83 was shown.
  EXPECT_EQ(state().level, 70);
  settle();
  EXPECT_EQ(row.caption->text(), "Lv: 70");
  EXPECT_EQ(row.slider->thumbPosition(), 7.0);
  // A stop value loaded, such as 10, sits on its stop.
  state().level = 10;
  page().refresher().requestRefresh();
  settle();
  EXPECT_EQ(row.slider->thumbPosition(), 1.0);
}

// ---- Main stats and slot icons ----------------------------------------------------------

TEST_F(EquipmentTest, GobletDropDownStoresItsCodes) {
  QComboBox* box = piece(4).mainStat;
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 12);
  // Codes start at 1 and items at 0, so code 8 is item 7, the Cryo line checked next.
  EXPECT_EQ(box->currentData().toInt(), 8);  // start value shown
  EXPECT_EQ(box->itemText(7), "Cryo Damage%");
  EXPECT_EQ(box->itemText(3), "Elemental Mastery");
  for (int i = box->count() - 1; i >= 0; --i) {
    // The signal is emitted by hand because setCurrentIndex() does not send activated, which Qt
    // reserves for a choice by the user. Emitting it does not move the box either, so the index
    // checked after settle() has to come from the page's own update.
    emit box->activated(i);
    EXPECT_EQ(state().artifact4mainstatcat, i + 1);
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(box->currentIndex(), i);
  }
  // The item already shown stores its code again and refreshes.
  state().artifact4mainstatcat = mainstat::kDendro;
  emit box->activated(11);
  EXPECT_EQ(state().artifact4mainstatcat, 12);
  EXPECT_EQ(settle(), 1);
  // Sands and Circlet write their own variables.
  emit piece(3).mainStat->activated(4);
  emit piece(5).mainStat->activated(6);
  EXPECT_EQ(state().artifact3mainstatcat, 5);
  EXPECT_EQ(state().artifact5mainstatcat, 7);
  // Piece 1 has no choice of main stat: its drop-down pointer is null and a fixed label stands in
  // its place. Code that walks all pieces must check for this.
  EXPECT_EQ(piece(1).mainStat, nullptr);
  EXPECT_EQ(piece(1).fixedMain->text(), "HP");
}

TEST_F(EquipmentTest, SlotIconTapOnlyWritesToTheConsole) {
  // Drops whatever was logged during start-up, so the exact comparison below sees the tap's line
  // alone.
  console.clear();
  click(piece(2).icon);
  EXPECT_EQ(console, QStringList{"Card tapped."});
  EXPECT_EQ(settle(), 0);
}

// ---- Sub-stat card and editor --------------------------------------------------------------

TEST_F(EquipmentTest, SubStatCardShowsTickedStatsOnly) {
  // With no stat ticked the card shows a prompt instead of staying empty.
  EXPECT_EQ(cardLines(1), QStringList{"Please click to set stats"});
  state().stat1CDpercent = 7.8;  // flag off: not shown
  state().stat1EM = 23;
  state().stat1EMOn = true;
  state().stat1atkpercent = 10;
  state().stat1atkpercentOn = true;
  page().refresher().requestRefresh();
  settle();
  // ATK% comes first although Elemental Mastery was set first: the card keeps its own row order.
  // Percentages show one decimal, so 10 reads 10.0, while whole stats show none.
  EXPECT_EQ(cardLines(1), (QStringList{"ATK%:10.0", "Elemental Mastery:23"}));
  // A dialog's result changes nothing visible here.
  page().context().setLabelAndRefresh(QString("user1"));
  settle();
  EXPECT_EQ(cardLines(1), (QStringList{"ATK%:10.0", "Elemental Mastery:23"}));
  EXPECT_TRUE(equipmentColumn->hiddenLabel()->isHidden());
}

TEST_F(EquipmentTest, EditorRefusesAFifthTickWithoutRefresh) {
  // Ticks four stats, the most a piece may have, by writing the flags directly and so leaving the
  // counter behind.
  for (int row : {0, 3, 4, 6}) state().*qm::subStatVars(5, row).flag = true;
  state().stat5OnCount = 0;  // stale: the editor counts the flags itself
  click(piece(5).subStatCard);
  // Searched for by object name below the page's window, so the test relies on the dialog being a
  // descendant of it.
  auto* editor = page().window()->findChild<SubStatEditor*>("subStatEditor");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->piece(), 5);
  EXPECT_EQ(state().stat5OnCount, 4);
  // Uses up any refresh caused by opening the editor, so the refused tick below can be held to
  // exactly zero.
  settle();

  QCheckBox* fifth = editor->row(7).tick;
  // The click toggles the box before any handler can object, so a refusal has to undo the box as
  // well as leave the flag and the count alone.
  fifth->click();
  EXPECT_FALSE(state().stat5hpOn);
  EXPECT_FALSE(fifth->isChecked());
  EXPECT_EQ(state().stat5OnCount, 4);
  EXPECT_EQ(settle(), 0);

  // An untick is taken and refreshes the page behind the dialog; then one tick is free.
  state().stat5atkpercent = 5.8;
  editor->row(0).tick->click();
  EXPECT_FALSE(state().stat5atkpercentOn);
  // Unticking clears the flag and keeps the number, so ticking the stat again brings its old value
  // back.
  EXPECT_EQ(state().stat5atkpercent, 5.8);
  EXPECT_EQ(settle(), 1);
  fifth->click();
  EXPECT_TRUE(state().stat5hpOn);
  // Four less the unticked stat plus the new one is four again.
  EXPECT_EQ(state().stat5OnCount, 4);
  EXPECT_EQ(settle(), 1);
  // A ticked stat is listed even at zero; the flag decides, not the value.
  EXPECT_TRUE(cardLines(5).contains("HP:0"));

  // Dismissing it hands no result: nothing more happens.
  const QString label = page().model().label;
  editor->reject();
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(page().model().label, label);
}

TEST_F(EquipmentTest, EditorArrowsStepAndStopAtTheEnds) {
  int calls = 0;
  // The callback counts only calls that carry a text; one with an empty optional adds nothing.
  SubStatEditor editor(state(), 2, app->translator(), [&](const std::optional<QString>& t) { calls += t ? 1 : 0; });
  struct Case {
    const char* what;
    int row;
    // Held as a double for every row and cut to an int for the stats kept as whole numbers.
    double start;
    bool right;
    double expected;
    const char* text;
  } cases[] = {
      {"CRIT Rate reaches its maximum", 3, 23.3, true, 23.4, "Critical Rate%:23.4"},
      {"and stays there", 3, 23.4, true, 23.4, "Critical Rate%:23.4"},
      {"0.1 steps down to 0.0", 1, 0.1, false, 0.0, "HP%:0.0"},
      {"and stays there", 1, 0.0, false, 0.0, "HP%:0.0"},
      {"a loaded value off the grid stops at the maximum", 0, 34.75, true, 34.8, "ATK%:34.8"},
      {"a value above the maximum steps down into range", 4, 60.0, false, 46.8, "Critical Damage%:46.8"},
      {"EM at its maximum", 5, 138, true, 138, "Elemental Mastery:138"},
      {"flat DEF at 0", 9, 0, false, 0, "DEF:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const qm::SubStatVars v = qm::subStatVars(2, c.row);
    // A row's variable is either an int or a double member; a null whole pointer means that the
    // real one is used.
    if (v.whole)
      state().*v.whole = static_cast<int>(c.start);
    else
      state().*v.real = c.start;
    // The state was changed behind the editor's back, so its rows are reloaded before the arrow is
    // clicked.
    editor.refreshRows();
    calls = 0;
    (c.right ? editor.row(c.row).right : editor.row(c.row).left)->click();
    // Compared exactly, which holds only if a step lands on the value at the limit. From 34.75 a
    // step up would pass 34.8 and is held there; from 60.0 a step down is still too high and drops
    // to 46.8.
    EXPECT_EQ(qm::subStatValue(state(), 2, c.row), c.expected);
    EXPECT_EQ(editor.row(c.row).text->text(), c.text);
    EXPECT_EQ(calls, 1);  // the page is asked to refresh even when nothing moved
    // Stepping a value does not tick its stat.
    EXPECT_FALSE(state().*v.flag);
  }
  // Steps of a tenth stay on the grid: three from 0.0 store exactly 0.3.
  state().stat2ERpercent = 0.0;
  for (int i = 0; i < 3; ++i) editor.row(6).right->click();
  // Adding 0.1 three times in doubles gives 0.30000000000000004, so this exact comparison fails
  // for an editor that merely adds up its steps.
  EXPECT_EQ(state().stat2ERpercent, 0.3);
  EXPECT_EQ(editor.row(6).text->text(), "Energy Recharge%:0.3");
}

TEST_F(EquipmentTest, EditorSliderWritesTenthsAndWholePoints) {
  int calls = 0;
  SubStatEditor editor(state(), 1, app->translator(), [&](const std::optional<QString>& t) { calls += t ? 1 : 0; });
  QSlider* cr = editor.row(3).slider;
  // The slider counts in tenths: 234 stands for 23.4, and position 123 below stores 12.3.
  EXPECT_EQ(cr->maximum(), 234);
  cr->setValue(123);
  EXPECT_EQ(state().stat1CRpercent, 12.3);
  EXPECT_EQ(editor.row(3).text->text(), "Critical Rate%:12.3");
  QSlider* hp = editor.row(7).slider;
  hp->setValue(hp->maximum() - 1);
  // Flat HP is not scaled: one position is one point, so the last two positions store 1793 and
  // 1794.
  EXPECT_EQ(state().stat1hp, 1793);
  hp->setValue(hp->maximum());
  EXPECT_EQ(state().stat1hp, 1794);
  // One call for each of the three slider moves.
  EXPECT_EQ(calls, 3);
  // A tap beside the controls only asks for a refresh.
  const CalcState before = state();
  click(editor.row(3).widget);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(state().stat1CRpercent, before.stat1CRpercent);
}

// ---- Pickers ---------------------------------------------------------------------------------

TEST_F(EquipmentTest, PickingAWeaponChangesTheStats) {
  state().weaponlv = 50;
  state().weaponref = 3;
  page().refresher().requestRefresh();
  settle();
  // Taken after settle(), so it already reflects level 50 and refinement 3, and a later difference
  // comes from the weapon alone.
  const double atkBefore = state().finalATK;
  const QStringList shownBefore = shownStats();
  const std::string before = state().weapon;
  click(equipmentColumn->weaponCard());
  auto* picker = page().window()->findChild<PickerDialog*>("weaponPicker");
  ASSERT_NE(picker, nullptr);
  // The selected character is a bow user: exactly the bow list.
  EXPECT_EQ(picker->entryCount(), 16);
  QWidget* chosen = nullptr;
  for (QWidget* e : picker->findChildren<QWidget*>("pickerEntry"))
    if (e->property("weaponKey").toString() == "tessarin") chosen = e;
  ASSERT_NE(chosen, nullptr);
  // Were this weapon already equipped, the checks below for changed stats would mean nothing.
  ASSERT_NE(before, "tessarin");
  click(chosen);
  EXPECT_EQ(state().weapon, "tessarin");
  EXPECT_EQ(settle(), 1);
  // A picked entry hands its text to the page as a result, which shows up as this label;
  // dismissing a dialog leaves the label as it was.
  EXPECT_EQ(page().model().label, "user1");
  EXPECT_NE(state().finalATK, atkBefore);
  EXPECT_NE(shownStats(), shownBefore);
  // The pick replaces the weapon only; its level and refinement carry over.
  EXPECT_EQ(state().weaponlv, 50);
  EXPECT_EQ(state().weaponref, 3);
  EXPECT_EQ(equipmentColumn->weaponCard()->imagePath(), "images/weapon/Weapon_Tessarin.png");
}

TEST_F(EquipmentTest, WeaponPickerListsByWeaponType) {
  // Each character's weapon type's list; the custom character's every type.
  struct Case {
    const char* character;
    std::size_t entries;
  } cases[] = {{"brenwyn", qm::weaponPickerList("claymore").size()},
               {"tervane", qm::weaponPickerList("bow").size()},
               {"diy", qm::weaponPickerEntries("diy").size()},
               {"nobody", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    // No refresh is needed, as the picker is built straight from the state. A character that is
    // not known gets an empty list rather than an error.
    state().character = c.character;
    // The test owns this dialog, and the pointer deletes it at the end of each pass.
    std::unique_ptr<PickerDialog> picker(qm::makeWeaponPicker(state(), app->translator()));
    EXPECT_EQ(static_cast<std::size_t>(picker->entryCount()), c.entries);
  }
  // The custom character's case above takes its expected size from the entry list itself, so this
  // adds an independent check that the list is longer than a single type's.
  EXPECT_GT(qm::weaponPickerEntries("diy").size(), qm::weaponPickerList("bow").size());
  state().character = "diy";
  std::unique_ptr<PickerDialog> picker(qm::makeWeaponPicker(state(), app->translator()));
  const auto entries = picker->findChildren<QWidget*>("pickerEntry");
  EXPECT_EQ(entries.front()->property("weaponKey").toString(), "quintarel");  // bow list first
  EXPECT_EQ(entries.back()->property("weaponKey").toString(), "catalyst");
}

TEST_F(EquipmentTest, DismissingAPickerChangesNothing) {
  // Clears pending work first, so the zero below speaks for the dismissal alone.
  settle();
  const CalcState before = state();
  const QString label = page().model().label;
  PickerDialog* picker = qm::openSetPickerA(page().context());
  picker->reject();
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(page().model().label, label);
  EXPECT_EQ(state().artifactAselect, before.artifactAselect);
}

TEST_F(EquipmentTest, PickingSetsChangesFlagsAndPictures) {
  // Opens a picker through its card and taps the entry with the given key. The return leaves at
  // the first match, so FAIL() is reached only when no entry has the key. A fatal assertion in
  // here ends the lambda, not the test.
  auto choose = [&](QWidget* card, const char* name, const char* key) {
    click(card);
    auto* picker = page().window()->findChild<PickerDialog*>(name);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->entryCount(), 27);
    for (QWidget* e : picker->findChildren<QWidget*>("pickerEntry"))
      if (e->property("setKey").toString() == key) return click(e);
    FAIL() << key;
  };
  choose(equipmentColumn->setCard(0), "setPickerA", "nacrelle");
  settle();
  choose(equipmentColumn->setCard(1), "setPickerB", "nacrelle");
  // Choosing the same set in both slots makes four pieces, which turns on its 4-piece flag.
  EXPECT_EQ(settle(), 1);
  EXPECT_EQ(state().artifactAselect, "nacrelle");
  EXPECT_EQ(state().artifactBselect, "nacrelle");
  EXPECT_TRUE(state().nacrelle4On);
  EXPECT_EQ(equipmentColumn->setCard(1)->imagePath(), "images/Item_Nacrelle.png");
  const QStringList shownBefore = shownStats();
  choose(equipmentColumn->setCard(1), "setPickerB", "lumarra");
  settle();
  EXPECT_NE(shownStats(), shownBefore);  // the HP of the 2-piece bonus
  // With two different sets each counts two pieces: the 4-piece flag goes off and both 2-piece
  // flags are on.
  EXPECT_FALSE(state().nacrelle4On);
  EXPECT_TRUE(state().nacrelle2On);
  EXPECT_TRUE(state().lumarra2On);
  EXPECT_EQ(state().artifactAselect, "nacrelle");
  EXPECT_EQ(equipmentColumn->setCard(1)->imagePath(), "images/UI_RelicIcon_15030_4.png");
}

// ---- In the page frame -----------------------------------------------------------------------

TEST_F(EquipmentTest, ColumnsSitInTheFrameAndFollowTheCharacter) {
  auto* pageFrame = qobject_cast<qm::PageFrame*>(page().frame());
  // Held across the change of character: the column is expected to update in place, so the same
  // object must show the new name.
  qm::CharacterColumn* first = characterColumn;
  EXPECT_TRUE(pageFrame->column(0)->isAncestorOf(first));
  EXPECT_TRUE(pageFrame->column(1)->isAncestorOf(equipmentColumn));
  // The page re-derives the character from the theme on every refresh.
  page().drawerHost().onSelectCharacter("brenwyn");
  settle();
  EXPECT_EQ(first->nameLabel()->text(), "Brenwyn");
  EXPECT_FALSE(first->elementIcon()->pixmap().isNull());
  first->levelRow(2).slider->slider()->setValue(14);
  // Skill levels start at 1, so stop 14 stores 15. The state has it at once; the caption needs the
  // settle() that follows.
  EXPECT_EQ(state().eskilllv, 15);
  settle();
  EXPECT_EQ(first->levelRow(2).caption->text(), "Elemental Skill Lv: 15");
}

}  // namespace
