#pragma once
// The started page with the dialogs it opens, and input given to its windows
// through the window system, as a user's: a click goes to the window under
// the pointer (dropped there while a modal dialog blocks it), a key to the
// window's focus.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/drawerhost.h"
#include "dialogs/damagecarddialog.h"
#include "dialogs/importdialog.h"
#include "dialogs/notificationsdialog.h"
#include "dialogs/panelanalysis.h"
#include "dialogs/setpicker.h"
#include "dialogs/sharedialog.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/frame.h"
#include "tests/ui/app_fixture.h"
#include "widgets/dialoglayer.h"
#include "widgets/speeddial.h"

namespace qmtest {

inline QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

inline bool within(const QWidget* w, const QWidget* container) {
  return w && container && (w == container || container->isAncestorOf(w));
}

inline const char* classOf(const QObject* o) { return o ? o->metaObject()->className() : "nothing"; }

template <typename D>
D* findShown(QWidget* w) {
  for (D* d : w->findChildren<D*>())
    if (d->isVisible()) return d;
  return nullptr;
}

inline QDialog* waitForDialog(const std::function<QDialog*()>& find) {
  QDialog* d = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (d = find()) && d->isVisible(); }, qmtest::kHangGuardMs));
  QApplication::processEvents();
  return d;
}

class DialogTest : public StartedPageTest {
 protected:
  explicit DialogTest(QSize window = {1280, 900}) : StartedPageTest(window) {}

  QWidget* window() { return &app->window(); }
  qm::EquipmentColumn* equipment() {
    return qobject_cast<qm::EquipmentColumn*>(frame->slotWidget(qm::PageFrame::Slot::equipmentColumn));
  }
  QDialog* topDialog() { return qm::DialogLayer::topDialogOver(window()); }
  // A control scrolled into view, for a click on it.
  QWidget* revealed(QWidget* w) {
    if (!w) return w;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 10, 10);
    qmtest::settleLayouts();
    return w;
  }

  // The app's window under a global point, topmost first, as the window
  // system stacks them: Qt's own dialogs, then the main window.
  QWidget* windowAt(const QPoint& p) {
    std::vector<QWidget*> stack;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != window() && w->isVisible() && qobject_cast<QDialog*>(w)) stack.push_back(w);
    stack.push_back(window());
    for (QWidget* w : stack)
      if (globalRect(w).contains(p)) return w;
    return nullptr;
  }
  // A left click at a global point, given to the window there.
  void clickAt(const QPoint& p) {
    QWidget* w = windowAt(p);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->windowHandle(), nullptr);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->mapFromGlobal(p));
    QApplication::processEvents();
  }
  // One half of a click at a global point and time, to the window there.
  void buttonAt(const QPoint& p, bool down, int time) {
    QWidget* w = windowAt(p);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->windowHandle(), nullptr);
    qt_handleMouseEvent(w->windowHandle(), w->mapFromGlobal(p), p, down ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                        down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, {}, time);
  }
  // A fast double-click at a global point, each half given to the window
  // under the pointer at that moment: a dialog that the first click opens
  // gets the second. The second click comes from the event loop, so it also
  // reaches a dialog of Qt's own that runs a loop of its own; `then` runs
  // right after it, in that loop.
  void doubleClickAt(const QPoint& p, const std::function<void()>& then = {}) {
    const int t = QTest::lastMouseTimestamp + 1000;
    bool done = false;
    buttonAt(p, true, t);
    QTimer::singleShot(0, window(), [&] {
      buttonAt(p, true, t + 120);
      buttonAt(p, false, t + 160);
      QApplication::processEvents();
      if (then) then();
      done = true;
    });
    buttonAt(p, false, t + 40);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, qmtest::kHangGuardMs));
    // The next test click is no third click of this one.
    QTest::lastMouseTimestamp = t + 2000;
    QApplication::processEvents();
  }
  // A key pressed on the main window, through the window system: it goes to
  // the window's focus, past its shortcuts.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window()->windowHandle(), key, modifiers);
    QApplication::processEvents();
  }
  // A page button in view that the dialog leaves uncovered.
  QAbstractButton* pageButtonBeside(QWidget* dialog) {
    for (QAbstractButton* b : page().frame()->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && b->width() > 8 && b->height() > 8 &&
          !globalRect(b).intersects(globalRect(dialog).adjusted(-4, -4, 4, 4)) &&
          globalRect(window()).contains(globalRect(b)))
        return b;
    return nullptr;
  }
  // A page control that takes the focus by Tab.
  QWidget* pageFocusable() {
    for (QWidget* w : page().frame()->findChildren<QWidget*>())
      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
          globalRect(window()).contains(globalRect(w)))
        return w;
    return nullptr;
  }
  // Where the stop is shown whole inside every scrolling pane around it and
  // inside the window; one taller than a pane's view, from its top down
  // across the view. Empty when it is.
  std::string outOfView(const QWidget* w) {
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
    // On the page, clear of the closed speed dial, but for a pane that
    // reaches down past it.
    const QRect plus = globalRect(frame->speedDial()->button());
    if (within(w, frame) && !within(w, frame->speedDial()) && plus.intersects(r) &&
        r.bottom() <= globalRect(frame->body()->viewport()).bottom())
      return "under the speed dial";
    return {};
  }
  // The dialog's centre is the window's, to the pixel, and it is inside.
  void expectCentred(QWidget* d) {
    const QRect w = globalRect(window());
    const QRect r = globalRect(d);
    EXPECT_LE(std::abs(r.center().x() - w.center().x()), 1) << r.x() << " in " << w.x() << "+" << w.width();
    EXPECT_LE(std::abs(r.center().y() - w.center().y()), 1) << r.y() << " in " << w.y() << "+" << w.height();
    EXPECT_TRUE(w.contains(r));
  }
  void closeLeftOvers() {
    for (QDialog* left : window()->findChildren<QDialog*>())
      if (left->isVisible()) left->reject();
    settle();
  }
};

struct DialogKind {
  const char* name;
  std::function<QDialog*(DialogTest&, qm::HomePageState&, qm::PageFrame&)> open;
};

// Every dialog the page opens inside its window.
inline const std::vector<DialogKind>& dialogKinds() {
  static const std::vector<DialogKind> kinds = {
      {"weapon picker", [](auto&, auto& page, auto&) -> QDialog* { return qm::openWeaponPicker(page.context()); }},
      {"set picker", [](auto&, auto& page, auto&) -> QDialog* { return qm::openSetPickerA(page.context()); }},
      {"sub-stat editor",
       [](auto&, auto& page, auto&) -> QDialog* { return qm::openSubStatEditor(page.context(), 3); }},
      {"panel analysis", [](auto&, auto& page, auto&) -> QDialog* { return qm::openPanelAnalysis(page.context()); }},
      {"damage card",
       [](auto&, auto& page, auto& frame) -> QDialog* {
         frame.actions().openDamageCard();
         return waitForDialog([&] { return findShown<qm::DamageCardDialog>(page.window()); });
       }},
      {"import by id",
       [](auto&, auto& page, auto&) -> QDialog* {
         page.context().openImportDialog();
         return waitForDialog([&] { return findShown<qm::ImportDialog>(page.window()); });
       }},
      {"share link",
       [](auto&, auto& page, auto&) -> QDialog* {
         qm::ShareDialogArgs args{
             "https://quellmark.example/build.html?id=57", Qt::black, {}, [] {}, {}, page.context().translator};
         QDialog* d = page.context().makeShareDialog(args, page.context().dialogParent());
         d->setAttribute(Qt::WA_DeleteOnClose);
         d->open();
         return d;
       }},
      {"notifications", [](auto&, auto& page, auto&) -> QDialog* { return qm::openNotifications(page.context()); }},
  };
  return kinds;
}

// A dialog of `kind` opened, shown and laid out; null when it does not show.
inline QDialog* openShown(const DialogKind& kind, DialogTest& test, qm::HomePageState& page, qm::PageFrame& frame) {
  QPointer<QDialog> d = kind.open(test, page, frame);
  if (!QTest::qWaitFor([&] { return d && d->isVisible(); }, kHangGuardMs)) return nullptr;
  settleLayouts();
  return d;
}

}  // namespace qmtest
