// What a new player meets first: the wheel scrolls the page (a slider,
// drop-down or number box under the pointer changes only once it has focus),
// the drawer and its dialogs are complete and close as expected.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "appcore/buildcode.h"
#include "appcore/contrast.h"
#include "appcore/themes.h"
#include "app/drawer.h"
#include "mainpage/homepage.h"
#include "app/mainwindow.h"
#include "app/themestore.h"
#include "calc/artifactsets.h"
#include "calc/weapontable.h"
#include "dialogs/importdialog.h"
#include "dialogs/pickerdialog.h"
#include "dialogs/setpicker.h"
#include "dialogs/showcaseimport.h"
#include "dialogs/substateditor.h"
#include "dialogs/weaponpicker.h"
#include "mainpage/enemypanel.h"
#include "mainpage/equipmentcolumn.h"
#include "mainpage/frame.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "widgets/picturecard.h"
#include "widgets/translator.h"
#include "widgets/wheelguard.h"

namespace {

using namespace qm;

class FirstUseTest : public qmtest::StartedPageTest {
 protected:
  FirstUseTest() : StartedPageTest({1000, 700}) {}  // one scrolling page

  // One notch of the wheel over the middle of `w`, downwards.
  static void wheel(QWidget* w, int notches = -1) {
    const QPointF local(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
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
  // Opens "Import from uid" as the page does.
  ImportDialog* openImportDialog() {
    if (!app->page().context().openImportDialog) return nullptr;
    app->page().context().openImportDialog();
    refresh();
    return app->window().findChild<ImportDialog*>();
  }
};

TEST_F(FirstUseTest, UnfocusedControlsLeaveTheBuildAloneAndTheWheelScrolls) {
  const auto all = controls();
  int sliders = 0, combos = 0;
  for (QWidget* c : all) {
    sliders += qobject_cast<QAbstractSlider*>(c) != nullptr;
    combos += qobject_cast<QComboBox*>(c) != nullptr;
  }
  ASSERT_GT(sliders, 10);
  ASSERT_GT(combos, 3);
  const std::string before = build();
  for (QWidget* c : all) {
    for (int notches : {-1, 1, -3}) wheel(c, notches);
    refresh();
    ASSERT_TRUE(build() == before) << "a wheel over an unfocused " << c->metaObject()->className()
                                   << " changed the build";
  }
}

TEST_F(FirstUseTest, AWheelOverAControlScrollsTheAreaAroundIt) {
  // Find a control inside an area that can scroll down and is at the top.
  for (QWidget* c : controls()) {
    QAbstractScrollArea* area = nullptr;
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

TEST_F(FirstUseTest, AFocusedControlTakesTheWheel) {
  QAbstractSlider* slider = nullptr;
  QComboBox* combo = nullptr;
  for (QWidget* c : controls()) {
    if (!slider) slider = qobject_cast<QAbstractSlider*>(c);
    if (!combo) combo = qobject_cast<QComboBox*>(c);
  }
  ASSERT_NE(slider, nullptr);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->focusPolicy() & Qt::WheelFocus, Qt::StrongFocus) << "a wheel turn must not focus it";

  app->window().activateWindow();
  slider->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(slider->hasFocus());
  slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) / 2);
  const int was = slider->value();
  wheel(slider, 1);
  EXPECT_NE(slider->value(), was);
}

TEST_F(FirstUseTest, NotificationsWithoutNoticesSaySo) {
  for (auto [locale, text] :
       {std::pair<const char*, const char*>{"en", "No notices"}, {"ja", "お知らせはありません"}}) {
    app->translator().setLocale(*parseSavedLocale(locale));
    app->page().drawerHost().onNotifications();
    auto* dlg = app->window().findChild<QDialog*>("notificationsDialog");
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->findChild<QLabel*>("historyText")->text(), text);
    delete dlg;
  }
}

TEST_F(FirstUseTest, EscapeClosesTheDrawerWhichMarksTheLanguageInUse) {
  app->page().drawerHost().openDrawer();
  refresh();
  ASSERT_TRUE(app->page().drawerHost().isDrawerOpen());
  auto* drawer = app->window().findChild<Drawer*>();
  ASSERT_NE(drawer, nullptr);
  EXPECT_TRUE(drawer->english()->isMarked());
  EXPECT_FALSE(drawer->chinese()->isMarked());
  drawer->chinese()->click();
  refresh();
  EXPECT_TRUE(drawer->chinese()->isMarked());
  EXPECT_FALSE(drawer->english()->isMarked());

  app->window().activateWindow();
  QTest::keyClick(&app->window(), Qt::Key_Escape);
  EXPECT_FALSE(app->page().drawerHost().isDrawerOpen());
}

TEST_F(FirstUseTest, ImportDialogHasNoEmptyCardRowOrStrayScrollBar) {
  ImportDialog* dlg = openImportDialog();
  ASSERT_NE(dlg, nullptr);
  auto* cards = dlg->findChild<QScrollArea*>("showcaseCards");
  ASSERT_NE(cards, nullptr);
  EXPECT_TRUE(dlg->cards().empty());
  EXPECT_FALSE(cards->isVisibleTo(dlg)) << "an empty card row takes no room";
  EXPECT_NE(cards->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  dlg->close();
}

// The dialog ends in a full-width bar, 50 high, in the theme's primary colour
// with the showcase logo inside it.
TEST_F(FirstUseTest, ImportDialogEndsInTheLogoBar) {
  select("faylinne");
  ImportDialog* dlg = openImportDialog();
  ASSERT_NE(dlg, nullptr);
  auto* bar = dlg->findChild<QLabel*>("showcaseLogoBar");
  ASSERT_NE(bar, nullptr);
  dlg->show();
  qmtest::settleLayouts();
  EXPECT_EQ(bar->height(), 50);
  EXPECT_EQ(bar->width(), dlg->width());
  EXPECT_EQ(bar->geometry().bottom(), dlg->height() - 1);
  ASSERT_FALSE(bar->pixmap().isNull());
  EXPECT_LE(bar->pixmap().deviceIndependentSize().height(), 50);
  const QImage shot = bar->grab().toImage();
  const QColor primary = app->themes().current().primary;
  EXPECT_EQ(QColor(shot.pixel(2, 2)), primary);
  int logoPixels = 0;
  for (int x = 0; x < shot.width(); ++x)
    if (QColor(shot.pixel(x, shot.height() / 2)) != primary) ++logoPixels;
  EXPECT_GT(logoPixels, 50);
  dlg->close();
}

TEST_F(FirstUseTest, TheAppBarTakesTheColourOfTheChosenCharacter) {
  QWidget* bar = app->window().findChild<QWidget*>("appBar");
  ASSERT_NE(bar, nullptr);
  for (const char* character : {"callisra", "faylinne", "tervane"}) {
    // Also while the window is hidden, as at start-up or in a screenshot tool.
    if (character == std::string_view("callisra")) app->window().hide();
    select(character);
    app->window().show();
    refresh();
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(app->themes().currentIndex(), findCharacter(character)->color) << character;
    EXPECT_EQ(QColor(shot.pixel(bar->width() / 3, 4)), app->themes().current().secondary) << character;
  }
}

// Every coloured text of the page reads on its ground in every theme (each
// theme is also a character, with its own damage lines): the version label
// on its white box, the app bar title, the element names of the resistance
// row and every label of columns 2 to 4 given a colour of its own, checked
// on the darkest column tint; the buttons' white text on their fill.
TEST_F(FirstUseTest, EveryColouredTextReadsInEveryTheme) {
  auto* pageFrame = qobject_cast<PageFrame*>(app->page().frame());
  ASSERT_NE(pageFrame, nullptr);
  auto* resistance = app->window().findChild<EnemyResistanceCard*>();
  ASSERT_NE(resistance, nullptr);
  auto rgb = [](const QColor& c) { return static_cast<std::uint32_t>(c.rgb() & 0xFFFFFFu); };
  auto needed = [](const QLabel* l) { return neededContrast(l->font().pixelSize(), l->font().bold()); };
  auto text = [](const QLabel* l) { return l->palette().color(QPalette::WindowText); };
  int coloured = 0;
  // One theme per character; the index after the last is the plain fallback theme.
  for (int theme = 0; theme <= static_cast<int>(kCharacterCount); ++theme) {
    SCOPED_TRACE(testing::Message() << "theme " << theme);
    // Each character's theme through the character; the plain theme set on its own.
    const auto roster = characterinfo();
    const auto owner =
        std::find_if(roster.begin(), roster.end(), [&](const CharacterInfo& c) { return c.color == theme; });
    if (owner != roster.end()) {
      select(owner->key);
    } else {
      app->themes().setTheme(theme);
      refresh();
    }
    ASSERT_EQ(app->themes().currentIndex(), theme);
    const Theme& t = app->themes().current();
    QLabel* version = pageFrame->versionLabel();
    EXPECT_GE(contrastRatio(rgb(text(version)), 0xFFFFFF), needed(version));
    for (QLabel* l : pageFrame->findChildren<QLabel*>()) {
      if (!l->isVisibleTo(pageFrame) || l->text().isEmpty()) continue;
      if (l->parentWidget() && l->parentWidget()->objectName() == "appBar") {
        EXPECT_GE(contrastRatio(rgb(text(l)), rgb(t.secondary)), needed(l)) << l->text().toStdString();
      }
      bool inCards = false;
      for (int c = 1; c <= 3; ++c) inCards = inCards || pageFrame->column(c)->isAncestorOf(l);
      if (!inCards || !l->property("qmTextColor").isValid()) continue;
      ++coloured;
      EXPECT_GE(contrastRatio(rgb(text(l)), kCardTextGround), needed(l)) << l->text().toStdString();
    }
    const auto& colours = resistance->resistances()->colors();
    for (std::size_t i = 0; i < colours.size(); ++i)
      EXPECT_GE(contrastRatio(rgb(colours[i]), kCardTextGround), kTextContrast)
          << resistance->resistances()->names()[static_cast<qsizetype>(i)].toStdString();
    for (QPushButton* b : pageFrame->column(4)->findChildren<QPushButton*>()) {
      EXPECT_TRUE(b->styleSheet().contains(t.primaryText.name(), Qt::CaseInsensitive));
      EXPECT_GE(contrastRatio(rgb(t.onPrimary), rgb(t.primaryText)), kTextContrast);
      EXPECT_GE(contrastRatio(rgb(t.onPrimary), rgb(t.primaryTextHover)), kTextContrast);
    }
  }
  EXPECT_GT(coloured, 100);  // the damage lines of every character were seen
}

// The sub-stat editor's tick boxes are large and drawn in a colour that
// stands out on white, also in the grey theme of the custom character.
TEST_F(FirstUseTest, SubStatTickBoxesAreLargeAndClear) {
  for (int theme : {17, 16, 0}) {
    SCOPED_TRACE(testing::Message() << "theme " << theme);
    app->themes().setTheme(theme);
    SubStatEditor editor(app->state(), 1, app->translator(), [](const std::optional<QString>&) {});
    editor.show();
    QApplication::processEvents();
    auto* tick = editor.findChild<QCheckBox*>("tick");
    ASSERT_NE(tick, nullptr);
    QStyleOptionButton o;
    o.initFrom(tick);
    const QRect box = tick->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, tick);
    EXPECT_GE(box.width(), 20);
    EXPECT_GE(box.height(), 20);
    const QImage shot = tick->grab().toImage();
    const QColor border = shot.pixelColor(box.left() + 1, box.center().y());
    EXPECT_GE(contrastRatio(border.rgb() & 0xFFFFFFu, 0xFFFFFF), kLargeTextContrast) << border.name().toStdString();
  }
}

TEST_F(FirstUseTest, EveryPictureOfTheBuildIsNamedInTheLanguageInUse) {
  auto* column = app->window().findChild<EquipmentColumn*>();
  ASSERT_NE(column, nullptr);
  for (const char* locale : {"en", "zh_CN"}) {
    setLocale(locale);
    std::vector<PictureCard*> pictures = {column->weaponCard(), column->setCard(0), column->setCard(1)};
    for (int piece = 1; piece <= 5; ++piece) pictures.push_back(column->pieceRow(piece).icon);
    for (PictureCard* p : pictures) {
      EXPECT_FALSE(p->toolTip().isEmpty()) << locale << " " << p->imagePath().toStdString();
      // A card that opens a picker says so before the name it shows.
      EXPECT_TRUE(p->accessibleName().endsWith(p->toolTip())) << p->accessibleName().toStdString();
    }
    EXPECT_EQ(column->weaponCard()->toolTip(), T(weaponName(app->state().weapon)));
    EXPECT_EQ(column->setCard(0)->toolTip(), T(artifactSetName(app->state().artifactAselect)));
  }
  EXPECT_NE(column->setCard(0)->toolTip(), QString::fromStdString(app->state().artifactAselect))
      << "a translated name, not the key";
}

TEST_F(FirstUseTest, PickersMarkTheCurrentChoice) {
  std::unique_ptr<PickerDialog> weapons(makeWeaponPicker(app->state(), app->translator()));
  ASSERT_NE(weapons->currentEntry(), nullptr);
  EXPECT_EQ(weapons->currentEntry()->property("weaponKey").toString().toStdString(), app->state().weapon);
  app->state().artifactBselect = "nacrelle";
  std::unique_ptr<PickerDialog> sets(makeSetPicker(app->state(), 'B', app->translator()));
  ASSERT_NE(sets->currentEntry(), nullptr);
  EXPECT_EQ(sets->currentEntry()->property("setKey").toString(), "nacrelle");
}

}  // namespace

// A drawer row shows the focus shade only for focus from the keyboard: tapped
// with the mouse, the Notifications row gets the focus back when its dialog
// closes but is drawn as the rows beside it.
TEST_F(FirstUseTest, DrawerRowIsShadedAfterItsDialogOnlyWhenReachedByKeyboard) {
  struct Case {
    const char* name;
    bool byKeyboard;
    bool shaded;
  };
  const Case cases[] = {{"tapped", false, false}, {"tabbed to", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->page().drawerHost().openDrawer();
    refresh();
    Drawer* drawer = app->window().findChild<Drawer*>();
    ASSERT_NE(drawer, nullptr);
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    DrawerTile* row = drawer->notificationsBottom();
    DrawerTile* neighbour = drawer->officialWebsite();
    ASSERT_TRUE(row->isVisible() && neighbour->isVisible());
    if (c.byKeyboard) {
      row->setFocus(Qt::TabFocusReason);
      QTest::keyClick(row, Qt::Key_Space);
    } else {
      QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    }
    QWidget* dialog = app->window().findChild<QWidget*>("notificationsDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "reject"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // The window system gives the focus back to the row as the window is
    // active again (offscreen it does not).
    app->window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window()));
    row->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(row->hasFocus());
    // The pointer rests elsewhere, as after a tap on the dialog's button.
    QTest::mouseMove(&app->window(), QPoint(app->window().width() - 5, app->window().height() - 5));
    QApplication::processEvents();
    ASSERT_FALSE(row->underMouse());

    // The same point of each row, right of its texts.
    auto pixel = [](QWidget* w) { return w->grab().toImage().pixel(w->width() - 4, w->height() / 2); };
    EXPECT_EQ(pixel(row) != pixel(neighbour), c.shaded);
    app->page().drawerHost().closeDrawer();
    refresh();
  }
}
