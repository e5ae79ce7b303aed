// The page at the widths and in the languages it is used in: the character,
// equipment and stat columns keep their content inside the column, and the
// "Options Panel" card opens with the reaction chips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTest>

#include "app/core/translations.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "dialogs/pickerdialog.h"
#include "page/charactercolumn.h"
#include "page/enemypanel.h"
#include "page/equipmentcolumn.h"
#include "page/frame.h"
#include "page/optionspanel.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/captionrowslayout.h"
#include "widgets/picturecard.h"
#include "widgets/translator.h"

namespace {

using namespace qm;

class PageFitTest : public qmtest::StartedPageTest {
 protected:
  PageFitTest() : StartedPageTest(QSize()) {}

  void resize(int w, int h) {
    app->window().resize(w, h);
    refresh();
  }
  CharacterColumn* characterColumn() const {
    return qobject_cast<CharacterColumn*>(frame->slotWidget(PageFrame::Slot::characterColumn));
  }
  EquipmentColumn* equipmentColumn() const {
    return qobject_cast<EquipmentColumn*>(frame->slotWidget(PageFrame::Slot::equipmentColumn));
  }
  OptionsPanelCard* optionsCard() const {
    return qobject_cast<OptionsPanelCard*>(frame->slotWidget(PageFrame::Slot::optionsPanel));
  }

  // What sticks out of a column or is cut short inside it: shown widgets whose
  // right edge passes the column's, and one-line labels narrower than their text.
  static std::string overflowIn(QWidget* column) {
    QStringList out;
    const int right = column->width();
    // Content that scrolls sideways inside the column may be wider than it.
    auto scrolledInside = [column](QWidget* w) {
      for (QWidget* p = w->parentWidget(); p && p != column; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p)) return true;
      return false;
    };
    for (QWidget* w : column->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow() || scrolledInside(w)) continue;
      const QRect r(w->mapTo(column, QPoint(0, 0)), w->size());
      const QString name = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
      if (r.left() < 0 || r.right() >= right)
        out << QString("%1 spans %2..%3 of %4").arg(name).arg(r.left()).arg(r.right()).arg(right);
      // Within its parent too (the fixed-height cards), unless the parent scrolls it.
      QWidget* parent = w->parentWidget();
      if (parent != column && !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
          !parent->rect().contains(w->geometry()))
        out << QString("%1 leaves its parent %2 (%3,%4 %5x%6 in %7x%8)").arg(name, parent->objectName()).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height()).arg(parent->width()).arg(parent->height());
      auto* label = qobject_cast<QLabel*>(w);
      // Sub-stat lines clip on purpose; wrapping labels break their lines.
      if (!label || label->wordWrap() || label->text().isEmpty() ||
          label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        continue;
      const int need = label->fontMetrics().horizontalAdvance(label->text());
      if (need > label->contentsRect().width())
        out << QString("\"%1\" needs %2 of %3").arg(label->text()).arg(need).arg(label->contentsRect().width());
    }
    return out.join("; ").toStdString();
  }
};

TEST_F(PageFitTest, FirstThreeColumnsKeepTheirContentInside) {
  // Full: the weapon and set pictures at their full 200 and 150 and the level
  // rows side by side; scaled: all three give way; any: not checked.
  enum class Size { any, full, scaled };
  struct Case {
    int width;
    const char* locale;
    Size size;
  };
  const Case cases[] = {
      {992, "en", Size::scaled}, {1000, "en", Size::scaled}, {1000, "zh_CN", Size::any},
      {1000, "ja", Size::any},   {1100, "en", Size::any},    {1100, "ja", Size::any},
      {1199, "zh_CN", Size::any}, {1600, "en", Size::any},   {1920, "en", Size::full},
      {1920, "ja", Size::full},  {800, "en", Size::full},    {360, "en", Size::any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.locale);
    setLocale(c.locale);
    resize(c.width, 900);
    for (int column : {0, 1, 2}) EXPECT_EQ(overflowIn(frame->column(column)), "") << "column " << column + 1;
    EquipmentColumn* equipment = equipmentColumn();
    EXPECT_EQ(equipment->setCard(0)->width(), equipment->setCard(0)->height());
    if (c.size == Size::any) continue;
    const bool full = c.size == Size::full;
    EXPECT_EQ(equipment->setCard(0)->width() == 150, full);
    if (full) {
      EXPECT_EQ(equipment->weaponCard()->width(), 200);
    }
    const CaptionRowsLayout* rows = characterColumn()->levelRows();
    EXPECT_EQ(rows->sideBySide(rows->geometry().width()), full);
  }
}

TEST_F(PageFitTest, EveryCharacterNameFitsTheNamePlate) {
  resize(1000, 900);
  for (const char* locale : {"en", "zh_CN", "ja"}) {
    setLocale(locale);
    for (const CharacterInfo& c : characterinfo()) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.key);
      select(c.key);
      EXPECT_EQ(overflowIn(frame->column(0)), "");
    }
  }
}

// ---- Options card ----------------------------------------------------------------------------

TEST_F(PageFitTest, OptionsCardOpensWithTheReactionChipsOfTheCharacter) {
  OptionsPanelCard* card = optionsCard();
  ASSERT_NE(card, nullptr);
  // Last card of column 3, carrying the key the speed dial scrolls to.
  EXPECT_TRUE(frame->column(2)->isAncestorOf(card));
  EXPECT_EQ(app->page().model().optionsPanelKey.widget, card);
  EXPECT_TRUE(card->characterTile()->isExpanded());
  EXPECT_EQ(card->titleLabel()->text(), "Options Panel");
  EXPECT_EQ(card->characterTitle()->text(), "Character");
  ReactionChips* chips = card->reactionChips();
  EXPECT_TRUE(card->characterTile()->isAncestorOf(chips));

  struct Case {
    const char* character;
    bool aggravate, spread;
  };
  const Case cases[] = {
      {"quessa", true, false},    // electro
      {"faylinne", false, true},  // dendro
      {"diy", true, true},
      {"callisra", false, false},  // neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    select(c.character);
    EXPECT_EQ(chips->aggravate()->isVisible(), c.aggravate);
    EXPECT_EQ(chips->spread()->isVisible(), c.spread);
    EXPECT_EQ(chips->isVisible(), c.aggravate || c.spread);
  }
}

TEST_F(PageFitTest, ReactionChipsWriteTheirTogglesAndKeepThemWhileHidden) {
  ReactionChips* chips = optionsCard()->reactionChips();
  select("diy");
  QTest::mouseClick(chips->aggravate(), Qt::LeftButton);
  EXPECT_TRUE(state().aggravateOn);
  EXPECT_FALSE(state().spreadOn);
  QTest::mouseClick(chips->spread(), Qt::LeftButton);
  EXPECT_TRUE(state().spreadOn);
  refresh();
  EXPECT_TRUE(chips->aggravate()->isSelected());
  EXPECT_TRUE(chips->spread()->isSelected());

  // Another element hides them; the toggles stay as they were.
  select("callisra");
  EXPECT_TRUE(state().aggravateOn && state().spreadOn);
  select("faylinne");
  EXPECT_TRUE(chips->spread()->isSelected());
  QTest::mouseClick(chips->spread(), Qt::LeftButton);
  EXPECT_FALSE(state().spreadOn);
  EXPECT_TRUE(state().aggravateOn);
  refresh();
  EXPECT_FALSE(chips->spread()->isSelected());
}

TEST_F(PageFitTest, OptionsCardFollowsTheLanguage) {
  setLocale("ja");
  EXPECT_EQ(optionsCard()->titleLabel()->text(), T("Options Panel"));
  EXPECT_EQ(optionsCard()->characterTitle()->text(), QString::fromUtf8("キャラクター"));
  select("quessa");
  EXPECT_EQ(optionsCard()->reactionChips()->aggravate()->text(), T("Aggravate On"));
  EXPECT_NE(T("Aggravate On"), "Aggravate On");
}

}  // namespace
