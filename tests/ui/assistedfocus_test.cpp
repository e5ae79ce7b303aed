// A control that assistive technology gives the focus to (the bridge calls
// its accessible focus action) is brought into view as Tab brings it, on the
// page and in a dialog; a click that focuses a control, and the app handing
// the focus back to the page, leave the page where it is.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/drawer.h"
#include "tests/ui/dialog_fixture.h"
#include "widgets/chip.h"
#include "widgets/expansiontile.h"
#include "widgets/taparea.h"

namespace {

using qmtest::classOf;
using qmtest::globalRect;
using qmtest::within;

template <typename W>
bool isA(QWidget* w) {
  return qobject_cast<W*>(w) != nullptr;
}

// The focus given as the bridge gives it when a screen reader asks.
void focusAsAssistiveTechnology(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  ASSERT_NE(a, nullptr);
  QAccessibleActionInterface* actions = a->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
  actions->doAction(QAccessibleActionInterface::setFocusAction());
  qmtest::settleLayouts();
}

// At 1000 x 700 the page scrolls as one; at 1280 x 800 its columns also
// scroll on their own inside it.
class AssistedFocusTest : public qmtest::DialogTest {
 protected:
  explicit AssistedFocusTest(QSize window = {1000, 700}) : DialogTest(window) {}

  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    for (auto* tile : frame->findChildren<qm::ExpansionTile*>()) tile->setExpanded(true);
    qmtest::settleLayouts();
  }

  QWidget* focused() { return QApplication::focusWidget(); }
  QWidget* drawerButton() { return frame->findChild<QWidget*>("drawerButton"); }
  QScrollBar* pageBar() { return frame->body()->verticalScrollBar(); }

  // The stops Tab meets from `from` until it is back there or leaves `inside`.
  std::vector<QWidget*> round(QWidget* from, const QWidget* inside) {
    std::vector<QWidget*> stops{from};
    from->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 800; ++i) {
      press(Qt::Key_Tab);
      QWidget* w = focused();
      if (!w || w == from || !within(w, inside) || std::find(stops.begin(), stops.end(), w) != stops.end()) break;
      stops.push_back(w);
    }
    return stops;
  }
  // Every pane of the window back at its start.
  void scrollHome() {
    for (QAbstractScrollArea* a : window()->findChildren<QAbstractScrollArea*>()) {
      a->verticalScrollBar()->setValue(0);
      a->horizontalScrollBar()->setValue(0);
    }
    qmtest::settleLayouts();
  }
  // Where each pane of the window is scrolled to.
  std::string scrolled() {
    std::string out;
    for (QAbstractScrollArea* a : window()->findChildren<QAbstractScrollArea*>())
      if (a->isVisible() && (a->verticalScrollBar()->value() || a->horizontalScrollBar()->value()))
        out += std::string(classOf(a)) + " at " + std::to_string(a->horizontalScrollBar()->value()) + "," +
               std::to_string(a->verticalScrollBar()->value()) + "; ";
    return out;
  }
};

class AssistedFocusAtSizeTest : public AssistedFocusTest, public ::testing::WithParamInterface<QSize> {
 protected:
  AssistedFocusAtSizeTest() : AssistedFocusTest(GetParam()) {}
};

// Each kind of stop, the one of it farthest out of view with nothing
// scrolled: focused by assistive technology, it is in view, the panes
// scrolled just as Tab scrolls them to it.
TEST_P(AssistedFocusAtSizeTest, AStopFocusedByAssistiveTechnologyIsShownAsTabShowsIt) {
  const auto chip = [](qm::Chip::Kind kind) {
    return [kind](QWidget* w) {
      auto* c = qobject_cast<qm::Chip*>(w);
      return c && c->kind() == kind;
    };
  };
  struct Kind {
    const char* name;
    const char* place;  // a dialog (see dialogKinds()), the drawer, else the page
    std::function<bool(QWidget*)> is;
  };
  const std::vector<Kind> kinds = {
      {"drop-down", nullptr, isA<QComboBox>},
      {"slider", nullptr, isA<QSlider>},
      {"chip that is a check box", nullptr, chip(qm::Chip::Kind::filter)},
      {"chip that is a radio button", nullptr, chip(qm::Chip::Kind::choice)},
      {"field", nullptr, isA<QLineEdit>},
      {"button", nullptr, isA<QPushButton>},
      {"tap area", nullptr, isA<qm::TapArea>},
      {"pane", nullptr, isA<QAbstractScrollArea>},
      {"weapon picker's entry", "weapon picker", [](QWidget* w) { return w->objectName() == "pickerEntry"; }},
      {"sub-stat editor's check box", "sub-stat editor", isA<QCheckBox>},
      {"sub-stat editor's tool button", "sub-stat editor", isA<QToolButton>},
      {"damage card's field", "damage card", isA<QLineEdit>},
      {"drawer's tile", "drawer", isA<QPushButton>},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const std::string place = k.place ? k.place : "";
    QPointer<QWidget> inside = frame;
    if (place == "drawer") {
      page().drawerHost().openDrawer();
      qmtest::settleLayouts();
      inside = page().drawerHost().drawer();
    } else if (!place.empty()) {
      const auto kind = std::find_if(qmtest::dialogKinds().begin(), qmtest::dialogKinds().end(),
                                     [&](const qmtest::DialogKind& dk) { return dk.name == place; });
      ASSERT_NE(kind, qmtest::dialogKinds().end());
      inside = qmtest::openShown(*kind, *this, page(), *frame);
    }
    ASSERT_FALSE(inside.isNull());
    QWidget* from = inside == frame ? drawerButton() : focused();
    ASSERT_TRUE(within(from, inside));
    const std::vector<QWidget*> stops = round(from, inside);
    scrollHome();
    std::size_t at = 0;
    for (std::size_t i = 1; i < stops.size(); ++i)
      if (k.is(stops[i]) && !outOfView(stops[i]).empty() &&
          (at == 0 || globalRect(stops[i]).top() > globalRect(stops[at]).top()))
        at = i;
    ASSERT_GT(at, 0u) << "none out of view among " << stops.size() << " stops";
    QWidget* w = stops[at];
    SCOPED_TRACE(std::string(classOf(w)) + " \"" +
                 QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).toStdString() + "\"");

    stops[at - 1]->setFocus(Qt::TabFocusReason);
    scrollHome();
    press(Qt::Key_Tab);
    qmtest::settleLayouts();
    ASSERT_EQ(focused(), w);
    const std::string byTab = scrolled();

    from->setFocus(Qt::TabFocusReason);
    scrollHome();
    const std::string before = outOfView(w);
    focusAsAssistiveTechnology(w);
    EXPECT_EQ(focused(), w);
    EXPECT_EQ(outOfView(w), "") << "was " << before;
    EXPECT_EQ(scrolled(), byTab);
    if (place == "drawer") page().drawerHost().closeDrawer();
    closeLeftOvers();
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, AssistedFocusAtSizeTest, ::testing::Values(QSize(1000, 700), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& s) {
                           return std::to_string(s.param.width()) + "x" + std::to_string(s.param.height());
                         });

// A stop in view under the closed speed dial, which floats over the page's
// lower right corner, is scrolled clear of it as Tab scrolls it.
TEST_F(AssistedFocusTest, AStopUnderTheSpeedDialIsScrolledClearOfIt) {
  const std::vector<QWidget*> stops = round(drawerButton(), frame);
  const QRect plus = globalRect(frame->speedDial()->button());
  int tried = 0;
  for (QWidget* w : stops) {
    if (!within(w, frame->body())) continue;
    drawerButton()->setFocus(Qt::TabFocusReason);
    // Its foot across the dial's middle.
    pageBar()->setValue(pageBar()->value() + globalRect(w).bottom() - plus.center().y());
    qmtest::settleLayouts();
    if (!globalRect(w).intersects(plus) || !globalRect(frame->body()->viewport()).contains(globalRect(w))) continue;
    SCOPED_TRACE(classOf(w));
    focusAsAssistiveTechnology(w);
    ASSERT_EQ(focused(), w);
    EXPECT_FALSE(globalRect(w).intersects(plus));
    EXPECT_EQ(outOfView(w), "");
    if (++tried == 8) break;
  }
  EXPECT_GT(tried, 0) << "no stop could stand under the dial";
}

// A click on a control half in view gives it the focus and leaves the page
// where it is.
TEST_F(AssistedFocusTest, AClickOnAControlHalfInViewLeavesThePageWhereItIs) {
  QLineEdit* field = nullptr;
  for (QLineEdit* f : frame->findChildren<QLineEdit*>())
    if (f->isVisible() && within(f, frame->body()) && (!field || globalRect(f).top() > globalRect(field).top()))
      field = f;
  ASSERT_NE(field, nullptr);
  const QRect view = globalRect(frame->body()->viewport());
  drawerButton()->setFocus(Qt::TabFocusReason);
  // Its lower half under the page's foot.
  pageBar()->setValue(pageBar()->value() + globalRect(field).center().y() - view.bottom());
  qmtest::settleLayouts();
  ASSERT_FALSE(outOfView(field).empty());
  const std::string before = scrolled();
  const QRect r = globalRect(field);
  clickAt(QPoint(r.center().x(), (r.top() + view.bottom()) / 2));
  qmtest::settleLayouts();
  EXPECT_EQ(focused(), field);
  EXPECT_EQ(scrolled(), before);
}

}  // namespace
