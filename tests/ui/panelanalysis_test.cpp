// The panel analysis dialog on a running app: its blocks, the notice, the tap
// that closes it with a refresh, dismissal and the scaled-down box.
#include <gtest/gtest.h>

#include <utility>

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>

#include "appcore/translations.h"
#include "dialogs/damagecard.h"
#include "dialogs/panelanalysis.h"
#include "mainpage/frame.h"
#include "mainpage/homepage.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/paintedtext.h"
#include "widgets/console.h"
#include "widgets/dialoglayer.h"
#include "widgets/texts.h"
#include "widgets/translator.h"

namespace {

using qm::AnalysisBlockWidget;
using qm::Application;
using qm::DamageCardDialog;
using qm::DialogLayer;
using qm::PanelAnalysisDialog;

class PanelAnalysisTest : public qmtest::StartedPageTest {
 protected:
  // Shown: the dialog is drawn in the window.
  PanelAnalysisTest() : StartedPageTest({1280, 900}) {}

  void select(const std::string& character) {
    page().drawerHost().onSelectCharacter(character);
    settle();
  }
  // Opens the dialog the way the speed dial does.
  PanelAnalysisDialog* open() {
    EXPECT_TRUE(frame->actions().openPanelAnalysis);
    if (!frame->actions().openPanelAnalysis) return nullptr;
    frame->actions().openPanelAnalysis();
    auto* d = page().window()->findChild<PanelAnalysisDialog*>();
    if (d) qmtest::settleLayouts();
    return d;
  }
  // A point inside the box, given in the box's own (unscaled) coordinates.
  static QPoint inBox(const AnalysisBlockWidget* b, QPointF p) {
    const QRectF box = b->boxRect();
    return (box.topLeft() + p * b->scale()).toPoint();
  }
};

TEST_F(PanelAnalysisTest, BrunovShowsBothBlocksInOrder) {
  select("brunov");
  PanelAnalysisDialog* d = open();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->blocks().size(), 2u);
  const AnalysisBlockWidget* melee = d->blocks()[0];
  const AnalysisBlockWidget* normal = d->blocks()[1];
  EXPECT_TRUE(melee->hasIconCard());
  EXPECT_EQ(melee->boxSize(), QSize(500, 500));
  EXPECT_EQ(melee->targetText(), "Analysis Target:Karvelion Melee Damage");
  ASSERT_EQ(melee->rowTexts().size(), 6);
  EXPECT_TRUE(melee->rowTexts()[0].startsWith("ATK+10%|DMG+"));
  EXPECT_TRUE(melee->rowTexts()[5].startsWith("EM+100|DMG+"));
  EXPECT_FALSE(normal->hasIconCard());
  EXPECT_EQ(normal->boxSize(), QSize(500, 300));
  EXPECT_EQ(normal->targetText(), "Analysis Target:Ulvemar Normal Attack Damage");
  ASSERT_EQ(normal->rowTexts().size(), 5);
  EXPECT_TRUE(normal->rowTexts()[4].startsWith(T("RES debuff") + "+10%|DMG+"));
  // One under the other, the melee block first.
  EXPECT_LT(melee->geometry().bottom(), normal->geometry().top());
  // Both at full size in a wide window: never scaled up.
  EXPECT_DOUBLE_EQ(melee->scale(), 1.0);
  EXPECT_EQ(melee->height(), 500);
  EXPECT_EQ(normal->height(), 300);
  d->reject();
}

TEST_F(PanelAnalysisTest, TheNineKeysShowTheNoticeAlone) {
  for (const char* key :
       {"morvath", "tamsel", "sennali", "vorhun", "diy", "karveth", "adrissa", "lommen", "tarvanne"}) {
    SCOPED_TRACE(key);
    select(key);
    QPointer<PanelAnalysisDialog> d = open();
    ASSERT_FALSE(d.isNull());
    ASSERT_EQ(d->blocks().size(), 1u);
    const AnalysisBlockWidget* b = d->blocks()[0];
    EXPECT_EQ(b->boxSize(), QSize(300, 300));
    EXPECT_TRUE(b->hasIconCard());
    EXPECT_EQ(b->targetText(), T("There is no panel analysis for current charater"));
    EXPECT_TRUE(b->rowTexts().isEmpty());
    d->reject();
    (void)QTest::qWaitFor([&] { return d.isNull(); }, 200);
  }
}

TEST_F(PanelAnalysisTest, ATapOnARowClosesWithUser1AndRefreshesOnce) {
  select("talvessa");
  QPointer<PanelAnalysisDialog> d = open();
  ASSERT_FALSE(d.isNull());
  AnalysisBlockWidget* b = d->blocks()[0];
  ASSERT_EQ(b->rowTexts().size(), 6);
  page().model().label.clear();
  const int before = page().refresher().refreshCount();
  // The third row, near its left edge where its first cell stands.
  const QRectF row = b->rowBoxRect(2);
  QTest::mouseClick(b, Qt::LeftButton, {}, inBox(b, QPointF(row.left() + 5, row.center().y())));
  EXPECT_EQ(d->resultText(), QString("user1"));
  EXPECT_EQ(page().model().label, "user1");
  ASSERT_TRUE(qmtest::refreshedSince(page().refresher(), before));
  EXPECT_EQ(page().refresher().refreshCount() - before, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, qmtest::kHangGuardMs));
}

TEST_F(PanelAnalysisTest, EscapeChangesNothing) {
  select("tervane");
  QPointer<PanelAnalysisDialog> d = open();
  ASSERT_FALSE(d.isNull());
  page().model().label = "before";
  const int before = page().refresher().refreshCount();
  QTest::keyClick(d, Qt::Key_Escape);
  // Gone, and whatever the close posted has run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, qmtest::kHangGuardMs));
  QApplication::processEvents();
  EXPECT_EQ(page().model().label, "before");
  EXPECT_EQ(page().refresher().refreshCount(), before);
}

TEST_F(PanelAnalysisTest, ANarrowWindowShrinksTheBoxWhole) {
  select("faylinne");  // a 560-wide box
  page().window()->resize(420, 800);
  qmtest::settleLayouts();
  PanelAnalysisDialog* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_LE(d->width(), 420 - 80);
  AnalysisBlockWidget* b = d->blocks()[0];
  const double f = b->scale();
  EXPECT_LT(f, 1.0);
  EXPECT_GT(f, 0.3);
  // Width and height shrink by the same factor; the inside keeps its layout.
  const QRectF box = b->boxRect();
  EXPECT_NEAR(box.width(), 560 * f, 1e-6);
  EXPECT_NEAR(box.height(), 500 * f, 1e-6);
  EXPECT_NEAR(b->height(), 500 * f, 1.0);
  EXPECT_LE(box.right(), b->width() + 1e-6);
  d->reject();
}

// Every text the dialog draws stands at least as tall as the page's smallest
// text, also where the box is scaled down to a narrow window.
TEST_F(PanelAnalysisTest, EveryTextStandsAtLeastThePagesSmallestHeight) {
  struct Case {
    int width, height;
    const char* locale;
    const char* character;
  };
  const Case cases[] = {
      {1000, 700, "en", "faylinne"},     {1000, 700, "ja", "brunov"},  {1920, 1080, "en", "brunov"},
      {1920, 1080, "zh_CN", "faylinne"}, {420, 800, "en", "faylinne"}, {600, 800, "ja", "brunov"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.locale << " " << c.character);
    setLocale(c.locale);
    select(c.character);
    page().window()->resize(c.width, c.height);
    qmtest::settleLayouts();
    QPointer<PanelAnalysisDialog> d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(qmtest::textsBelow(d, qm::kMinTextHeight).join("\n").toStdString(), "");
    d->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.isNull(); }, qmtest::kHangGuardMs));
  }
}

// A dialog over the page dims the page and has a frame; at 1000 x 700 both
// the analysis and the card fit inside the window, and the card scrolls.
TEST_F(PanelAnalysisTest, DialogsOverThePageAreFramedDimmedAndFitTheWindow) {
  select("faylinne");
  QWidget* window = page().window();
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto expectOverThePage = [&](QDialog* d, const QImage& before) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->isVisible(); }, qmtest::kHangGuardMs));
    QApplication::processEvents();
    DialogLayer* layer = DialogLayer::of(d);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->geometry(), window->rect());
    EXPECT_LE(d->width(), window->width() - 2 * DialogLayer::kInset);
    EXPECT_LE(d->height(), window->height() - 2 * DialogLayer::kInset);
    const QRect inside = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect box(d->mapToGlobal(QPoint(0, 0)), d->size());
    EXPECT_TRUE(inside.contains(box));
    // As drawn: the page dimmed beside the dialog, a line of the frame's
    // colour around it.
    const QImage shot = window->grab().toImage();
    const QRect r = box.translated(-inside.topLeft());
    for (const QPoint p : {QPoint(r.left() - 1, r.center().y()), QPoint(r.right() + 1, r.center().y()),
                           QPoint(r.center().x(), r.top() - 1), QPoint(r.center().x(), r.bottom() + 1)})
      EXPECT_EQ(shot.pixel(p), DialogLayer::kFrameColour) << p.x() << "," << p.y();
    const QColor was = before.pixelColor(3, 3);
    const QColor dimmed = shot.pixelColor(3, 3);
    for (const auto& [a, b] : {std::pair{was.red(), dimmed.red()}, std::pair{was.green(), dimmed.green()},
                               std::pair{was.blue(), dimmed.blue()}})
      EXPECT_NEAR(b, a * (255 - 82) / 255, 2) << was.name().toStdString() << " -> " << dimmed.name().toStdString();
  };
  QImage before = window->grab().toImage();
  QPointer<PanelAnalysisDialog> analysis = open();
  ASSERT_FALSE(analysis.isNull());
  expectOverThePage(analysis, before);
  analysis->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return analysis.isNull(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(DialogLayer::shownOver(window).isEmpty());  // the page is back

  before = window->grab().toImage();
  frame->actions().openDamageCard();
  QPointer<DamageCardDialog> card;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (card = window->findChild<DamageCardDialog*>()) != nullptr; },
                              qmtest::kHangGuardMs));
  expectOverThePage(card, before);
  // Nothing is cut off: the card scrolls sideways, the dialog's page down.
  EXPECT_GT(card->cardScroller()->horizontalScrollBar()->maximum(), 0);
  auto* pageScroll = card->findChild<QScrollArea*>();
  ASSERT_NE(pageScroll, nullptr);
  EXPECT_GT(pageScroll->verticalScrollBar()->maximum(), 0);
  card->reject();
  ASSERT_TRUE(QTest::qWaitFor([&] { return card.isNull(); }, qmtest::kHangGuardMs));
  EXPECT_TRUE(DialogLayer::shownOver(window).isEmpty());
}

}  // namespace
