// The page's Tab order from "Open the menu": every stop named, no scrolling
// pane that only holds other stops, the parts of the page in reading order,
// each stop scrolled into view with a ring, and Shift+Tab the same way back.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QAccessible>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "mainpage/equipmentcolumn.h"
#include "tests/ui/dialog_fixture.h"
#include "widgets/hscroll.h"
#include "widgets/picturecard.h"
#include "widgets/speeddial.h"
#include "widgets/taparea.h"

namespace {

using qmtest::classOf;
using qmtest::globalRect;
using qmtest::within;

QString told(QWidget* w, QAccessible::Text t) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(t) : QString();
}

QString nameOf(QWidget* w) { return told(w, QAccessible::Name); }

bool isTabStop(const QWidget* w) {
  return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

// Whether the focus shows: enough pixels change plainly for a line along at
// least half the stop's outline. A tint too faint to see is no ring.
bool showsRing(const QImage& focused, const QImage& unfocused) {
  if (focused.size() != unfocused.size()) return true;
  const QImage a = focused.convertToFormat(QImage::Format_RGB32);
  const QImage b = unfocused.convertToFormat(QImage::Format_RGB32);
  int changed = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int d =
          std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      if (d >= 80) ++changed;
    }
  return changed >= a.width() + a.height();
}

// The part of the page a stop is in, in reading order.
enum class Part { appBar, character, equipment, options, panels, pageButtons, elsewhere };

const char* partName(Part p) {
  static const char* const kNames[] = {"app bar", "character column", "equipment", "options",
                                       "panels",  "page's buttons",   "elsewhere"};
  return kNames[static_cast<int>(p)];
}

// A window size, both bar scales and the language. At scale 10 (as the app
// starts) some bars are longer than their panes; at 1 none of the damage
// panels' is, and above 1200 wide their column, scrolling on its own, is a
// stop itself.
struct Setting {
  QSize window;
  int scale;
  const char* language;
};

std::string settingName(const ::testing::TestParamInfo<Setting>& s) {
  return std::to_string(s.param.window.width()) + "x" + std::to_string(s.param.window.height()) + "_scale" +
         std::to_string(s.param.scale) + "_" + s.param.language;
}

void PrintTo(const Setting& s, std::ostream* os) { *os << settingName(::testing::TestParamInfo<Setting>(s, 0)); }

class PageTabOrderTest : public qmtest::DialogTest, public ::testing::WithParamInterface<Setting> {
 protected:
  PageTabOrderTest() : DialogTest(GetParam().window) {}

  QWidget* focused() { return QApplication::focusWidget(); }
  QWidget* drawerButton() { return frame->findChild<QWidget*>("drawerButton"); }

  Part partOf(const QWidget* w) {
    using Slot = qm::PageFrame::Slot;
    if (within(w, frame->findChild<QWidget*>("appBar"))) return Part::appBar;
    if (within(w, frame->slotWidget(Slot::characterColumn))) return Part::character;
    if (within(w, frame->slotWidget(Slot::equipmentColumn))) return Part::equipment;
    for (const Slot s : {Slot::enemyResistancePanel, Slot::enemyDefencePanel, Slot::optionsPanel})
      if (within(w, frame->slotWidget(s))) return Part::options;
    if (within(w, frame->column(2)) || within(w, frame->column(3))) return Part::panels;
    if (within(w, frame->column(4)) || within(w, frame->speedDial())) return Part::pageButtons;
    return Part::elsewhere;
  }

  // Where the stop is shown whole inside every scrolling pane around it and
  // inside the window; one taller than a pane's view, from its top down
  // across the view.
  std::string outOfView(QWidget* w) {
    const QRect r = globalRect(w);
    const auto seen = [&](const QRect& view) {
      return view.contains(r) || (r.height() > view.height() && view.contains(r.topLeft()) &&
                                  view.contains(r.topRight()) && r.bottom() >= view.bottom());
    };
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* area = qobject_cast<QAbstractScrollArea*>(p); area && !seen(globalRect(area->viewport())))
        return std::string("outside a ") + classOf(area) + " by " +
               std::to_string(r.top() - globalRect(area->viewport()).top()) + " px from its top";
    // The panes around it keep the rest of it in the window.
    if (const QRect win = globalRect(window()); !win.contains(r.topLeft()) || !win.contains(r.topRight()))
      return "outside the window";
    // Clear of the closed speed dial, but for a pane that reaches down past it.
    const QRect plus = globalRect(frame->speedDial()->button());
    if (!within(w, frame->speedDial()) && plus.intersects(r) &&
        r.bottom() <= globalRect(frame->body()->viewport()).bottom())
      return "under the speed dial";
    return {};
  }

  std::string describe(QWidget* w) {
    return std::string(classOf(w)) + " \"" + nameOf(w).toStdString() + "\" in " + partName(partOf(w));
  }

  // Presses `key` until the focus is back on the menu button; each stop met,
  // checked as the key brought the focus there.
  std::vector<QWidget*> walk(Qt::Key key) {
    std::vector<QWidget*> stops;
    drawerButton()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 400; ++i) {
      press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      qmtest::settleLayouts();
      QWidget* w = focused();
      if (!w || w == drawerButton()) break;
      stops.push_back(w);
      std::string faults;
      if (nameOf(w).trimmed().isEmpty()) faults += " no name;";
      // A tooltip that only repeats the name or the value is no description.
      if (const QString d = told(w, QAccessible::Description);
          !d.isEmpty() && (d == told(w, QAccessible::Value) || nameOf(w).endsWith(d)))
        faults += " its description repeats it: " + d.toStdString() + ";";
      if (const std::string away = outOfView(w); !away.empty()) faults += " not in view: " + away + ";";
      if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        const QList<QWidget*> inside = area->findChildren<QWidget*>();
        if (const auto n = std::count_if(inside.begin(), inside.end(), isTabStop))
          faults += " a pane around " + std::to_string(n) + " stops;";
        if (area->horizontalScrollBar()->maximum() == 0 && area->verticalScrollBar()->maximum() == 0)
          faults += " a pane with nothing to scroll;";
      }
      EXPECT_EQ(faults, "") << stops.size() << ": " << describe(w);
      rings_.push_back(w->grab().toImage());
    }
    EXPECT_EQ(focused(), drawerButton()) << "the round did not come back to the menu button";
    return stops;
  }

  std::vector<QImage> rings_;
};

TEST_P(PageTabOrderTest, EveryStopIsNamedInViewAndInReadingOrder) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  ASSERT_EQ(window()->size(), GetParam().window);
  setLocale(GetParam().language);
  page().context().model.dmgScale = GetParam().scale;
  page().context().model.statScale = GetParam().scale;
  refresh();
  qmtest::settleLayouts();

  const std::vector<QWidget*> round = walk(Qt::Key_Tab);
  const std::vector<QImage> focusedLooks = std::move(rings_);
  rings_.clear();
  Part last = Part::appBar;
  std::vector<int> perPart(7, 0);
  for (std::size_t i = 0; i < round.size(); ++i) {
    const Part p = partOf(round[i]);
    ++perPart[static_cast<std::size_t>(p)];
    EXPECT_GE(p, last) << i + 1 << ": " << describe(round[i]) << " after " << partName(last);
    EXPECT_NE(p, Part::elsewhere) << i + 1 << ": " << describe(round[i]);
    last = std::max(last, p);
    EXPECT_TRUE(showsRing(focusedLooks[i], round[i]->grab().toImage()))
        << i + 1 << ": no focus ring to see on " << describe(round[i]);
  }
  for (const Part p : {Part::character, Part::equipment, Part::options, Part::panels, Part::pageButtons})
    EXPECT_GT(perPart[static_cast<std::size_t>(p)], 0) << "no stop in " << partName(p);
  const auto at = [&](const QWidget* w) { return std::find(round.begin(), round.end(), w) - round.begin(); };
  EXPECT_LT(at(equipment()->weaponCard()), at(equipment()->pieceRow(5).subStatCard));
  EXPECT_LT(at(frame->statScaleSlider()->slider()), at(frame->speedDial()->button()));
  QWidget* dmgColumn = frame->column(3);
  if (GetParam().scale == 1 && qm::columnsScrollOnTheirOwn(frame->width())) {
    EXPECT_LT(at(dmgColumn), static_cast<qsizetype>(round.size()));
    EXPECT_EQ(nameOf(dmgColumn).toStdString(), T("DMG Panel").toStdString());
  }

  // Each stop is told apart from the others by its name alone.
  std::map<QString, QWidget*> named;
  for (QWidget* w : round)
    if (const auto [it, fresh] = named.emplace(nameOf(w), w); !fresh)
      ADD_FAILURE() << describe(w) << " has the name of " << describe(it->second);

  if (HasFailure())
    for (std::size_t i = 0; i < round.size(); ++i)
      std::cout << "  stop " << i + 1 << ": " << describe(round[i]) << "\n";

  std::vector<QWidget*> back = walk(Qt::Key_Backtab);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, round) << "Shift+Tab goes another way back";
}

INSTANTIATE_TEST_SUITE_P(Settings, PageTabOrderTest,
                         ::testing::Values(Setting{{1000, 700}, 10, "en"}, Setting{{1280, 800}, 10, "ja"},
                                           Setting{{1000, 700}, 1, "ja"}, Setting{{1280, 800}, 1, "zh_CN"}),
                         settingName);

// A stop that stands in view but under the closed speed dial, which floats
// over the page's lower right corner, is scrolled clear of it as Tab lands
// on it.
class PageTabClearOfTheDialTest : public PageTabOrderTest {};

TEST_P(PageTabClearOfTheDialTest, AStopUnderTheSpeedDialIsScrolledClearOfIt) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  qmtest::settleLayouts();
  const std::vector<QWidget*> round = walk(Qt::Key_Tab);
  QScrollBar* page = frame->body()->verticalScrollBar();
  const QRect plus = globalRect(frame->speedDial()->button());
  int tried = 0;
  for (std::size_t i = 1; i < round.size(); ++i) {
    QWidget* w = round[i];
    if (!within(w, frame->body())) continue;
    SCOPED_TRACE(describe(w));
    // The stop before it has the focus, and the page shows this one with
    // its foot across the dial's middle.
    round[i - 1]->setFocus(Qt::TabFocusReason);
    page->setValue(page->value() + globalRect(w).bottom() - plus.center().y());
    qmtest::settleLayouts();
    if (!globalRect(w).intersects(plus) || !globalRect(frame->body()->viewport()).contains(globalRect(w))) continue;
    ++tried;
    press(Qt::Key_Tab);
    qmtest::settleLayouts();
    ASSERT_EQ(focused(), w);
    EXPECT_FALSE(globalRect(w).intersects(plus));
    EXPECT_TRUE(globalRect(frame->body()->viewport()).contains(globalRect(w)));
  }
  EXPECT_GT(tried, 0) << "no stop could stand under the dial";
}

// Stacked, the columns are as wide as the page, and reach under the dial.
INSTANTIATE_TEST_SUITE_P(Settings, PageTabClearOfTheDialTest, ::testing::Values(Setting{{900, 700}, 10, "en"}),
                         settingName);

}  // namespace
