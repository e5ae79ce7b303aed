// Modal dialogs over the page: drawn inside the window over a dimmed layer,
// a click on the layer closes the dialog without a result and reaches nothing
// under it; the dialog keeps the keyboard while it shows and stays centred as
// the window moves and resizes; a notice shown meanwhile stands above the
// dialog and its "×" still works; Qt's own dialogs close on a click beside
// them too and give the focus back; Qt's own texts follow the app's language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/drawerhost.h"
#include "appcore/buildcode.h"
#include "app/transports.h"
#include "dialogs/damagecard.h"
#include "dialogs/damagecarddialog.h"
#include "dialogs/importdialog.h"
#include "dialogs/notificationsdialog.h"
#include "dialogs/panelanalysis.h"
#include "dialogs/setpicker.h"
#include "dialogs/sharedialog.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "mainpage/frame.h"
#include "tests/ui/dialog_fixture.h"
#include "widgets/countdownbutton.h"
#include "widgets/dialoglayer.h"
#include "widgets/snackbarhost.h"

namespace {

using qm::DialogLayer;
using qm::SnackBarHost;
using qmtest::classOf;
using qmtest::DialogKind;
using qmtest::dialogKinds;
using qmtest::globalRect;
using qmtest::waitForDialog;
using qmtest::within;

// The paint events a widget gets while watched: how many, and what they cover.
struct PaintWatch : QObject {
  explicit PaintWatch(QWidget* w) : widget(w) { w->installEventFilter(this); }
  ~PaintWatch() override {
    if (widget) widget->removeEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++count;
      region += static_cast<QPaintEvent*>(e)->region();
    }
    return false;
  }
  QPointer<QWidget> widget;
  int count = 0;
  QRegion region;
};

class ModalDialogTest : public qmtest::DialogTest {};

// Every dialog the page opens: drawn inside the window, no window of its own,
// over a layer that covers the window; a click on the dimmed page beside it
// closes it as Escape does, and the page button under the pointer is not
// pressed.
TEST_F(ModalDialogTest, AClickOnTheDimmedPageClosesEachDialogWithNoResult) {
  auto shownWindows = [] {
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) shown << w;
    return shown;
  };
  for (const DialogKind& kind : dialogKinds()) {
    SCOPED_TRACE(kind.name);
    QPointer<QDialog> d = kind.open(*this, page(), *frame);
    ASSERT_FALSE(d.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    qmtest::settleLayouts();
    EXPECT_FALSE(d->isWindow());
    EXPECT_EQ(d->window(), window());
    EXPECT_EQ(shownWindows(), QList<QWidget*>{window()});
    DialogLayer* layer = DialogLayer::of(d);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), window()->rect());
    EXPECT_EQ(DialogLayer::topDialogOver(page().frame()), d.data());
    expectCentred(d);
    QAbstractButton* under = pageButtonBeside(d);
    ASSERT_NE(under, nullptr);
    // The button is what the page has under the pointer, and the layer is
    // what the window has there.
    const QPoint spot = globalRect(under).center();
    ASSERT_TRUE(within(page().frame()->childAt(page().frame()->mapFromGlobal(spot)), under));
    EXPECT_EQ(window()->childAt(window()->mapFromGlobal(spot)), layer);
    QSignalSpy pressed(under, &QAbstractButton::pressed);
    QSignalSpy clicked(under, &QAbstractButton::clicked);
    QSignalSpy finished(d.data(), &QDialog::finished);
    const std::string weaponBefore = state().weapon;

    // A click inside the dialog, on its edge, leaves it open.
    clickAt(globalRect(d).topLeft() + QPoint(3, 3));
    EXPECT_TRUE(!d.isNull() && d->isVisible());

    clickAt(spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, qmtest::kHangGuardMs));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
    EXPECT_EQ(state().weapon, weaponBefore);
    qmtest::runPosted();
    EXPECT_EQ(pressed.size(), 0);
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
    EXPECT_EQ(DialogLayer::topDialogOver(page().frame()), nullptr);
    if (!d.isNull()) d->deleteLater();
    settle();
    closeLeftOvers();
  }
}

// Every dialog takes the keyboard while it shows: the focus goes to it, Tab
// and Shift+Tab go round its own controls only, Escape closes it even where
// the page has an Escape shortcut of its own (the open drawer), and the focus
// goes back to the page's control. Assistive technology is told of a dialog
// with the dialog's title.
TEST_F(ModalDialogTest, EachDialogKeepsTheKeyboardAndGivesTheFocusBack) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  page().drawerHost().openDrawer();
  for (const DialogKind& kind : dialogKinds()) {
    SCOPED_TRACE(kind.name);
    QWidget* control = pageFocusable();
    ASSERT_NE(control, nullptr);
    control->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), control);
    QPointer<QDialog> d = kind.open(*this, page(), *frame);
    ASSERT_FALSE(d.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
    qmtest::settleLayouts();
    EXPECT_TRUE(within(QApplication::focusWidget(), d)) << classOf(QApplication::focusWidget());

    QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(d);
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->role(), QAccessible::Dialog);
    EXPECT_FALSE(d->windowTitle().isEmpty());
    EXPECT_EQ(announced->text(QAccessible::Name), d->windowTitle());

    for (int i = 0; i < 40; ++i) {
      press(i % 5 == 4 ? Qt::Key_Backtab : Qt::Key_Tab, i % 5 == 4 ? Qt::ShiftModifier : Qt::NoModifier);
      ASSERT_TRUE(within(QApplication::focusWidget(), d))
          << "after " << i + 1 << " Tabs: " << classOf(QApplication::focusWidget());
    }
    QSignalSpy finished(d.data(), &QDialog::finished);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, qmtest::kHangGuardMs));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
    EXPECT_EQ(QApplication::focusWidget(), control);
    EXPECT_TRUE(page().drawerHost().isDrawerOpen());  // the Escape was the dialog's
    settle();
    closeLeftOvers();
  }
}

// Every dialog stays in the middle of the window as the window moves, resizes
// and maximises, fitted inside it when the window is smaller than the dialog,
// and back at its own size when there is room again.
TEST_F(ModalDialogTest, EachDialogStaysCentredAsTheWindowMovesAndResizes) {
  for (const DialogKind& kind : dialogKinds()) {
    SCOPED_TRACE(kind.name);
    window()->showNormal();
    window()->setGeometry(QRect(QPoint(40, 40), QSize(1280, 900)));
    qmtest::settleLayouts();
    QPointer<QDialog> d = kind.open(*this, page(), *frame);
    ASSERT_FALSE(d.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
    qmtest::settleLayouts();
    expectCentred(d);
    const QSize own = d->size();

    window()->move(window()->pos() + QPoint(130, 70));
    QApplication::processEvents();
    expectCentred(d);

    window()->resize(1000, 600);
    qmtest::settleLayouts();
    expectCentred(d);
    EXPECT_LE(d->height(), 600 - 2 * DialogLayer::kInset);
    EXPECT_LE(d->width(), 1000 - 2 * DialogLayer::kInset);

    window()->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window()->isMaximized(); }, qmtest::kHangGuardMs));
    qmtest::settleLayouts();
    expectCentred(d);
    window()->showNormal();
    window()->resize(1280, 900);
    qmtest::settleLayouts();
    expectCentred(d);
    EXPECT_EQ(d->size(), own);
    d->reject();
    settle();
    closeLeftOvers();
  }
}

// A dialog opened from a dialog stacks on it: a click outside both, or on the
// part of the first that shows, closes only the top one, and the first
// dialog's control under the pointer is not touched; Escape then closes the
// first.
TEST_F(ModalDialogTest, ADialogOpenedFromADialogStacksAndClosesAlone) {
  QPointer<qm::SubStatEditor> editor = qm::openSubStatEditor(page().context(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, qmtest::kHangGuardMs));
  qmtest::settleLayouts();
  QPointer<QDialog> top = qm::openNotifications(page().context());
  ASSERT_TRUE(QTest::qWaitFor([&] { return top->isVisible(); }, qmtest::kHangGuardMs));
  qmtest::settleLayouts();
  ASSERT_EQ(DialogLayer::shownOver(window()).size(), 2);
  EXPECT_EQ(DialogLayer::topDialogOver(window()), top.data());
  EXPECT_TRUE(within(QApplication::focusWidget(), top));

  // A tick box of the editor that the top dialog leaves uncovered.
  QCheckBox* tick = nullptr;
  for (int i = 0; i < qm::kSubStatCount && !tick; ++i)
    if (QCheckBox* t = editor->row(i).tick;
        !globalRect(t).intersects(globalRect(top)) && globalRect(window()).contains(globalRect(t)))
      tick = t;
  ASSERT_NE(tick, nullptr);
  const bool ticked = tick->isChecked();
  clickAt(globalRect(tick).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return top.isNull() || !top->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(tick->isChecked(), ticked);
  EXPECT_EQ(DialogLayer::shownOver(window()).size(), 1);
  EXPECT_TRUE(within(QApplication::focusWidget(), editor));

  // Again, with a click on the page outside both.
  top = qm::openNotifications(page().context());
  ASSERT_TRUE(QTest::qWaitFor([&] { return top->isVisible(); }, qmtest::kHangGuardMs));
  qmtest::settleLayouts();
  clickAt(globalRect(window()).topLeft() + QPoint(6, 6));
  ASSERT_TRUE(QTest::qWaitFor([&] { return top.isNull() || !top->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(editor->isVisible());

  press(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
  settle();
}

// A step in the sub-stat editor changes the page behind it: the window
// paints once, with the page laid out, not once before its layouts and again
// after them.
TEST_F(ModalDialogTest, AStepInTheEditorPaintsTheWindowOnce) {
  QPointer<qm::SubStatEditor> editor = qm::openSubStatEditor(page().context(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, qmtest::kHangGuardMs));
  // ATK% ticked: each step changes every damage line.
  const qm::SubStatEditor::Row& row = editor->row(0);
  if (!row.tick->isChecked()) row.tick->click();
  settle();
  qmtest::settleLayouts();
  DialogLayer* layer = DialogLayer::of(editor);
  ASSERT_NE(layer, nullptr);
  PaintWatch paints(layer);
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    const QString before = row.text->text();
    paints.count = 0;
    (step % 2 ? row.left : row.right)->click();
    settle();
    qmtest::settleLayouts();
    ASSERT_NE(row.text->text(), before);
    EXPECT_EQ(paints.count, 1);
  }
  press(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }, qmtest::kHangGuardMs));
}

// A closed dialog goes with its layer; what that repaints of the window is
// no more than the dialog's own place, not the whole page again.
TEST_F(ModalDialogTest, AClosedDialogsDeletionRepaintsOnlyItsPlace) {
  QPointer<QDialog> d = qm::openWeaponPicker(page().context());
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
  qmtest::settleLayouts();
  const QRect place = d->geometry().adjusted(-1, -1, 1, 1);  // with its frame
  d->reject();
  qmtest::settleLayouts();
  ASSERT_FALSE(d.isNull()) << "deleted at once: nothing to look at";
  PaintWatch painted(window());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  qmtest::settleLayouts();
  EXPECT_TRUE(d.isNull());
  const QRect beyond = (painted.region - QRegion(place)).boundingRect();
  EXPECT_TRUE(beyond.isEmpty()) << "repainted beyond it: " << beyond.width() << "x" << beyond.height();
}

// The layer covers the whole window and follows it, and a block of the panel
// analysis still closes it with its result.
TEST_F(ModalDialogTest, TheLayerCoversTheWindowAndInsideClicksKeepTheirResult) {
  QPointer<qm::PanelAnalysisDialog> d = qm::openPanelAnalysis(page().context());
  ASSERT_FALSE(d.isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
  qmtest::settleLayouts();
  DialogLayer* layer = DialogLayer::of(d);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(globalRect(layer), globalRect(window()));
  window()->resize(1100, 800);
  qmtest::settleLayouts();
  EXPECT_EQ(globalRect(layer), globalRect(window()));
  expectCentred(d);

  auto* block = d->findChild<qm::AnalysisBlockWidget*>();
  ASSERT_NE(block, nullptr);
  std::optional<int> result;
  std::optional<QString> text;
  QObject::connect(d, &QDialog::finished, [&](int r) {
    result = r;
    text = d->resultText();
  });
  clickAt(globalRect(block).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(*result, QDialog::Accepted);
  EXPECT_EQ(text, QStringLiteral("user1"));
  settle();
}

// Qt's own dialogs that the app opens (a saved build's delete confirmation,
// Export Data's file dialog), each run in a loop of its own until it ends,
// are modal windows over the dimmed window. While one shows, the main window
// takes no click (one beside the dialog does nothing), no key, and refuses a
// close request, so the window cannot go while the action waits for the
// dialog's answer. Then the page's control has the focus back, and the
// window closes again.
TEST_F(ModalDialogTest, QtsOwnDialogsKeepTheWindowFromInputAndClosing) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  struct Case {
    const char* name;
    std::function<void()> run;  // until the dialog ends
  };
  const std::vector<Case> cases = {
      {"confirmation",
       [&] {
         QMessageBox box(QMessageBox::Question, "Delete Panel", "Delete this saved build? (#1)", QMessageBox::NoButton,
                         window());
         box.addButton("Delete", QMessageBox::DestructiveRole);
         box.addButton("Cancel", QMessageBox::RejectRole);
         box.exec();
       }},
      {"Export Data", [&] { frame->actions().exportData(); }},
  };
  // A level slider: a key would move it.
  QSlider* field = nullptr;
  for (QSlider* e : page().frame()->findChildren<QSlider*>())
    if (!field && e->isVisible() && e->isEnabled() && e->value() < e->maximum()) field = e;
  ASSERT_NE(field, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->setFocus(Qt::OtherFocusReason);
    const int value = field->value();
    const std::string build = qm::exportdata(state());
    bool looked = false;
    QTimer::singleShot(0, window(), [&] {
      QPointer<QDialog> d;
      // Whatever went wrong, the dialog ends and its loop with it.
      const auto end = qScopeGuard([&] {
        if (d) QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
      });
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
              if (auto* q = qobject_cast<QDialog*>(w); q && q->isVisible() && q->windowHandle()) d = q;
            return !d.isNull();
          },
          qmtest::kHangGuardMs));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
      QApplication::processEvents();
      DialogLayer* layer = DialogLayer::of(d);
      EXPECT_TRUE(layer && layer->isVisible()) << "not dimmed";

      for (Qt::Key k : {Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_End})
        QTest::keyClick(window()->windowHandle(), k);
      EXPECT_EQ(field->value(), value);

      EXPECT_FALSE(window()->windowHandle()->close());
      EXPECT_TRUE(window()->isVisible());
      EXPECT_FALSE(window()->close());
      EXPECT_TRUE(window()->isVisible());

      QAbstractButton* beside = pageButtonBeside(d);
      ASSERT_NE(beside, nullptr);
      QSignalSpy pressed(beside, &QAbstractButton::pressed);
      clickAt(globalRect(beside).center());
      EXPECT_EQ(pressed.size(), 0);
      EXPECT_TRUE(d && d->isVisible()) << "closed by the click beside it";
      looked = true;
    });
    c.run();
    EXPECT_TRUE(looked);
    settle();
    EXPECT_TRUE(qm::exportdata(state()) == build) << "the build changed";
    EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, qmtest::kHangGuardMs))
        << classOf(QApplication::focusWidget());
  }
  EXPECT_TRUE(window()->windowHandle()->close());
  EXPECT_FALSE(window()->isVisible());
}

// A dialog of Qt's own shown again (hidden, not ended) is modal again each
// time, over the dimmed window.
TEST_F(ModalDialogTest, AQtDialogShownAgainIsModalAndDimmedAgain) {
  QMessageBox box(QMessageBox::Question, "Delete Panel", "Delete this saved build? (#1)", QMessageBox::Cancel,
                  window());
  box.setWindowModality(Qt::WindowModal);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    DialogLayer* layer = DialogLayer::of(&box);
    EXPECT_TRUE(layer && layer->isVisible()) << "not dimmed";
    EXPECT_FALSE(window()->windowHandle()->close());
    EXPECT_TRUE(window()->isVisible());
    box.hide();
    if (!window()->isVisible()) window()->show();  // closed after all: on with the next round
    QApplication::processEvents();
    EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
  }
}

// The damage card's save dialog is Qt's file dialog: once it is closed, the
// focus is back in the card and Escape closes the card.
TEST_F(ModalDialogTest, TheFocusIsBackInTheCardAfterItsFileDialogCloses) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  frame->actions().openDamageCard();
  QPointer<qm::DamageCardDialog> card = qobject_cast<qm::DamageCardDialog*>(
      waitForDialog([&]() -> QDialog* { return qmtest::findShown<qm::DamageCardDialog>(window()); }));
  ASSERT_FALSE(card.isNull());
  qmtest::settleLayouts();
  QPushButton* save = card->saveButton();
  save->setFocus(Qt::OtherFocusReason);
  QPointer<QFileDialog> files;
  bool escaped = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (escaped) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(w);
          f && f->isVisible() && f->windowHandle() && f->windowHandle()->isExposed()) {
        files = f;
        escaped = true;
        QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
        return;
      }
  });
  watch.start(20);
  press(Qt::Key_Space);  // the focused Save Card button
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return escaped && (files.isNull() || !files->isVisible()); }, qmtest::kHangGuardMs));
  watch.stop();
  qmtest::runPosted();
  ASSERT_TRUE(QTest::qWaitFor([&] { return within(QApplication::focusWidget(), card); }, qmtest::kHangGuardMs))
      << classOf(QApplication::focusWidget());
  EXPECT_EQ(QApplication::focusWidget(), save);
  QSignalSpy finished(card.data(), &QDialog::finished);
  press(Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return card.isNull() || !card->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(finished.size(), 1);
  settle();
}

// A notice shown while a dialog is open stands above the dialog and its
// dimmed page, in the notice's own colour, follows the window as it moves and
// resizes, the dialog clear of it, and its "×" hides it; once the dialog is
// gone it is back on the page.
TEST_F(ModalDialogTest, ANoticeShowsAboveTheDialogAndItsCloseWorks) {
  QPointer<QDialog> d = qm::openSubStatEditor(page().context(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
  SnackBarHost* host = SnackBarHost::of(page().frame());
  const QColor background(0x32, 0x32, 0x32);
  host->show("Copied to your clipboard !", background, SnackBarHost::kOneDay, true);
  qmtest::settleLayouts();

  ASSERT_TRUE(host->isVisible());
  EXPECT_FALSE(host->isWindow());
  EXPECT_EQ(host->floatsOver(), d.data());
  // At the foot of the page, whole, undimmed and on top of everything, also
  // after the window moved and resized.
  auto expectAtTheFoot = [&] {
    const QRect pageRect = globalRect(page().frame());
    EXPECT_TRUE(pageRect.contains(globalRect(host)));
    EXPECT_LE(pageRect.bottom() - globalRect(host).bottom(), 16);
    EXPECT_LE(std::abs(globalRect(host).center().x() - pageRect.center().x()), 1);
    const QPoint middle = window()->mapFromGlobal(globalRect(host).center());
    EXPECT_TRUE(within(window()->childAt(middle), host));
    EXPECT_EQ(window()->grab().toImage().pixelColor(middle), background);
  };
  expectAtTheFoot();
  window()->move(window()->pos() + QPoint(90, 60));
  QApplication::processEvents();
  expectAtTheFoot();
  window()->resize(1040, 720);
  qmtest::settleLayouts();
  expectAtTheFoot();
  EXPECT_FALSE(globalRect(d).intersects(globalRect(host)));
  EXPECT_LE(std::abs(globalRect(d).center().x() - globalRect(window()).center().x()), 1);

  auto* close = host->findChild<QToolButton*>();
  ASSERT_NE(close, nullptr);
  clickAt(globalRect(close).center());
  EXPECT_FALSE(host->isVisible());
  EXPECT_TRUE(d->isVisible());  // the click was the notice's, not the page's

  host->show("Copied to your clipboard !", background, SnackBarHost::kOneDay, true);
  QApplication::processEvents();
  EXPECT_EQ(host->parentWidget(), window());
  d->reject();
  QApplication::processEvents();
  EXPECT_TRUE(host->isVisible());
  EXPECT_EQ(host->parentWidget(), host->page());
  EXPECT_EQ(host->floatsOver(), nullptr);
  EXPECT_EQ(SnackBarHost::of(page().frame()), host);
  host->hideCurrent();
}

// The real path: the import dialog's error for an empty id shows above the
// dialog (the service is named but never asked).
class ImportNoticeTest : public qmtest::AppTest {};

TEST_F(ImportNoticeTest, TheImportDialogsEmptyIdErrorShowsAboveIt) {
  qm::AppOptions o = qmtest::testAppOptions();
  o.settings.showcaseServer = "http://127.0.0.1:9";
  makeApp(o);
  app->window().resize(1000, 700);
  app->window().show();
  refresh();
  page().context().openImportDialog();
  QPointer<qm::ImportDialog> d = qmtest::findShown<qm::ImportDialog>(&app->window());
  ASSERT_FALSE(d.isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
  d->uidField()->clear();
  state().uid.clear();
  qm::CountdownButton* button = d->importButton();
  QTest::mouseClick(app->window().windowHandle(), Qt::LeftButton, {},
                    button->mapTo(&app->window(), button->rect().center()));
  SnackBarHost* host = SnackBarHost::of(page().frame());
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(host->text().contains(T("enter a UID first"))) << host->text().toStdString();
  EXPECT_EQ(host->parentWidget(), &app->window());
  EXPECT_EQ(host->floatsOver(), d.data());
  EXPECT_TRUE(globalRect(&app->window()).contains(globalRect(host)));
  const QPoint middle = app->window().mapFromGlobal(globalRect(host).center());
  EXPECT_TRUE(within(app->window().childAt(middle), host));
  host->hideCurrent();
  d->reject();
}

// Qt's own texts (its dialogs' buttons) follow the app's language, where Qt
// ships the translation, and stay English where it does not.
class QtTextsTest : public qmtest::AppTest {};

TEST_F(QtTextsTest, QtsOwnTextsFollowTheLanguage) {
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFile::exists(dir + "/qtbase_ja.qm") || !QFile::exists(dir + "/qtbase_zh_CN.qm"))
    GTEST_SKIP() << "Qt's translations are not installed in " << dir.toStdString();
  makeApp();
  auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
  EXPECT_EQ(cancel(), "Cancel");
  struct Case {
    const char* locale;
    QString cancel;
  };
  for (const Case& c : {Case{"ja", QString::fromUtf8("キャンセル")}, Case{"zh_CN", QString::fromUtf8("取消")},
                        Case{"en", "Cancel"}, Case{"ja", QString::fromUtf8("キャンセル")}}) {
    SCOPED_TRACE(c.locale);
    setLocale(c.locale);
    EXPECT_EQ(cancel(), c.cancel);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), c.cancel);
  }
  app.reset();
  EXPECT_EQ(cancel(), "Cancel");  // gone with the app
}

TEST_F(QtTextsTest, AMissingTranslationLeavesQtsTextsInEnglish) {
  QTemporaryDir empty;
  qm::AppOptions o = qmtest::testAppOptions();
  o.systemLocale = "ja_JP";
  o.qtTranslationsDir = empty.path();
  makeApp(o);
  EXPECT_EQ(app->translator().locale().language, "ja");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_TRUE(console.join('\n').contains("qtbase_ja")) << console.join('\n').toStdString();
  setLocale("zh_CN");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
