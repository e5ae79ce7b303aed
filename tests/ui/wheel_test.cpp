// The wheel scrolls the page: a slider, drop-down or number box under the
// pointer changes only once it has focus.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "app/application.h"
#include "app/core/buildcode.h"
#include "app/homepage.h"
#include "app/mainwindow.h"
#include "app/wheelguard.h"
#include "page/bars.h"

namespace {

using namespace qm;

// Runs a real application window, sends synthetic wheel events to its controls and checks who
// reacts: the control itself or the scroll area around it. SetUp builds a fresh Application for
// each test and TearDown destroys it, with the settings cleared on both sides so that no test
// inherits another's. The tests collect widgets with controls(), turn the wheel with wheel(), then
// compare the exported build, a scroll position or a slider's value with what it was before.
class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    setBarAnimationsEnabled(false);
    AppOptions o;
    o.systemLocale = "en_US";
    o.assetDir = QM_SOURCE_DIR "/assets";
    o.timings = {600000, 600000};
    app = std::make_unique<Application>(o);
    app->start(false);
    app->window().resize(1000, 700);  // one scrolling page
    app->window().show();
    settle();
  }
  void TearDown() override {
    // The application goes before the settings are cleared, so that nothing it may write while
    // closing reaches the next test.
    app.reset();
    setBarAnimationsEnabled(true);
    QSettings().clear();
  }
  void settle() {
    app->page().requestRefresh();
    // Handling one event can post others, such as a new layout after a refresh, so one pass may
    // not be enough.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  // One notch of the wheel over the middle of `w`, downwards.
  static void wheel(QWidget* w, int notches = -1) {
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    // Qt counts 120 units of angle to a notch and a negative angle scrolls down: -3 notches give
    // -360.
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
  }
  // The controls a wheel could change, shown on the page.
  std::vector<QWidget*> controls() const {
    std::vector<QWidget*> out;
    for (QWidget* w : app->window().findChildren<QWidget*>()) {
      if (!w->isVisibleTo(&app->window())) continue;
      if (WheelGuard::valueControl(w) == w) out.push_back(w);
    }
    return out;
  }
  std::string build() { return exportdata(app->state()); }
  std::unique_ptr<Application> app;
};

TEST_F(WheelTest, UnfocusedControlsLeaveTheBuildAloneAndTheWheelScrolls) {
  const auto all = controls();
  int sliders = 0, combos = 0;
  for (QWidget* c : all) {
    sliders += qobject_cast<QAbstractSlider*>(c) != nullptr;
    combos += qobject_cast<QComboBox*>(c) != nullptr;
  }
  // Without these floors the loop below would pass with nothing checked if controls() came back
  // empty.
  ASSERT_GT(sliders, 10);
  ASSERT_GT(combos, 3);
  const std::string before = build();
  for (QWidget* c : all) {
    // Both directions are tried, since a control already at one end of its range could not show a
    // change towards that end.
    for (int notches : {-1, 1, -3}) wheel(c, notches);
    settle();
    ASSERT_TRUE(build() == before) << "a wheel over an unfocused " << c->metaObject()->className()
                                  << " changed the build";
  }
}

TEST_F(WheelTest, AWheelOverAControlScrollsTheAreaAroundIt) {
  // Find a control inside an area that can scroll down and is at the top.
  for (QWidget* c : controls()) {
    QAbstractScrollArea* area = nullptr;
    // Climbs to the nearest scroll area with room to scroll; one whose maximum is 0 could not move
    // and is passed over.
    for (QWidget* p = c->parentWidget(); p && !area; p = p->parentWidget()) {
      auto* a = qobject_cast<QAbstractScrollArea*>(p);
      if (a && a->verticalScrollBar()->maximum() > 0) area = a;
    }
    if (!area) continue;
    area->verticalScrollBar()->setValue(0);
    wheel(c, -1);
    EXPECT_GT(area->verticalScrollBar()->value(), 0) << c->metaObject()->className();
    return;
  }
  FAIL() << "no control inside a scrolling area";
}

TEST_F(WheelTest, AFocusedControlTakesTheWheel) {
  QAbstractSlider* slider = nullptr;
  QComboBox* combo = nullptr;
  for (QWidget* c : controls()) {
    if (!slider) slider = qobject_cast<QAbstractSlider*>(c);
    if (!combo) combo = qobject_cast<QComboBox*>(c);
  }
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(combo, nullptr);
  // Qt::WheelFocus is StrongFocus plus the wheel bit, so the masked policy equals StrongFocus only
  // when Tab and click focus are on and the wheel bit is off.
  EXPECT_EQ(combo->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus) << "a wheel turn must not focus it";

  app->window().activateWindow();
  slider->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(slider->hasFocus());
  // From the middle of its range the slider has room to move: with a range of 0 to 100 it starts
  // at 50.
  slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) / 2);
  const int was = slider->value();
  wheel(slider, 1);
  EXPECT_NE(slider->value(), was);
}

}  // namespace
