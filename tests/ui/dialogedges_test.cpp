// The edges of the page's dialogs: where the focus goes when one closes, a
// double-click on the control that opens one, the pickers and the editor
// from the keyboard and to assistive technology, notices beside a dialog,
// Qt's file dialogs' columns, and a dialog whose parent dialog goes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appcore/buildcode.h"
#include "appcore/buildexchange.h"
#include "app/drawer.h"
#include "app/transports.h"
#include "calc/equipment.h"
#include "dialogs/pickerdialog.h"
#include "mainpage/charactercolumn.h"
#include "mainpage/equipmentcolumn.h"
#include "tests/ui/dialog_fixture.h"
#include "widgets/countdownbutton.h"
#include "widgets/filedialog.h"
#include "widgets/inwindowdialog.h"
#include "widgets/picturecard.h"
#include "widgets/snackbarhost.h"
#include "widgets/speeddial.h"
#include "widgets/taparea.h"

namespace {

using qm::DialogLayer;
using qmtest::classOf;
using qmtest::globalRect;
using qmtest::within;

bool takesFocus(const QWidget* w) {
  return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

class DialogEdgesTest : public qmtest::DialogTest {
 public:
  // For the openers' table.
  using qmtest::DialogTest::clickAt;
  using qmtest::DialogTest::equipment;
  using qmtest::DialogTest::page;
  using qmtest::StartedPageTest::frame;

  qm::CharacterColumn* characters() {
    return qobject_cast<qm::CharacterColumn*>(frame->slotWidget(qm::PageFrame::Slot::characterColumn));
  }
  QWidget* named(QWidget* in, const char* name) { return in->findChild<QWidget*>(name); }
  // The speed dial's entry button of a label key, the dial opened first.
  QAbstractButton* dialEntry(const char* key) {
    qm::SpeedDial* dial = frame->speedDial();
    if (!dial->isOpen()) clickAt(globalRect(dial->button()).center());
    for (QLabel* l : dial->findChildren<QLabel*>())
      if (l->text() == T(key) && l->isVisible()) return l->parentWidget()->findChild<QToolButton*>();
    return nullptr;
  }
  // One of the page's function buttons by its label key.
  QPushButton* pageButton(const char* key) {
    for (QPushButton* b : frame->findChildren<QPushButton*>())
      if (b->text() == T(key) && b->isVisible()) return b;
    return nullptr;
  }
  // A page control in the character column, focused as a user left it.
  QWidget* focusInFirstColumn() {
    for (QWidget* w : characters()->findChildren<QWidget*>())
      if (takesFocus(w)) {
        w->setFocus(Qt::TabFocusReason);
        return w;
      }
    return nullptr;
  }
  // The drawer's Notifications entry in view: at the top while there is a notice.
  QWidget* notificationsTile() {
    qm::Drawer* drawer = page().drawerHost().drawer();
    return drawer->notificationsTop()->isVisible() ? drawer->notificationsTop() : drawer->notificationsBottom();
  }
  std::string build() { return qm::exportdata(state()); }
};

// An opener of a dialog: the control a user clicks (nullptr when it is not
// there), and the part of the page the focus is back in when the control
// itself takes none.
struct Opener {
  const char* name;
  std::function<QWidget*(DialogEdgesTest&)> control;
  std::function<QWidget*(DialogEdgesTest&)> near;
  bool picker = false;
};

const std::vector<Opener>& inWindowOpeners() {
  static const std::vector<Opener> openers = {
      {"weapon card", [](auto& t) -> QWidget* { return t.equipment()->weaponCard(); },
       [](auto& t) { return t.named(t.equipment(), "weaponCard"); }, true},
      {"set A card", [](auto& t) -> QWidget* { return t.equipment()->setCard(0); },
       [](auto& t) { return t.named(t.equipment(), "artifactCard"); }, true},
      {"set B card", [](auto& t) -> QWidget* { return t.equipment()->setCard(1); },
       [](auto& t) { return t.named(t.equipment(), "artifactCard"); }, true},
      {"flower's sub-stat card", [](auto& t) -> QWidget* { return t.equipment()->pieceRow(1).subStatCard; },
       [](auto& t) { return t.named(t.equipment(), "pieceRow1"); }},
      {"sands' sub-stat card", [](auto& t) -> QWidget* { return t.equipment()->pieceRow(3).subStatCard; },
       [](auto& t) { return t.named(t.equipment(), "pieceRow3"); }},
      {"circlet's sub-stat card", [](auto& t) -> QWidget* { return t.equipment()->pieceRow(5).subStatCard; },
       [](auto& t) { return t.named(t.equipment(), "pieceRow5"); }},
      {"panel analysis from the dial", [](auto& t) -> QWidget* { return t.dialEntry("Panel Analysis"); },
       [](auto& t) -> QWidget* { return t.frame->speedDial(); }},
      {"damage card from the dial", [](auto& t) -> QWidget* { return t.dialEntry("Character Damage Card"); },
       [](auto& t) -> QWidget* { return t.frame->speedDial(); }},
      {"import from the dial", [](auto& t) -> QWidget* { return t.dialEntry("Import from uid"); },
       [](auto& t) -> QWidget* { return t.frame->speedDial(); }},
      {"import button", [](auto& t) -> QWidget* { return t.pageButton("Import from uid"); },
       [](auto& t) -> QWidget* { return t.pageButton("Import from uid"); }},
      {"drawer's notifications",
       [](auto& t) -> QWidget* {
         t.page().drawerHost().openDrawer();
         return t.notificationsTile();
       },
       [](auto& t) -> QWidget* { return t.notificationsTile(); }},
  };
  return openers;
}

// A dialog opened with a click goes, once closed, with the focus back to the
// control clicked; where that takes no focus (a picture, a card, an entry of
// the dial that closed), to the control nearest it that does, never to
// nothing and never to another column. A pick in a picker closes it too.
TEST_F(DialogEdgesTest, TheFocusGoesBackToTheOpenerOrTheControlNearestIt) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  for (const bool pick : {false, true})
    for (const Opener& o : inWindowOpeners()) {
      if (pick && !o.picker) continue;
      SCOPED_TRACE(std::string(o.name) + (pick ? ", a pick" : ", Escape"));
      [&] {
        ASSERT_NE(focusInFirstColumn(), nullptr);
        QWidget* control = revealed(o.control(*this));
        ASSERT_NE(control, nullptr);
        clickAt(globalRect(control).center());
        QPointer<QDialog> d = qmtest::waitForDialog([&] { return topDialog(); });
        ASSERT_FALSE(d.isNull());
        qmtest::settleLayouts();
        if (pick) {
          auto* picker = qobject_cast<qm::PickerDialog*>(d.data());
          ASSERT_NE(picker, nullptr);
          QWidget* entry = revealed(picker->findChildren<QWidget*>("pickerEntry").value(2));
          ASSERT_NE(entry, nullptr);
          clickAt(globalRect(entry).center());
        } else {
          press(Qt::Key_Escape);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, qmtest::kHangGuardMs));
        settle();
        QWidget* focused = window()->focusWidget();
        ASSERT_NE(focused, nullptr) << "the focus went nowhere";
        EXPECT_TRUE(takesFocus(focused)) << classOf(focused);
        EXPECT_TRUE(within(focused, o.near(*this)))
            << classOf(focused) << " in " << classOf(focused->parentWidget()) << " in "
            << classOf(focused->parentWidget() ? focused->parentWidget()->parentWidget() : nullptr);
        if (takesFocus(control)) {
          EXPECT_EQ(focused, control) << classOf(focused);
        }
      }();
      closeLeftOvers();
      page().drawerHost().closeDrawer();
    }
}

// A fast double-click on a control that opens a dialog opens the dialog and
// nothing more: its second click, on the dialog or on the dimmed page beside
// it, started before the dialog showed, so it picks nothing and closes
// nothing. The build is as it was.
TEST_F(DialogEdgesTest, ADoubleClickOnAnOpenerOpensItsDialogAndChangesNothing) {
  for (const Opener& o : inWindowOpeners()) {
    SCOPED_TRACE(o.name);
    [&] {
      const std::string before = build();
      const QString label = page().model().label;
      QWidget* control = revealed(o.control(*this));
      ASSERT_NE(control, nullptr);
      doubleClickAt(globalRect(control).center());
      settle();
      QPointer<QDialog> d = topDialog();
      EXPECT_FALSE(d.isNull()) << "the second click closed the dialog";
      EXPECT_TRUE(build() == before) << "the second click changed the build";
      EXPECT_EQ(page().model().label.toStdString(), label.toStdString());
      // A click of its own, begun and ended in it, does what it always did.
      if (auto* picker = qobject_cast<qm::PickerDialog*>(d.data())) {
        QWidget* current = picker->currentEntry();
        ASSERT_NE(current, nullptr);
        clickAt(globalRect(current).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull() || !d->isVisible(); }, qmtest::kHangGuardMs));
        EXPECT_EQ(page().model().label.toStdString(), "user1");
      }
    }();
    closeLeftOvers();
    page().drawerHost().closeDrawer();
  }
}

// Every press within the double-click interval of the one that opened a
// dialog belongs to that click, wherever the pointer moved meanwhile (Qt
// counts a moved second click as a fresh press): it chooses nothing and
// closes nothing, a triple-click neither. A picker keeps the focus on the
// entry in use.
TEST_F(DialogEdgesTest, ClicksSoonAfterTheOneThatOpenedADialogDoNothingInIt) {
  struct Gesture {
    const char* name;
    std::vector<QPoint> clicks;  // after the first, where each goes from it
  };
  const Gesture gestures[] = {
      {"a still double-click", {{0, 0}}},        {"a double-click 3 px apart", {{3, 0}}},
      {"a double-click 6 px apart", {{6, 0}}},   {"a double-click 10 px apart", {{10, 0}}},
      {"a double-click 10 px lower", {{0, 10}}}, {"a triple-click that moves", {{6, 0}, {12, 4}}}};
  ASSERT_GT(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 3 * 80);
  for (const Gesture& g : gestures)
    for (const Opener& o : inWindowOpeners()) {
      SCOPED_TRACE(std::string(o.name) + ", " + g.name);
      [&] {
        const std::string before = build();
        const QString label = page().model().label;
        QWidget* control = revealed(o.control(*this));
        ASSERT_NE(control, nullptr);
        const QPoint p = globalRect(control).center();
        int t = QTest::lastMouseTimestamp + 1000;
        buttonAt(p, true, t);
        buttonAt(p, false, t + 40);
        QApplication::processEvents();
        for (const QPoint& moved : g.clicks) {
          t += 80;
          buttonAt(p + moved, true, t);
          QApplication::processEvents();
          buttonAt(p + moved, false, t + 40);
          QApplication::processEvents();
        }
        QTest::lastMouseTimestamp = t + 2000;
        settle();
        QPointer<QDialog> d = topDialog();
        ASSERT_FALSE(d.isNull()) << "a later click closed the dialog";
        EXPECT_TRUE(build() == before) << "a later click changed the build";
        EXPECT_EQ(page().model().label.toStdString(), label.toStdString());
        if (auto* picker = qobject_cast<qm::PickerDialog*>(d.data())) {
          EXPECT_EQ(QApplication::focusWidget(), picker->currentEntry()) << classOf(QApplication::focusWidget());
        }
      }();
      closeLeftOvers();
      page().drawerHost().closeDrawer();
    }
}

// A dialog that opens over another by no click of its own (a slow share
// reply over the weapon picker) gives the focus back, when it closes, to the
// control that had it in the dialog below, scrolled into view.
TEST_F(DialogEdgesTest, ADialogClosedOverAnotherGivesTheFocusBackWhereItWas) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  const qmtest::DialogKind* share = nullptr;
  for (const qmtest::DialogKind& k : qmtest::dialogKinds())
    if (std::string(k.name) == "share link") share = &k;
  ASSERT_NE(share, nullptr);
  for (const int steps : {0, 2}) {
    SCOPED_TRACE(steps == 0 ? "the picker as a click opened it" : "the focus moved by the arrow keys");
    [&] {
      clickAt(globalRect(revealed(equipment()->weaponCard())).center());
      QPointer<qm::PickerDialog> picker =
          qobject_cast<qm::PickerDialog*>(qmtest::waitForDialog([&] { return topDialog(); }));
      ASSERT_FALSE(picker.isNull());
      qmtest::settleLayouts();
      for (int i = 0; i < steps; ++i) press(Qt::Key_Down);
      QWidget* was = QApplication::focusWidget();
      ASSERT_TRUE(within(was, picker)) << classOf(was);
      // The wheel takes it out of sight.
      auto* area = picker->findChild<QScrollArea*>();
      ASSERT_NE(area, nullptr);
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      qmtest::settleLayouts();
      ASSERT_FALSE(globalRect(area->viewport()).contains(globalRect(was)));

      QPointer<QDialog> over = share->open(*this, page(), *frame);
      ASSERT_TRUE(QTest::qWaitFor([&] { return over->isVisible(); }, qmtest::kHangGuardMs));
      EXPECT_TRUE(within(QApplication::focusWidget(), over));
      press(Qt::Key_Escape);
      ASSERT_TRUE(QTest::qWaitFor([&] { return over.isNull() || !over->isVisible(); }, qmtest::kHangGuardMs));
      settle();
      EXPECT_EQ(QApplication::focusWidget(), was) << classOf(QApplication::focusWidget());
      EXPECT_TRUE(globalRect(area->viewport()).contains(globalRect(was))) << "out of view";
    }();
    closeLeftOvers();
  }
}

// The same for the controls that open one of Qt's own dialogs: the second
// click reaches the file dialog (or the window it blocks) and picks nothing.
TEST_F(DialogEdgesTest, ADoubleClickOnAnOpenerOfAFileDialogPicksNothing) {
  // Folders full of files: the second click may land on one of them.
  QTemporaryDir home;
  for (int i = 0; i < 60; ++i) {
    QFile f(home.filePath(QString("build%1.txt").arg(i)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a build code");
  }
  const QByteArray oldHome = qgetenv("HOME");
  const QString oldCurrent = QDir::currentPath();
  qputenv("HOME", home.path().toUtf8());
  QDir::setCurrent(home.path());
  const std::vector<const char*> keys = {"Export Data", "Import Data"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    QWidget* control = revealed(pageButton(key));
    ASSERT_NE(control, nullptr);
    const std::string before = build();
    bool open = false;
    doubleClickAt(globalRect(control).center(), [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) {
          open = true;
          f->reject();
        }
    });
    EXPECT_TRUE(open) << "the second click closed the file dialog";
    settle();
    EXPECT_TRUE(build() == before) << "the second click changed the build";
  }
  QDir::setCurrent(oldCurrent);
  qputenv("HOME", oldHome);
}

// The pickers from the keyboard: the focus starts on the entry in use, the
// arrow keys and Tab go round every entry (each scrolled into view), and
// Enter or Space picks the entry with the focus.
TEST_F(DialogEdgesTest, ThePickersWorkFromTheKeyboard) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  struct Case {
    const char* name;
    Qt::Key step;
    Qt::KeyboardModifiers modifiers;
    Qt::Key pick;
  };
  const Case cases[] = {{"Down, Enter", Qt::Key_Down, {}, Qt::Key_Return},
                        {"Up, Space", Qt::Key_Up, {}, Qt::Key_Space},
                        {"Tab, Enter", Qt::Key_Tab, {}, Qt::Key_Enter},
                        {"Shift+Tab, Space", Qt::Key_Backtab, Qt::ShiftModifier, Qt::Key_Space}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<qm::PickerDialog> picker = qm::openSetPickerB(page().context());
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, qmtest::kHangGuardMs));
    qmtest::settleLayouts();
    const QList<QWidget*> entries = picker->findChildren<QWidget*>("pickerEntry");
    ASSERT_EQ(entries.size(), picker->entryCount());
    ASSERT_NE(picker->currentEntry(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), picker->currentEntry()) << classOf(QApplication::focusWidget());
    auto* area = picker->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QSet<QWidget*> reached;
    for (int i = 0; i < entries.size() + 3; ++i) {
      press(c.step, c.modifiers);
      QWidget* f = QApplication::focusWidget();
      ASSERT_TRUE(entries.contains(f)) << "after " << i + 1 << ": " << classOf(f);
      reached << f;
      EXPECT_TRUE(globalRect(area->viewport()).contains(globalRect(f))) << "out of view after " << i + 1;
    }
    EXPECT_EQ(reached.size(), entries.size());
    // On to an entry not in use, and picked.
    while (QApplication::focusWidget() == picker->currentEntry()) press(c.step, c.modifiers);
    const std::string chosen = QApplication::focusWidget()->property("setKey").toString().toStdString();
    ASSERT_NE(chosen, state().artifactBselect);
    press(c.pick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker.isNull() || !picker->isVisible(); }, qmtest::kHangGuardMs));
    EXPECT_EQ(state().artifactBselect, chosen);
    EXPECT_EQ(page().model().label, "user1");
    settle();
  }
}

// Assistive technology hears each control of the sub-stat editor by a name
// of its own that names its stat, each picker entry as a button named by its
// set or weapon, and the import dialog's "import" as a button it can press.
TEST_F(DialogEdgesTest, TheDialogsControlsAreNamedButtons) {
  QPointer<qm::SubStatEditor> editor = qm::openSubStatEditor(page().context(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return editor->isVisible(); }, qmtest::kHangGuardMs));
  QSet<QString> names;
  for (int i = 0; i < qm::kSubStatCount; ++i) {
    const qm::SubStatEditor::Row& row = editor->row(i);
    const qm::SubStatRow& info = qm::subStatRows()[static_cast<std::size_t>(i)];
    const QString stat =
        T(info.word) + QString::fromUtf8(info.suffix.data(), qsizetype(info.suffix.size())).remove(':');
    for (QWidget* w : std::initializer_list<QWidget*>{row.tick, row.left, row.right}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr);
      const QString name = a->text(QAccessible::Name);
      EXPECT_TRUE(name.contains(stat)) << "row " << i << " " << classOf(w) << ": \"" << name.toStdString() << "\"";
      names << name;
    }
  }
  EXPECT_EQ(names.size(), 3 * qm::kSubStatCount);
  editor->reject();
  settle();

  QPointer<qm::PickerDialog> picker = qm::openWeaponPicker(page().context());
  ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }, qmtest::kHangGuardMs));
  for (QWidget* entry : picker->findChildren<QWidget*>("pickerEntry")) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), entry->findChild<QLabel*>("pickerName")->text().toStdString());
  }
  picker->reject();
  settle();

  page().context().openImportDialog();
  QPointer<qm::ImportDialog> import = qmtest::findShown<qm::ImportDialog>(window());
  ASSERT_FALSE(import.isNull());
  import->uidField()->clear();
  state().uid.clear();
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(import->importButton());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name).toStdString(), T("import").toStdString());
  QAccessibleActionInterface* actions = button->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // Pressed, it does what a tap does: here, with no service set up, say so.
  actions->doAction(QAccessibleActionInterface::pressAction());
  qm::SnackBarHost* host = qm::SnackBarHost::of(page().frame());
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, qmtest::kHangGuardMs));
  const QString told = host->text();
  host->hideCurrent();
  clickAt(globalRect(import->importButton()).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(host->text().toStdString(), told.toStdString());
  host->hideCurrent();
  import->reject();
}

// A notice that stays (the refused stored build's, a day long) never covers
// a dialog: at 1000 x 700 each dialog stands above it, whether the notice
// came first or the dialog, and is back in the middle at its own size once
// the notice is gone.
class NoticeBesideDialogTest : public DialogEdgesTest {
 protected:
  NoticeBesideDialogTest() {}
  void SetUp() override {
    DialogEdgesTest::SetUp();
    window()->resize(1000, 700);
    qmtest::settleLayouts();
  }
  qm::SnackBarHost* showRefusedBuildNotice() {
    qm::BuildResult r;
    r.fault = qm::BuildFault::badValue;
    r.faultKey = "weaponlv";
    qm::showNotice(qm::pageNoticeSink(page().context()), qm::refusedBuildNotice(r, "{\"weaponlv\":\"x\"}"));
    qmtest::settleLayouts();
    return qm::SnackBarHost::of(page().frame());
  }
};

TEST_F(NoticeBesideDialogTest, ADialogStandsClearOfANoticeThatStays) {
  for (const bool noticeFirst : {true, false})
    for (const qmtest::DialogKind& kind : qmtest::dialogKinds()) {
      SCOPED_TRACE(std::string(kind.name) + (noticeFirst ? ", the notice first" : ", the dialog first"));
      qm::SnackBarHost* host = noticeFirst ? showRefusedBuildNotice() : nullptr;
      QPointer<QDialog> d = kind.open(*this, page(), *frame);
      ASSERT_FALSE(d.isNull());
      ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
      qmtest::settleLayouts();
      const QSize own = d->size();
      if (!noticeFirst) host = showRefusedBuildNotice();
      ASSERT_TRUE(host->isVisible());
      const QRect notice = globalRect(host);
      EXPECT_FALSE(globalRect(d).intersects(notice))
          << "dialog " << globalRect(d).bottom() << ", notice from " << notice.top();
      EXPECT_TRUE(globalRect(window()).contains(globalRect(d)));

      host->hideCurrent();
      qmtest::settleLayouts();
      expectCentred(d);
      if (!noticeFirst) {
        EXPECT_EQ(d->size(), own);
      }
      d->reject();
      closeLeftOvers();
    }
}

// The part of `w` that shows in its window: its rectangle cut by each
// parent's, in window coordinates.
QRect shownPart(const QWidget* w) {
  QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    r &= QRect(p->isWindow() ? QPoint(0, 0) : p->mapTo(p->window(), QPoint(0, 0)), p->size());
  return r;
}

bool seenWhole(const QWidget* w) { return shownPart(w) == QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The heading that shows the dialog's title.
QLabel* headingOf(const QDialog* d) {
  for (QLabel* l : d->findChildren<QLabel*>())
    if (l->isVisible() && l->text() == d->windowTitle()) return l;
  return nullptr;
}

QString nameOf(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

// Whether `w` looks otherwise with the focus than without it.
bool focusIsSeen(QWidget* w) {
  const QImage focused = w->grab().toImage();
  w->clearFocus();
  const QImage unfocused = w->grab().toImage();
  w->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  return focused != unfocused;
}

// A stop Tab landed on is in view: whole where its pane has the room for it,
// else from its top.
void expectBroughtIntoView(const QWidget* stop) {
  const QRect r(stop->mapTo(stop->window(), QPoint(0, 0)), stop->size());
  const QRect seen = shownPart(stop);
  const QScrollArea* pane = nullptr;
  for (const QWidget* p = stop->parentWidget(); p && !pane; p = p->parentWidget())
    if (auto* area = qobject_cast<const QScrollArea*>(p); area && area->widget()) pane = area;
  EXPECT_EQ(seen.top(), r.top()) << classOf(stop) << " at " << r.y() << ".." << r.bottom();
  EXPECT_TRUE(seen == r || (pane && r.height() > pane->viewport()->height()))
      << classOf(stop) << " at " << r.y() << ".." << r.bottom() << ", seen to " << seen.bottom();
}

// In a window too small for a dialog, the dialog's contents scroll. It opens
// at its top all the same, its title in view and nothing in it scrolled
// (but a picker's list, at the choice in use), in each language. The focus
// is on a control seen whole; where none is, on the pane that scrolls, named
// by the dialog's title and ringed, and Tab goes on from there, each stop
// brought into view. A key typed goes where the user sees it.
TEST_F(DialogEdgesTest, EachDialogOpensAtItsTopWithItsFocusInView) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  for (const QSize size : {QSize(1000, 700), QSize(1280, 800)}) {
    window()->resize(size);
    qmtest::settleLayouts();
    for (const char* language : {"en", "zh_CN", "ja"}) {
      setLocale(language);
      for (const qmtest::DialogKind& kind : qmtest::dialogKinds()) {
        SCOPED_TRACE(testing::Message() << kind.name << " in " << language << " at " << size.width() << "x"
                                        << size.height());
        QPointer<QDialog> d = qmtest::openShown(kind, *this, page(), *frame);
        ASSERT_FALSE(d.isNull());
        const QLabel* heading = headingOf(d);
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(seenWhole(heading)) << "the title at " << heading->mapTo(window(), QPoint(0, 0)).y();
        if (!qobject_cast<qm::PickerDialog*>(d.data())) {
          for (QScrollArea* area : d->findChildren<QScrollArea*>())
            for (const QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
              EXPECT_EQ(bar->value(), bar->minimum()) << classOf(area->widget()) << " scrolled";
        }

        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(within(f, d)) << classOf(f);
        const QRect whole(f->mapTo(window(), QPoint(0, 0)), f->size());
        EXPECT_TRUE(seenWhole(f)) << classOf(f) << " at " << whole.y() << ".." << whole.bottom() << ", the dialog "
                                  << d->y() << ".." << d->geometry().bottom();
        EXPECT_FALSE(nameOf(f).isEmpty()) << classOf(f);
        auto* pane = qobject_cast<QScrollArea*>(f);
        if (!pane) {
          d->reject();
          closeLeftOvers();
          continue;
        }
        EXPECT_EQ(nameOf(pane).toStdString(), d->windowTitle().toStdString());
        EXPECT_TRUE(focusIsSeen(pane)) << "no ring";
        // On from a pane that holds controls to the first, brought into view.
        const QList<QWidget*> inside = pane->widget()->findChildren<QWidget*>();
        if (std::any_of(inside.cbegin(), inside.cend(), takesFocus)) {
          press(Qt::Key_Tab);
          QWidget* stop = QApplication::focusWidget();
          ASSERT_TRUE(within(stop, pane->widget())) << classOf(stop);
          expectBroughtIntoView(stop);
        }
        // The name follows the title.
        d->setWindowTitle(d->windowTitle() + " 2");
        EXPECT_EQ(nameOf(pane).toStdString(), d->windowTitle().toStdString());
        d->reject();
        closeLeftOvers();
      }
    }
  }
}

// In a dialog as on the page, Tab and Shift+Tab bring each stop into view by
// the one rule: whole where its pane has the room, else from its top (the
// damage card's picture, taller than the window, not around its middle).
TEST_F(DialogEdgesTest, TabBringsEachStopOfADialogIntoView) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  window()->resize(1000, 700);
  qmtest::settleLayouts();
  for (const qmtest::DialogKind& kind : qmtest::dialogKinds()) {
    SCOPED_TRACE(kind.name);
    QPointer<QDialog> d = qmtest::openShown(kind, *this, page(), *frame);
    ASSERT_FALSE(d.isNull());
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
      for (int i = 0; i < 8; ++i) {
        press(key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* stop = QApplication::focusWidget();
        ASSERT_TRUE(within(stop, d)) << classOf(stop);
        expectBroughtIntoView(stop);
      }
    d->reject();
    closeLeftOvers();
  }
}

// The import dialog from the keyboard: a ring shows the character card with
// the focus; Enter in the id field imports, as the button does, its
// countdown starting; Enter on a card picks it, as Space does.
TEST_F(DialogEdgesTest, TheImportDialogShowsItsFocusedCardAndImportsOnEnter) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  page().context().model.showcaseCharacters[0] = state().character;
  page().context().model.showcaseCharacters[2] = state().character;
  qm::SnackBarHost* host = qm::SnackBarHost::of(page().frame());
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
    SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "keypad Enter");
    page().context().openImportDialog();
    QPointer<qm::ImportDialog> d = qobject_cast<qm::ImportDialog*>(
        qmtest::waitForDialog([&] { return qmtest::findShown<qm::ImportDialog>(window()); }));
    ASSERT_FALSE(d.isNull());
    ASSERT_EQ(d->cards().size(), 2u);
    for (QToolButton* card : d->cards()) {
      card->setFocus(Qt::TabFocusReason);
      EXPECT_TRUE(focusIsSeen(card)) << "no ring on " << card->objectName().toStdString();
    }

    d->cards()[1]->setFocus(Qt::TabFocusReason);
    press(key, modifiers);
    // Picked with nothing fetched yet: it says so, and nothing is imported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host->isVisible(); }, qmtest::kHangGuardMs));
    EXPECT_TRUE(host->text().contains("no showcase has been fetched")) << host->text().toStdString();
    EXPECT_EQ(d->importButton()->state(), qm::ButtonState::Idle);
    host->hideCurrent();

    d->uidField()->setFocus(Qt::TabFocusReason);
    d->uidField()->clear();
    QTest::keyClicks(d->uidField(), "812345678");
    press(key, modifiers);
    EXPECT_EQ(d->importButton()->state(), qm::ButtonState::Busy);
    EXPECT_EQ(state().uid, "812345678");
    host->hideCurrent();
    d->reject();
    closeLeftOvers();
  }
}

// An in-window dialog opened from another dialog closes with it when that
// one is deleted, and the focus is not lost; a dialog deleted while it shows
// gives the focus back to its opener as closing it does.
TEST_F(DialogEdgesTest, ADialogGoesWithItsParentAndGivesTheFocusBackWhenDeleted) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  QWidget* opener = revealed(pageButton("Import from uid"));
  ASSERT_NE(opener, nullptr);

  clickAt(globalRect(opener).center());
  QPointer<QDialog> first = qmtest::waitForDialog([&] { return topDialog(); });
  ASSERT_FALSE(first.isNull());
  QPointer<qm::InWindowDialog> second = new qm::InWindowDialog(first);
  second->setWindowTitle("Second");
  auto* ok = new QPushButton("OK", second);
  (new QVBoxLayout(second))->addWidget(ok);
  second->open();
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->isVisible(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(within(QApplication::focusWidget(), second));
  ASSERT_EQ(DialogLayer::shownOver(window()).size(), 2);

  delete first.data();
  QApplication::processEvents();
  EXPECT_TRUE(second.isNull() || !second->isVisible());
  EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
  EXPECT_EQ(window()->focusWidget(), opener) << classOf(window()->focusWidget());
  qmtest::runPosted();
  EXPECT_TRUE(second.isNull());

  // Deleted while it shows, opened from a control that takes no focus.
  clickAt(globalRect(revealed(equipment()->setCard(1))).center());
  QPointer<QDialog> picker = qmtest::waitForDialog([&] { return topDialog(); });
  ASSERT_FALSE(picker.isNull());
  delete picker.data();
  QApplication::processEvents();
  EXPECT_TRUE(DialogLayer::shownOver(window()).isEmpty());
  QWidget* focused = window()->focusWidget();
  EXPECT_TRUE(takesFocus(focused)) << classOf(focused);
  EXPECT_TRUE(within(focused, named(equipment(), "artifactCard"))) << classOf(focused);
}

// The app's file dialogs (Export Data, Import Data, Save Card) show their
// side bar whole, and every column of their file list but the names whole,
// each header whole too, in each language.
TEST_F(DialogEdgesTest, TheFileDialogsShowTheirColumnsWholeOverTheirWindow) {
  QTemporaryDir folder;
  for (const char* name : {"a build with a rather long name of its own.txt", "card.png"}) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* caption;
    std::function<QString(QWidget*, const QString&, const QString&)> run;
  };
  const Case cases[] = {
      {"Export Data",
       [](QWidget* p, const QString& c, const QString& dir) { return qm::chooseSaveFileName(p, c, dir + "/b.json"); }},
      {"Import Data",
       [](QWidget* p, const QString& c, const QString& dir) { return qm::chooseOpenFileName(p, c, dir); }},
      {"Save Card", [](QWidget* p, const QString& c,
                       const QString& dir) { return qm::chooseSaveFileName(p, c, dir + "/card.png", "PNG (*.png)"); }},
  };
  // A window off the middle of the screen, with room around it.
  const QRect screen = window()->screen()->availableGeometry();
  window()->setGeometry(screen.x() + 10, screen.y() + 30, screen.width() - 60, screen.height() - 40);
  for (const char* language : {"en", "ja", "zh_CN"}) {
    SCOPED_TRACE(language);
    setLocale(language);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.caption);
      bool looked = false;
      QTimer::singleShot(0, window(), [&] {
        QFileDialog* d = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
              for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
              return d != nullptr;
            },
            qmtest::kHangGuardMs));
        auto* tree = d->findChild<QTreeView*>("treeView");
        auto* side = d->findChild<QListView*>("sidebar");
        ASSERT_TRUE(tree && side);
        if (!tree->isVisible()) d->setViewMode(QFileDialog::Detail);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, qmtest::kHangGuardMs));
        qmtest::settleLayouts();
        QHeaderView* header = tree->header();
        int columns = 0;
        for (int i = 0; i < header->count(); ++i) {
          if (header->isSectionHidden(i)) continue;
          columns += header->sectionSize(i);
          const QString title = tree->model()->headerData(i, Qt::Horizontal).toString();
          int needed = header->sectionSizeHint(i);
          if (i > 0) needed = std::max(needed, static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(i));
          EXPECT_GE(header->sectionSize(i), needed) << "column " << i << " (" << title.toStdString() << ")";
        }
        EXPECT_LE(columns, tree->viewport()->width());
        EXPECT_GE(side->viewport()->width(), static_cast<QAbstractItemView*>(side)->sizeHintForColumn(0)) << "side bar";
        EXPECT_LE(d->frameGeometry().width(), d->screen()->availableGeometry().width());
        // Over the middle of its window, wherever the window manager would put it.
        const QPoint off = d->geometry().center() - window()->geometry().center();
        EXPECT_LE(std::abs(off.x()), 8) << off.x();
        EXPECT_LE(std::abs(off.y()), 40) << off.y();
        looked = true;
        d->reject();
      });
      EXPECT_TRUE(c.run(window(), T(c.caption), folder.path()).isEmpty());
      EXPECT_TRUE(looked);
    }
  }
  setLocale("en");
}

}  // namespace
