// The page's Tab order from "Open the menu": every stop named, no scrolling
// pane that only holds other stops, the parts of the page in reading order,
// each stop scrolled into view with a ring, and Shift+Tab the same way back.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine.h"
#include "mainpage/equipmentcolumn.h"
#include "tests/ui/dialog_fixture.h"
#include "widgets/chip.h"
#include "widgets/expansiontile.h"
#include "widgets/hscroll.h"
#include "widgets/picturecard.h"
#include "widgets/speeddial.h"
#include "widgets/taparea.h"
#include "widgets/texts.h"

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

// Whether `b`, placed after `a` in one part of the page, stands before it
// as one reads: above it but for a column to its right, or to its left on
// the same line.
bool readsBefore(const QRect& b, const QRect& a) {
  const bool above = b.bottom()<a.top(), below = b.top()> a.bottom();
  return (above && b.left() <= a.right()) || (!above && !below && b.right() < a.left());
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

  // The parts of the page in the order one reads them: the app bar, the
  // controls (the character, the equipment, the enemy and the options), the
  // panels that only show, each column from its top, the page's buttons and
  // the speed dial. Each is named and placed by the widget that holds it.
  struct Part {
    const char* name;
    QWidget* holder;
  };
  std::vector<Part> readingOrder() {
    using Slot = qm::PageFrame::Slot;
    const auto slot = [&](const char* name, Slot s) { return Part{name, frame->slotWidget(s)}; };
    return {{"app bar", frame->findChild<QWidget*>("appBar")},
            slot("character column", Slot::characterColumn),
            slot("equipment", Slot::equipmentColumn),
            slot("enemy resistance", Slot::enemyResistancePanel),
            slot("enemy defence", Slot::enemyDefencePanel),
            slot("options", Slot::optionsPanel),
            slot("basic panel", Slot::basicPanel),
            slot("crit panel", Slot::critPanel),
            slot("DMG bonus panel", Slot::damagePlusPanel),
            slot("reaction panel", Slot::reactionPanel),
            {"damage panels' column", frame->column(3)},
            slot("normal attack panel", Slot::normalAttackPanel),
            slot("skill panel", Slot::skillPanel),
            slot("burst panel", Slot::burstPanel),
            slot("reactions panel", Slot::reactionsDamagePanel),
            {"page's buttons", frame->column(4)},
            {"speed dial", frame->speedDial()}};
  }
  // The index of the part `w` is in; past the end, none. The damage panels'
  // column stands for itself alone, its panels for the rest of it.
  std::size_t partOf(const QWidget* w) {
    const std::vector<Part> parts = readingOrder();
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i].holder == frame->column(3) ? w == parts[i].holder : within(w, parts[i].holder)) return i;
    return parts.size();
  }
  const char* partName(std::size_t i) {
    const std::vector<Part> parts = readingOrder();
    return i < parts.size() ? parts[i].name : "none of the page's parts";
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
  // Part after part as one reads the page, and in each part stop after stop.
  const std::vector<Part> parts = readingOrder();
  std::vector<int> perPart(parts.size() + 1, 0);
  for (std::size_t i = 0; i < round.size(); ++i) {
    const std::size_t p = partOf(round[i]);
    ++perPart[p];
    EXPECT_LT(p, parts.size()) << i + 1 << ": " << describe(round[i]);
    if (i > 0 && p < partOf(round[i - 1]))
      ADD_FAILURE() << i + 1 << ": " << describe(round[i]) << " after " << describe(round[i - 1]);
    if (i > 0 && p == partOf(round[i - 1]) && p < parts.size()) {
      const auto placed = [&](QWidget* w) { return QRect(w->mapTo(parts[p].holder, QPoint(0, 0)), w->size()); };
      EXPECT_FALSE(readsBefore(placed(round[i]), placed(round[i - 1])))
          << i + 1 << ": " << describe(round[i]) << " stands before " << describe(round[i - 1]);
    }
    EXPECT_TRUE(showsRing(focusedLooks[i], round[i]->grab().toImage()))
        << i + 1 << ": no focus ring to see on " << describe(round[i]);
  }
  const auto stopsIn = [&](std::string_view first, std::string_view last) {
    const auto named = [&](std::string_view n) {
      return std::find_if(parts.begin(), parts.end(), [&](const Part& q) { return q.name == n; }) - parts.begin();
    };
    return std::accumulate(perPart.begin() + named(first), perPart.begin() + named(last) + 1, 0);
  };
  for (const char* part : {"character column", "equipment", "options", "page's buttons", "speed dial"})
    EXPECT_GT(stopsIn(part, part), 0) << "no stop in " << part;
  EXPECT_GT(stopsIn("basic panel", "reactions panel"), 0) << "no stop in the panels";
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

// With every tile open, a chip that picks a number of stacks is told apart
// from every other stop by its name, though its text is a bare number.
class StackChipNamesTest : public qmtest::DialogTest {
 protected:
  StackChipNamesTest() : DialogTest({1600, 1000}) {}
};

TEST_F(StackChipNamesTest, AStackChipSharesItsNameWithNoOtherStop) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  // Each character's own weapon; sets whose 4-piece bonus stacks.
  struct Case {
    const char* character;
    const char* set;
  };
  for (const Case& c : {Case{"vorhun", "pyrelle"}, Case{"pellarn", "lustrovar"}, Case{"karveth", "aurivane"}})
    for (const char* language : {"en", "zh_CN"}) {
      SCOPED_TRACE(std::string(c.character) + " " + language);
      setLocale(language);
      select(c.character);
      qm::artifactstatcontrol(state(), "A", c.set);
      qm::artifactstatcontrol(state(), "B", c.set);
      refresh();
      for (auto* tile : frame->findChildren<qm::ExpansionTile*>()) tile->setExpanded(true);
      qmtest::settleLayouts();

      std::vector<QWidget*> stops;
      QWidget* menu = frame->findChild<QWidget*>("drawerButton");
      menu->setFocus(Qt::TabFocusReason);
      for (int i = 0; i < 600; ++i) {
        press(Qt::Key_Tab);
        QWidget* w = QApplication::focusWidget();
        if (!w || w == menu) break;
        stops.push_back(w);
      }
      std::map<QString, int> uses;
      for (QWidget* w : stops) ++uses[nameOf(w)];
      int stackChips = 0;
      for (QWidget* w : stops) {
        auto* chip = qobject_cast<qm::Chip*>(w);
        // One copy of the text: begin() and end() of two copies walk from
        // one buffer to another.
        const QString text = chip ? chip->text() : QString();
        if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isDigit(); })) {
          ++stackChips;
          EXPECT_EQ(uses[nameOf(w)], 1) << nameOf(w).toStdString();
        }
      }
      EXPECT_GT(stackChips, 4);
    }
}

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

namespace {

// A walk with every tile open, on characters whose tiles show option fields,
// indicators, amplified damage lines and a second drop-down of one caption,
// and through the damage card and the build browser: each stop is named,
// by a name no other stop has, with no description that says it again, and
// an indicator, which no tap changes, is not told as a control.
class EveryStopTest : public qmtest::DialogTest {
 protected:
  explicit EveryStopTest(QSize window = {1600, 1000}) : DialogTest(window) {}

  // The stops Tab meets from `from` until it is back there (or leaves `within`).
  std::vector<QWidget*> round(QWidget* from, QWidget* within = nullptr) {
    std::vector<QWidget*> stops{from};
    from->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 800; ++i) {
      press(Qt::Key_Tab);
      QWidget* w = QApplication::focusWidget();
      if (!w || w == from || (within && !within->isAncestorOf(w)) ||
          std::find(stops.begin(), stops.end(), w) != stops.end())
        break;
      stops.push_back(w);
    }
    return stops;
  }

  // The faults of the stops met, one line each.
  std::vector<std::string> faults(const std::vector<QWidget*>& stops) {
    std::vector<std::string> out;
    std::map<QString, int> uses;
    for (QWidget* w : stops) ++uses[nameOf(w)];
    for (QWidget* w : stops) {
      const QString name = nameOf(w);
      const std::string who = std::string(classOf(w)) + " \"" + name.toStdString() + "\"";
      if (name.trimmed().isEmpty()) out.push_back(who + ": no name");
      if (uses[name] > 1) out.push_back(who + ": named as another stop");
      const QString d = told(w, QAccessible::Description);
      if (!d.isEmpty() && (d == told(w, QAccessible::Value) || name.endsWith(d)))
        out.push_back(who + ": its description repeats it: " + d.toStdString());
      if (auto* chip = qobject_cast<qm::Chip*>(w); chip && chip->kind() == qm::Chip::Kind::indicator) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const QString state = T(chip->isSelected() ? "%1 (in effect)" : "%1 (not in effect)");
        if (a->role() != QAccessible::StaticText || a->state().checkable || a->state().checked ||
            !a->actionInterface()->actionNames().isEmpty() || !name.endsWith(state.mid(state.indexOf("%1") + 2)))
          out.push_back(who + ": an indicator told as a control, role " + std::to_string(a->role()) + ", actions " +
                        a->actionInterface()->actionNames().join(",").toStdString());
      }
    }
    return out;
  }
};

TEST_F(EveryStopTest, EveryStopOnThePageHasANameOfItsOwnWithEveryTileOpen) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  int indicators = 0, fields = 0;
  for (const char* language : {"en", "zh_CN", "ja"}) {
    setLocale(language);
    for (const char* character : {"tervane", "brunov", "siraven", "diy", "pellarn", "quessa"}) {
      SCOPED_TRACE(std::string(character) + " " + language);
      select(character);
      for (auto* tile : frame->findChildren<qm::ExpansionTile*>()) tile->setExpanded(true);
      qmtest::settleLayouts();
      const std::vector<QWidget*> stops = round(frame->findChild<QWidget*>("drawerButton"));
      EXPECT_GT(stops.size(), 100u);
      for (QWidget* w : stops) {
        auto* chip = qobject_cast<qm::Chip*>(w);
        indicators += chip && chip->kind() == qm::Chip::Kind::indicator;
        fields += qobject_cast<QLineEdit*>(w) != nullptr;
      }
      for (const std::string& f : faults(stops)) ADD_FAILURE() << f;
    }
  }
  EXPECT_GT(indicators, 3);
  EXPECT_GT(fields, 18 * 3);
}

// Small enough that the damage card opens with the focus on its pane.
class EveryStopInASmallWindowTest : public EveryStopTest {
 protected:
  EveryStopInASmallWindowTest() : EveryStopTest({1000, 700}) {}
};

TEST_F(EveryStopInASmallWindowTest, TheDamageCardAndTheBuildBrowserNameEachStopOnce) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  for (const char* language : {"en", "zh_CN", "ja"}) {
    SCOPED_TRACE(language);
    setLocale(language);
    const qmtest::DialogKind& card = *std::find_if(qmtest::dialogKinds().begin(), qmtest::dialogKinds().end(),
                                                   [](const auto& k) { return std::string(k.name) == "damage card"; });
    QDialog* d = qmtest::openShown(card, *this, page(), *frame);
    ASSERT_NE(d, nullptr);
    const std::vector<QWidget*> inCard = round(QApplication::focusWidget(), d);
    EXPECT_GE(inCard.size(), 3u);
    for (const std::string& f : faults(inCard)) ADD_FAILURE() << "damage card: " << f;
    d->reject();
    closeLeftOvers();

    page().drawerHost().onBuildBrowser();
    qmtest::settleLayouts();
    QWidget* browser = window()->findChild<QWidget*>("buildBrowserPage");
    ASSERT_NE(browser, nullptr);
    QWidget* back = QApplication::focusWidget();
    ASSERT_NE(back, nullptr);
    const std::vector<QWidget*> inBrowser = round(back, back->window());
    EXPECT_GE(inBrowser.size(), 1u);
    for (const std::string& f : faults(inBrowser)) ADD_FAILURE() << "build browser: " << f;
    // The arrow and the filter say what they do, not only what they show.
    // The page left in the language before may not be deleted yet.
    const QList<QWidget*> arrows = window()->findChildren<QWidget*>("backButton");
    auto arrow = std::find_if(arrows.begin(), arrows.end(), [](QWidget* w) { return w->isVisible(); });
    ASSERT_NE(arrow, arrows.end());
    EXPECT_EQ(nameOf(*arrow).toStdString(), T("Back").toStdString());
    auto* filter = browser->findChild<QComboBox*>("characterFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(nameOf(filter).toStdString(),
              qm::afterCaption(T("Character filter:"), filter->currentText()).toStdString());
    press(Qt::Key_Escape);
    qmtest::settleLayouts();
  }
}

}  // namespace
