// The page at the widths and in the languages it is used in: the character,
// equipment and stat columns keep their content inside the column, and the
// "Options Panel" card opens with the reaction chips.
#include <gtest/gtest.h>

#include <map>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include "appcore/translations.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/tables.h"
#include "dialogs/pickerdialog.h"
#include "mainpage/charactercolumn.h"
#include "mainpage/enemypanel.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/frame.h"
#include "mainpage/optionspanel.h"
#include "mainpage/optionsview.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/paintedtext.h"
#include "calc/engine.h"
#include "widgets/captionrowslayout.h"
#include "widgets/chip.h"
#include "widgets/speeddial.h"
#include "widgets/texts.h"
#include "widgets/stopslider.h"
#include "widgets/damagelinewidget.h"
#include "widgets/expansiontile.h"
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
        out << QString("%1 leaves its parent %2 (%3,%4 %5x%6 in %7x%8)")
                   .arg(name, parent->objectName())
                   .arg(w->x())
                   .arg(w->y())
                   .arg(w->width())
                   .arg(w->height())
                   .arg(parent->width())
                   .arg(parent->height());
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
      {992, "en", Size::scaled}, {1000, "en", Size::scaled}, {1000, "zh_CN", Size::any}, {1000, "ja", Size::any},
      {1100, "en", Size::any},   {1100, "ja", Size::any},    {1199, "zh_CN", Size::any}, {1600, "en", Size::any},
      {1920, "en", Size::full},  {1920, "ja", Size::full},   {800, "en", Size::full},    {360, "en", Size::any},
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

// A damage line's values row after its texts changed: each label as wide as
// a new label with its text and font asks, and each label-and-number unit as
// wide as its two labels and the gap, so a number follows its label closely
// (no label or unit may keep the size of an earlier text or font).
TEST_F(PageFitTest, DamageLineUnitsTakeTheRoomOfTheirCurrentTexts) {
  resize(1280, 800);
  auto faults = [this] {
    QStringList out;
    for (auto* line : frame->findChildren<DamageLineWidget*>()) {
      if (!line->isVisible()) continue;
      std::map<QWidget*, int> units;  // the width each unit's labels ask for
      for (auto* label : line->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap()) continue;
        QLabel ruler(label->text());
        ruler.setFont(label->font());
        const int need = ruler.sizeHint().width();
        const QString what = QString("\"%1\" in \"%2\"").arg(label->text(), line->titleText().left(30));
        if (label->width() != need) out << QString("%1 is %2 wide for %3").arg(what).arg(label->width()).arg(need);
        units[label->parentWidget()] += need;
      }
      for (const auto& [unit, labels] : units) {
        const int need = labels + unit->layout()->spacing();
        if (unit->width() != need)
          out << QString("unit of \"%1\" is %2 wide for %3")
                     .arg(line->titleText().left(30))
                     .arg(unit->width())
                     .arg(need);
      }
    }
    return out.join("\n").toStdString();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"start", [] {}},
      {"to Japanese", [&] { setLocale("ja"); }},
      {"to Chinese", [&] { setLocale("zh_CN"); }},
      {"back to English", [&] { setLocale("en"); }},
      {"numbers change",
       [&] {
         state().level = 20;
         refresh();
       }},
      {"another character", [&] { select("talvessa"); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(faults(), "");
  }
}

// ---- Scroll positions --------------------------------------------------------------------------

// Whatever the page shows after a change, it shows it where the player was:
// no tap, choice, keystroke or scale change moves a column or the page.
TEST_F(PageFitTest, ARefreshKeepsEveryScrollPosition) {
  resize(1280, 800);  // columns scroll on their own inside a page that scrolls too
  select("faylinne");
  OptionsPanelCard* card = optionsCard();
  const OptionsPanelCard::TableTile* manual = card->tile("Manual Adjusts");
  ASSERT_NE(manual, nullptr);
  manual->tile->setExpanded(true);
  refresh();

  std::vector<QScrollBar*> bars{frame->body()->verticalScrollBar()};
  for (int c = 1; c <= 3; ++c) bars.push_back(qobject_cast<QScrollArea*>(frame->column(c))->verticalScrollBar());
  auto firstShown = [](auto* view, auto pick) -> QWidget* {
    for (const OptionSectionView::Slot& s : view->controls())
      if (QWidget* w = pick(s); w && w->isVisible()) return w;
    return nullptr;
  };
  // A tapped control may have the column that holds it scrolled to keep its
  // place on the screen (rows above it may come or go); every other bar stays.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<QWidget*()> tapped = nullptr;
  };
  auto characterChip = [&] { return firstShown(card->talents(), [](auto& s) { return s.chip; }); };
  auto manualChip = [&] { return firstShown(manual->sections.front(), [](auto& s) { return s.chip; }); };
  const Case cases[] = {
      {"a chip of the Character tile", [&] { QTest::mouseClick(characterChip(), Qt::LeftButton); }, characterChip},
      {"a chip of the Manual Adjusts tile", [&] { QTest::mouseClick(manualChip(), Qt::LeftButton); }, manualChip},
      {"a main stat chosen",
       [&] {
         QComboBox* box = equipmentColumn()->pieceRow(3).mainStat;
         box->setFocus(Qt::MouseFocusReason);  // as a tap gives it
         const int em = box->findText("Elemental Mastery");
         ASSERT_GE(em, 0);
         box->setCurrentIndex(em);
         emit box->activated(em);
       }},
      {"a keystroke in a field",
       [&] {
         QWidget* field = nullptr;
         for (OptionSectionView* v : manual->sections)
           if (!field) field = firstShown(v, [](auto& s) { return static_cast<QWidget*>(s.field); });
         ASSERT_NE(field, nullptr);
         field->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(field, Qt::Key_5);
       }},
      {"the damage scale", [&] { frame->dmgScaleSlider()->slider()->setValue(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> before;
    for (QScrollBar* b : bars) {
      b->setValue(std::min(b->maximum(), 150));
      before.push_back(b->value());
    }
    ASSERT_GT(before[3], 0) << "the damage column has something to scroll";
    QWidget* tapped = c.tapped ? c.tapped() : nullptr;
    if (tapped && tapped->visibleRegion().isEmpty()) tapped = nullptr;  // out of view: nothing to keep
    const int tappedAt = tapped ? tapped->mapTo(frame, QPoint(0, 0)).y() : 0;
    const int refreshes = page().refresher().refreshCount();
    c.act();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page().refresher().refreshCount() > refreshes; }, 10000));
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    for (std::size_t i = 0; i < bars.size(); ++i) {
      if (tapped && i > 0 && frame->column(static_cast<int>(i))->isAncestorOf(tapped)) continue;
      EXPECT_EQ(bars[i]->value(), before[i]) << (i == 0 ? "page" : "column") << " " << i + 1;
    }
    if (tapped) {
      EXPECT_EQ(tapped->mapTo(frame, QPoint(0, 0)).y(), tappedAt) << "the tapped control";
    }
  }
}

// A tap whose refresh adds or removes rows above the tapped control in its
// column (a team buff adds a legend row to the stat panels above the Options
// card) leaves the control where it was on the screen: the next tap on the
// same spot lands on it again.
TEST_F(PageFitTest, ATappedControlKeepsItsPlaceWhenRowsAboveItComeAndGo) {
  struct Case {
    int width, height;
    const char* character;
    const char* chip;
  };
  const Case cases[] = {
      {1280, 800, "faylinne", "Holgar (Burst)"},  // the column scrolls on its own
      {1920, 1080, "quessa", "Holgar (Burst)"},
      {1000, 700, "faylinne", "Holgar (Burst)"},  // the page scrolls the columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.character << " " << c.chip);
    resize(c.width, c.height);
    select(c.character);
    resetBuffs(state());
    refresh();
    const OptionsPanelCard::TableTile* buffs = optionsCard()->tile("Usual Buffs");
    ASSERT_NE(buffs, nullptr);
    buffs->tile->setExpanded(true);
    refresh();
    Chip* chip = nullptr;
    for (OptionSectionView* v : buffs->sections)
      if (const OptionSectionView::Slot* slot = v->find(c.chip); slot && !chip) chip = slot->chip;
    ASSERT_NE(chip, nullptr);
    // The chip in the middle of what the player sees.
    auto* column = qobject_cast<QScrollArea*>(frame->column(2));
    QScrollArea* scroller = columnsScrollOnTheirOwn(c.width) ? column : frame->body();
    scroller->ensureWidgetVisible(chip, 0, scroller->viewport()->height() / 2);
    qmtest::settleLayouts();
    const int y0 = chip->mapTo(frame, QPoint(0, 0)).y();
    ASSERT_GT(y0, 56);
    ASSERT_LT(y0 + chip->height(), frame->height());
    for (const char* step : {"on", "off"}) {
      SCOPED_TRACE(step);
      const int refreshes = page().refresher().refreshCount();
      QTest::mouseClick(chip, Qt::LeftButton);
      ASSERT_TRUE(QTest::qWaitFor([&] { return page().refresher().refreshCount() > refreshes; }, 10000));
      qmtest::settleLayouts();
      EXPECT_EQ(chip->mapTo(frame, QPoint(0, 0)).y(), y0);
    }
  }
}

// ---- Every size, language and character -------------------------------------------------------

struct WindowCase {
  int width, height;
  const char* locale;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " " << c.locale; }

std::string windowCaseName(const testing::TestParamInfo<WindowCase>& info) {
  std::string locale = info.param.locale;
  locale.erase(std::remove(locale.begin(), locale.end(), '_'), locale.end());
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + locale;
}

class PageAtEverySizeTest : public PageFitTest, public testing::WithParamInterface<WindowCase> {
 protected:
  // Every tile of every card open, as a player reading everything would have it.
  void openEveryTile() {
    for (auto* tile : frame->findChildren<ExpansionTile*>()) tile->setExpanded(true);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }

  // The width a column shows: a scrolling column's viewport.
  static int visibleWidth(QWidget* column) {
    if (auto* area = qobject_cast<QScrollArea*>(column)) return area->viewport()->width();
    return column->width();
  }

  // What breaks the page's promises in one column: content wider than the
  // grid gave the column, text outside the width the column shows or cut
  // short in its label, text below the page's smallest size, and a tile's
  // arrow drawn over a damage line.
  static QStringList faultsIn(QWidget* column, int gridWidth) {
    QStringList out;
    if (column->width() != gridWidth)
      out << QString("column is %1 wide, the grid gives %2").arg(column->width()).arg(gridWidth);
    const int shown = visibleWidth(column);
    if (auto* area = qobject_cast<QScrollArea*>(column); area && area->widget()->width() > shown)
      out << QString("content is %1 wide in %2").arg(area->widget()->width()).arg(shown);
    QWidget* origin = column;
    if (auto* area = qobject_cast<QScrollArea*>(column)) origin = area->viewport();
    auto nameOf = [](QWidget* w) {
      return w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    };
    for (QWidget* w : column->findChildren<QWidget*>()) {
      if (!w->isVisible() || w->isWindow()) continue;
      auto* label = qobject_cast<QLabel*>(w);
      auto* button = qobject_cast<QAbstractButton*>(w);
      auto* combo = qobject_cast<QComboBox*>(w);
      const QString text = label ? label->text() : button ? button->text() : combo ? combo->currentText() : QString();
      if (text.isEmpty()) continue;
      const QString what = QString("%1 \"%2\"").arg(nameOf(w), text.left(40));
      const QRect r(w->mapTo(origin, QPoint(0, 0)), w->size());
      if (r.left() < 0 || r.right() >= shown)
        out << QString("%1 spans %2..%3 of %4").arg(what).arg(r.left()).arg(r.right()).arg(shown);
      if (const int px = QFontInfo(w->font()).pixelSize(); px < kMinTextPx)
        out << QString("%1 at %2 px").arg(what).arg(px);
      if (combo) {
        for (int i = 0; i < combo->count(); ++i) {
          const QVariant f = combo->itemData(i, Qt::FontRole);
          const QFont font = f.isValid() ? f.value<QFont>() : combo->view()->font();
          if (QFontInfo(font).pixelSize() < kMinTextPx)
            out << QString("%1 item \"%2\" at %3 px").arg(what, combo->itemText(i)).arg(QFontInfo(font).pixelSize());
        }
      }
      // One-line labels show their whole text (sub-stat lines clip on purpose).
      if (label && !label->wordWrap() && label->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
          label->textFormat() != Qt::RichText) {
        const int need = label->fontMetrics().horizontalAdvance(text);
        if (need > label->contentsRect().width())
          out << QString("%1 needs %2 of %3").arg(what).arg(need).arg(label->contentsRect().width());
      }
    }
    // No tile's arrow over a line of its header.
    for (auto* tile : column->findChildren<ExpansionTile*>()) {
      if (!tile->isVisible()) continue;
      const QRect arrow(tile->arrow()->mapTo(origin, QPoint(0, 0)), tile->arrow()->size());
      for (auto* line : tile->findChildren<DamageLineWidget*>())
        for (auto* l : line->findChildren<QLabel*>())
          if (l->isVisible() && QRect(l->mapTo(origin, QPoint(0, 0)), l->size()).intersects(arrow))
            out << QString("the arrow covers \"%1\"").arg(l->text());
    }
    return out;
  }

  // The faults of columns 1 to 4 and the text sizes of the whole frame.
  std::string pageFaults() {
    QStringList out;
    const int gridWidth = frame->grid()->width();
    const int span = columnSpan(1, tierOf(frame->width()));
    for (int c = 0; c < 4; ++c) {
      const int x0 = gridWidth * (span == 12 ? 0 : c * span) / 12;
      const int x1 = gridWidth * ((span == 12 ? 0 : c * span) + span) / 12;
      for (const QString& f : faultsIn(frame->column(c), x1 - x0)) out << QString("column %1: %2").arg(c + 1).arg(f);
    }
    // What each widget really draws: a paint event's own font, a fitted size or
    // a painter's scale count, not the widget's font alone.
    for (const QString& f : qmtest::textsBelow(frame, kMinTextHeight)) out << f;
    // Scrolled to their ends, the columns show no text under the closed speed
    // dial, with the page at its end and, for columns that scroll on their
    // own, with the page at its top too: the player scrolls the column under
    // the pointer, not the page.
    std::vector<QScrollBar*> bars{frame->body()->verticalScrollBar()};
    for (int c = 1; c <= 3; ++c) bars.push_back(qobject_cast<QScrollArea*>(frame->column(c))->verticalScrollBar());
    std::vector<bool> pageAtTop{false};
    if (columnsScrollOnTheirOwn(frame->width())) pageAtTop.push_back(true);
    QAbstractButton* dial = frame->speedDial()->button();
    const QRect dialRect(dial->mapTo(frame, QPoint(0, 0)), dial->size());
    for (bool top : pageAtTop) {
      // Twice: a column's end may still move while the page settles.
      for (int pass = 0; pass < 2; ++pass) {
        for (QScrollBar* b : bars) b->setValue(b == bars[0] && top ? 0 : b->maximum());
        QApplication::processEvents();
      }
      for (QWidget* w : frame->grid()->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (text.isEmpty() || !w->isVisible()) continue;
        const QRect r(w->mapTo(frame, QPoint(0, 0)), w->size());
        // With the page at its top, a column at its end keeps its texts above
        // the dial's top edge across its whole width: a longer value on the
        // last line would reach under the dial.
        bool inColumn = false;
        for (int c = 1; c <= 3; ++c) inColumn = inColumn || frame->column(c)->isAncestorOf(w);
        if (top && inColumn && r.bottom() >= dialRect.top())
          out << QString("\"%1\" ends at %2, at the dial's height (%3) with the page at its top")
                     .arg(text.left(40))
                     .arg(r.bottom())
                     .arg(dialRect.top());
        if (w->visibleRegion().isEmpty()) continue;
        if (r.intersects(dialRect))
          out << QString("the speed dial covers \"%1\"%2").arg(text.left(40), top ? " with the page at its top" : "");
      }
    }
    for (QScrollBar* b : bars) b->setValue(0);
    return out.join("\n").toStdString();
  }
};

TEST_P(PageAtEverySizeTest, EveryColumnKeepsItsWidthAndEveryValueInView) {
  const WindowCase& c = GetParam();
  setLocale(c.locale);
  resize(c.width, c.height);
  for (const CharacterInfo& ch : characterinfo()) {
    SCOPED_TRACE(ch.key);
    select(ch.key);
    openEveryTile();
    EXPECT_EQ(pageFaults(), "");
  }
  // The widest set bonuses: a four-piece set on both slots.
  select("tervane");
  for (const char* set : {"pyrelle", "lumarra", "oshavelle", "ilvendry"}) {
    SCOPED_TRACE(set);
    artifactstatcontrol(state(), "A", set);
    artifactstatcontrol(state(), "B", set);
    refresh();
    openEveryTile();
    EXPECT_EQ(pageFaults(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PageAtEverySizeTest,
                         testing::ValuesIn(std::vector<WindowCase>{{1000, 700, "en"},
                                                                   {1000, 700, "zh_CN"},
                                                                   {1000, 700, "ja"},
                                                                   {1280, 800, "en"},
                                                                   {1280, 800, "zh_CN"},
                                                                   {1280, 800, "ja"},
                                                                   {1600, 900, "en"},
                                                                   {1600, 900, "zh_CN"},
                                                                   {1600, 900, "ja"},
                                                                   {1920, 1080, "en"},
                                                                   {1920, 1080, "zh_CN"},
                                                                   {1920, 1080, "ja"}}),
                         windowCaseName);

}  // namespace
