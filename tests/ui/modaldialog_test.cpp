// Modal dialogs over the page: a click on the dimmed page closes the dialog
// without a result and reaches nothing under it; a notice shown meanwhile
// floats above the dialog and its "×" still works; Qt's own texts follow the
// app's language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/transports.h"
#include "dialogs/damagecard.h"
#include "dialogs/importdialog.h"
#include "dialogs/notificationsdialog.h"
#include "dialogs/panelanalysis.h"
#include "dialogs/setpicker.h"
#include "dialogs/sharedialog.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "page/frame.h"
#include "tests/ui/app_fixture.h"
#include "widgets/countdownbutton.h"
#include "widgets/modalbackdrop.h"
#include "widgets/snackbarhost.h"

namespace {

using qm::ModalBackdrop;
using qm::SnackBarHost;

QRect globalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class ModalDialogTest : public qmtest::StartedPageTest {
 protected:
  ModalDialogTest() : StartedPageTest({1280, 900}) {}

  QWidget* window() { return &app->window(); }

  // The app's window under a global point, topmost first, as the window
  // system stacks them: a floating notice, the dialog, the window outside
  // the dialog, the main window.
  QWidget* windowAt(const QPoint& p, QDialog* dialog) {
    std::vector<QWidget*> stack;
    if (auto* host = SnackBarHost::of(page().frame()); host->isWindow() && host->isVisible()) stack.push_back(host);
    if (dialog) {
      stack.push_back(dialog);
      if (QWidget* outside = ModalBackdrop::outsideOf(dialog)) stack.push_back(outside);
    }
    stack.push_back(window());
    for (QWidget* w : stack)
      if (globalRect(w).contains(p)) return w;
    return nullptr;
  }
  // A left click at a global point, given to the window there through the
  // window system (which drops it on a window a modal dialog blocks).
  void clickAt(const QPoint& p, QDialog* dialog) {
    QWidget* w = windowAt(p, dialog);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->windowHandle(), nullptr);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->mapFromGlobal(p));
    QApplication::processEvents();
  }
  // A page button in view that the dialog leaves uncovered.
  QAbstractButton* pageButtonBeside(QDialog* dialog) {
    for (QAbstractButton* b : page().frame()->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && b->width() > 8 && b->height() > 8 &&
          !globalRect(b).intersects(globalRect(dialog).adjusted(-4, -4, 4, 4)) &&
          globalRect(window()).contains(globalRect(b)))
        return b;
    return nullptr;
  }
};

QDialog* waitForDialog(const std::function<QDialog*()>& find) {
  QDialog* d = nullptr;
  EXPECT_TRUE(QTest::qWaitFor([&] { return (d = find()) && d->isVisible(); }, 5000));
  QApplication::processEvents();
  return d;
}

struct DialogKind {
  const char* name;
  std::function<QDialog*(ModalDialogTest&, qm::HomePageState&, qm::PageFrame&)> open;
};

template <typename D>
D* findIn(QWidget* w) {
  for (D* d : w->findChildren<D*>())
    if (d->isVisible()) return d;
  return nullptr;
}

const std::vector<DialogKind>& dialogKinds() {
  static const std::vector<DialogKind> kinds = {
      {"weapon picker", [](auto&, auto& page, auto&) -> QDialog* { return qm::openWeaponPicker(page.context()); }},
      {"set picker", [](auto&, auto& page, auto&) -> QDialog* { return qm::openSetPickerA(page.context()); }},
      {"sub-stat editor",
       [](auto&, auto& page, auto&) -> QDialog* { return qm::openSubStatEditor(page.context(), 3); }},
      {"panel analysis", [](auto&, auto& page, auto&) -> QDialog* { return qm::openPanelAnalysis(page.context()); }},
      {"damage card",
       [](auto&, auto& page, auto& frame) -> QDialog* {
         frame.actions().openDamageCard();
         return waitForDialog([&] { return findIn<qm::DamageCardDialog>(page.window()); });
       }},
      {"import by id",
       [](auto&, auto& page, auto&) -> QDialog* {
         page.context().openImportDialog();
         return waitForDialog([&] { return findIn<qm::ImportDialog>(page.window()); });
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

// Every dialog the page opens: a click on the dimmed page beside it closes it
// as Escape does, and the page button under the pointer is not pressed.
TEST_F(ModalDialogTest, AClickOnTheDimmedPageClosesEachDialogWithNoResult) {
  for (const DialogKind& kind : dialogKinds()) {
    SCOPED_TRACE(kind.name);
    QPointer<QDialog> d = kind.open(*this, page(), *frame);
    ASSERT_FALSE(d.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    qmtest::settleLayouts();
    ASSERT_NE(ModalBackdrop::scrimOf(window()), nullptr);
    QAbstractButton* under = pageButtonBeside(d);
    ASSERT_NE(under, nullptr);
    // The button is what the page has under the pointer.
    QWidget* at = window()->childAt(window()->mapFromGlobal(globalRect(under).center()));
    ASSERT_TRUE(at == under || under->isAncestorOf(at)) << under->metaObject()->className();
    QSignalSpy pressed(under, &QAbstractButton::pressed);
    QSignalSpy clicked(under, &QAbstractButton::clicked);
    QSignalSpy finished(d.data(), &QDialog::finished);
    const std::string weaponBefore = state().weapon;

    // A click inside the dialog's own frame leaves it open.
    clickAt(globalRect(d).topLeft() + QPoint(3, 3), d);
    EXPECT_TRUE(!d.isNull() && d->isVisible());

    clickAt(globalRect(under).center(), d);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, 3000));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Rejected);
    EXPECT_EQ(state().weapon, weaponBefore);
    qmtest::runPosted();
    EXPECT_EQ(pressed.size(), 0);
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_EQ(ModalBackdrop::scrimOf(window()), nullptr);
    if (!d.isNull()) d->deleteLater();
    settle();

    for (QDialog* left : window()->findChildren<QDialog*>())
      if (left->isVisible()) left->reject();
    settle();
  }
}

// The window that takes the clicks covers the whole main window and follows
// it, and a block of the panel analysis still closes it with its result.
TEST_F(ModalDialogTest, TheOutsideCoversTheWindowAndInsideClicksKeepTheirResult) {
  QPointer<qm::PanelAnalysisDialog> d = qm::openPanelAnalysis(page().context());
  ASSERT_FALSE(d.isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
  qmtest::settleLayouts();
  QWidget* outside = ModalBackdrop::outsideOf(d);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(globalRect(outside), globalRect(window()));
  // The dialog does not block it: it is the dialog's own.
  EXPECT_EQ(outside->windowHandle()->transientParent(), d->windowHandle());
  // The dialog shows through it, the page does not.
  auto expectHole = [&] {
    const QRegion shape = outside->mask();
    EXPECT_FALSE(shape.contains(outside->mapFromGlobal(globalRect(d).center())));
    EXPECT_FALSE(shape.contains(outside->mapFromGlobal(globalRect(d).topLeft())));
    // The window manager's frame of the dialog shows too.
    EXPECT_FALSE(shape.contains(outside->mapFromGlobal(d->frameGeometry().topLeft())));
    EXPECT_TRUE(shape.contains(outside->mapFromGlobal(d->frameGeometry().topLeft() - QPoint(2, 2))));
    EXPECT_TRUE(shape.contains(QPoint(2, 2)));
    EXPECT_TRUE(shape.contains(QPoint(outside->width() - 3, outside->height() - 3)));
  };
  expectHole();
  window()->resize(1100, 800);
  qmtest::settleLayouts();
  EXPECT_EQ(globalRect(outside), globalRect(window()));
  d->move(d->pos() + QPoint(-30, 20));
  QApplication::processEvents();
  expectHole();

  auto* block = d->findChild<qm::AnalysisBlockWidget*>();
  ASSERT_NE(block, nullptr);
  std::optional<int> result;
  std::optional<QString> text;
  QObject::connect(d, &QDialog::finished, [&](int r) {
    result = r;
    text = d->resultText();
  });
  clickAt(globalRect(block).center(), d);
  ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 3000));
  EXPECT_EQ(*result, QDialog::Accepted);
  EXPECT_EQ(text, QStringLiteral("user1"));
  settle();
}

// Qt's own dialogs that the app opens (a confirmation, a file dialog), each
// run in a loop of its own until it ends, close the same way.
TEST_F(ModalDialogTest, QtsOwnDialogsCloseOnAClickBeside) {
  struct Case {
    const char* name;
    std::function<QDialog*()> make;
  };
  const std::vector<Case> cases = {
      {"confirmation",
       [&]() -> QDialog* {
         auto* box = new QMessageBox(QMessageBox::Question, "Delete Panel", "Delete this saved build? (#1)",
                                     QMessageBox::NoButton, window());
         box->addButton("Delete", QMessageBox::DestructiveRole);
         box->addButton("Cancel", QMessageBox::RejectRole);
         return box;
       }},
      {"file dialog",
       [&]() -> QDialog* {
         auto* f = new QFileDialog(window(), "Export Data", QDir::tempPath());
         f->setOption(QFileDialog::DontUseNativeDialog);
         f->setAcceptMode(QFileDialog::AcceptSave);
         return f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QDialog> d = c.make();
    bool clicked = false;
    QTimer::singleShot(0, [&] {
      ASSERT_TRUE(QTest::qWaitFor([&] { return d && d->isVisible(); }, 5000));
      ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
      QApplication::processEvents();
      clickAt(globalRect(window()).topLeft() + QPoint(6, 6), d);
      clicked = true;
    });
    QTimer::singleShot(8000, [&] {
      if (d) d->done(99);  // not closed by the click: end the loop anyway
    });
    const int result = d->exec();
    EXPECT_TRUE(clicked);
    EXPECT_EQ(result, QDialog::Rejected);
    delete d.data();
  }
}

// A notice shown while a dialog is open floats above the dialog and its
// dimmed page, in the notice's own colour, and its "×" hides it; once the
// dialog is gone it is back on the page.
TEST_F(ModalDialogTest, ANoticeShowsAboveTheDialogAndItsCloseWorks) {
  QPointer<QDialog> d = qm::openSubStatEditor(page().context(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
  SnackBarHost* host = SnackBarHost::of(page().frame());
  const QColor background(0x32, 0x32, 0x32);
  host->show("Copied to your clipboard !", background, SnackBarHost::kOneDay, true);
  QApplication::processEvents();

  ASSERT_TRUE(host->isVisible());
  EXPECT_TRUE(host->isWindow());
  EXPECT_EQ(host->floatsOver(), d.data());
  ASSERT_NE(host->windowHandle(), nullptr);
  EXPECT_EQ(host->windowHandle()->transientParent(), d->windowHandle());
  // At the foot of the page, whole, and undimmed.
  const QRect pageRect = globalRect(page().frame());
  EXPECT_TRUE(pageRect.contains(globalRect(host)));
  EXPECT_LE(pageRect.bottom() - globalRect(host).bottom(), 16);
  EXPECT_EQ(host->grab().toImage().pixelColor(host->width() / 2, host->height() / 2), background);
  // Where the notice and the dialog overlap, the notice is on top.
  EXPECT_EQ(windowAt(globalRect(host).center(), d), host);

  auto* close = host->findChild<QToolButton*>();
  ASSERT_NE(close, nullptr);
  clickAt(globalRect(close).center(), d);
  EXPECT_FALSE(host->isVisible());
  EXPECT_TRUE(d->isVisible());  // the click was the notice's, not the page's

  host->show("Copied to your clipboard !", background, SnackBarHost::kOneDay, true);
  QApplication::processEvents();
  EXPECT_TRUE(host->isWindow());
  d->reject();
  QApplication::processEvents();
  EXPECT_TRUE(host->isVisible());
  EXPECT_FALSE(host->isWindow());
  EXPECT_EQ(host->parentWidget(), host->page());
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
  QPointer<qm::ImportDialog> d = findIn<qm::ImportDialog>(&app->window());
  ASSERT_FALSE(d.isNull());
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, 5000));
  d->uidField()->clear();
  state().uid.clear();
  qm::CountdownButton* button = d->importButton();
  QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, button->mapTo(d.data(), button->rect().center()));
  SnackBarHost* host = SnackBarHost::of(page().frame());
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, 3000));
  EXPECT_TRUE(host->text().contains(T("enter a UID first"))) << host->text().toStdString();
  EXPECT_TRUE(host->isWindow());
  EXPECT_EQ(host->floatsOver(), d.data());
  EXPECT_TRUE(globalRect(&app->window()).contains(globalRect(host)));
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
