// The damage card: the rating request against a loopback server, opening
// and closing the card, its note, and saving its image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "appcore/contrast.h"
#include "appcore/rating.h"
#include "app/themestore.h"
#include "dialogs/cardpaintkit.h"
#include "mainpage/homepage.h"
#include "dialogs/damagecard.h"
#include "mainpage/frame.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/size_limit.h"
#include "widgets/boxshadow.h"
#include "widgets/console.h"
#include "widgets/progressring.h"
#include "widgets/speeddial.h"

namespace {

using qm::Notice;

using qmtest::DroppingServer;

const std::string kGood =
    R"({"allpt":35.5,"stat1pt":12,"stat2pt":7.5,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"SS"})";

class DamageCardTest : public qmtest::AppTest {
 protected:
  void start(const std::string& ratingServer, int timeoutMs = 3000) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    o.settings.ratingServer = ratingServer;
    makeApp(o, false);
    frame = qobject_cast<qm::PageFrame*>(app->page().frame());
    ASSERT_NE(frame, nullptr);
    card = frame->findChild<qm::DamageCard*>();
    ASSERT_NE(card, nullptr);
    qm::CardPlatform p;
    p.chooseSaveFile = [this](const QString& name) {
      suggested = name;
      return savePath;
    };
    p.now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    card->setPlatform(p);
    card->setNotices({[this](const Notice& n, const QString&) { notices.push_back(n); }, nullptr});
    QObject::connect(card, &qm::DamageCard::cardOpened, [this](qm::DamageCardDialog* d) { dialogs.push_back(d); });
    ASSERT_TRUE(qmtest::refreshedSince(app->page().refresher(), 0));  // the first shows the wired entries
  }

  // Taps the speed-dial entry.
  void tap() {
    auto* dial = frame->speedDial();
    dial->trigger(dial->entryIndex("Character Damage Card"));
  }
  bool waitForCards(std::size_t n, int ms = qmtest::kHangGuardMs) {
    return QTest::qWaitFor([&] { return dialogs.size() >= n; }, ms);
  }
  qm::RatingTexts texts() { return qm::ratingTexts(state()); }

  qm::PageFrame* frame = nullptr;
  qm::DamageCard* card = nullptr;
  std::vector<QPointer<qm::DamageCardDialog>> dialogs;
  std::vector<Notice> notices;
  QString savePath, suggested;
};

TEST_F(DamageCardTest, RequestCarriesTheSixtyFourParameters) {
  qmtest::LoopbackServer server;
  server.set("/", 200, kGood);
  start(server.base());
  for (const char* who : {"callisra", "diy"}) {
    SCOPED_TRACE(who);
    const int refreshes = app->page().refresher().refreshCount();
    app->page().drawerHost().onSelectCharacter(who);
    state().stat3CRpercent = 3.9;
    // The page's refresh takes the character from the theme.
    ASSERT_TRUE(qmtest::refreshedSince(app->page().refresher(), refreshes));
    const std::size_t before = dialogs.size();
    tap();
    ASSERT_TRUE(waitForCards(before + 1));
    const auto seen = server.seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().method, "GET");
    EXPECT_EQ(seen.back().target, "/?" + qm::ratingQuery(state()));
    dialogs.back()->close();
  }
  EXPECT_EQ(server.seen()[0].target.rfind("/?cid=10000049&fstar=", 0), 0u);
  EXPECT_EQ(server.seen()[1].target.rfind("/?cid&fstar=", 0), 0u);
  // The console names the address, status and length, not the body.
  for (const QString& l : console) EXPECT_FALSE(l.contains("allpt")) << l.toStdString();
}

TEST_F(DamageCardTest, RepliesSetTheTextsOrFallBackAndTheCardOpens) {
  qmtest::LoopbackServer server;
  server.set("/", 200, kGood);
  start(server.base());
  tap();
  ASSERT_TRUE(waitForCards(1));
  EXPECT_EQ(texts(), (qm::RatingTexts{"SS", "36", {"12", "8", "3", "4", "5"}}));
  const qm::CardModel& m = dialogs[0]->card()->model();
  EXPECT_EQ(m.rank.rank, "SS");
  EXPECT_EQ(m.rank.pieces, "12+8+3+4+5");
  dialogs[0]->close();

  server.set("/", 500, "oops");
  tap();
  ASSERT_TRUE(waitForCards(2));
  EXPECT_EQ(texts(), (qm::RatingTexts{"-", "0", {"12", "8", "3", "4", "5"}}));
  dialogs[1]->close();

  server.set("/", 200, "<html>garbage</html>");
  tap();
  ASSERT_TRUE(waitForCards(3));
  EXPECT_EQ(texts(), (qm::RatingTexts{"-", "0", {"12", "8", "3", "4", "5"}}));
}

TEST_F(DamageCardTest, NoUsableReplyStillOpensTheCard) {
  {
    DroppingServer dropping;
    start(dropping.base());
    tap();
    ASSERT_TRUE(waitForCards(1));
    EXPECT_EQ(texts().rank, "-");
    EXPECT_EQ(texts().total, "0");
    app.reset();
    dialogs.clear();
  }
  {
    // A silent server, which never answers: only the time-out ends the wait.
    qmtest::HoldingServer server;
    start(server.base(), 300);
    tap();
    EXPECT_TRUE(card->pending());
    ASSERT_TRUE(waitForCards(1));
    EXPECT_EQ(texts().rank, "-");
    app.reset();
    dialogs.clear();
  }
  // Without a rating service nothing is sent and the card opens with the fallback.
  start("");
  tap();
  ASSERT_TRUE(waitForCards(1));
  EXPECT_EQ(texts().rank, "-");
  EXPECT_EQ(texts().total, "0");
}

TEST_F(DamageCardTest, QuickTapsSendOneRequestAndOpenOneCard) {
  qmtest::LoopbackServer server;
  server.set("/", 200, kGood, 300);
  start(server.base());
  auto* dial = frame->speedDial();
  const int entry = dial->entryIndex("Character Damage Card");
  EXPECT_TRUE(dial->isEntryVisible(entry));
  tap();
  // At once, before any reply: the entry is off and the dial's button turns.
  EXPECT_FALSE(dial->isEntryEnabled(entry));
  EXPECT_TRUE(dial->isBusy());
  auto* ring = dial->findChild<qm::ProgressRing*>();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->isVisibleTo(dial));
  EXPECT_TRUE(dial->button()->icon().isNull());
  tap();
  card->openCard();
  ASSERT_TRUE(waitForCards(1));
  EXPECT_FALSE(dial->isBusy());
  EXPECT_FALSE(ring->isVisibleTo(dial));
  EXPECT_FALSE(dial->button()->icon().isNull());
  // The one request is answered and nothing else is on its way: a second
  // request would still be pending and would open a second card.
  QApplication::processEvents();
  EXPECT_FALSE(card->pending());
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(server.hits("/"), 1);
  EXPECT_TRUE(dial->isEntryEnabled(entry));
}

TEST_F(DamageCardTest, ClosingChangesNothingOnThePage) {
  start("");
  app->page().model().label = "before";
  tap();
  ASSERT_TRUE(waitForCards(1));
  QApplication::processEvents();
  const int refreshes = app->page().refresher().refreshCount();
  QTest::keyClick(dialogs[0], Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs[0].isNull(); }, qmtest::kHangGuardMs));
  QApplication::processEvents();  // whatever the close posted
  EXPECT_EQ(app->page().model().label, "before");
  EXPECT_EQ(app->page().refresher().refreshCount(), refreshes);
}

TEST_F(DamageCardTest, NoteKeepsFiftyCharactersAndOutlivesTheCard) {
  start("");
  tap();
  ASSERT_TRUE(waitForCards(1));
  QLineEdit* note = dialogs[0]->noteField();
  const QString fifty(50, QChar('a'));
  note->setFocus();
  QTest::keyClicks(note, fifty);
  EXPECT_EQ(note->text(), fifty);
  QTest::keyClicks(note, "b");
  EXPECT_EQ(note->text(), fifty);  // the 51st is refused
  EXPECT_EQ(state().cardnote, fifty.toStdString());
  EXPECT_EQ(dialogs[0]->card()->model().note, fifty);

  // User-perceived characters: a flag is one, however many code units.
  const QString flag = QString::fromUtf8("\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5");
  note->clear();
  note->insert(flag.repeated(60));
  EXPECT_EQ(note->text(), flag.repeated(50));
  note->clear();
  EXPECT_EQ(state().cardnote, "");
  EXPECT_TRUE(dialogs[0]->card()->model().note.isEmpty());

  note->insert("keep me");
  dialogs[0]->close();
  tap();
  ASSERT_TRUE(waitForCards(2));
  EXPECT_EQ(dialogs[1]->noteField()->text(), "keep me");
  EXPECT_EQ(dialogs[1]->card()->model().note, "keep me");
}

// The box around every pixel that differs between the card painted from two models.
QRect changedBox(const qm::CardModel& a, const qm::CardModel& b, const QRect& within = QRect(0, 0, 1090, 800)) {
  qm::DamageCardView va, vb;
  va.setModel(a);
  vb.setModel(b);
  const QImage x = va.renderImage(1.0), y = vb.renderImage(1.0);
  QRect box;
  for (int py = within.top(); py <= within.bottom(); ++py)
    for (int px = within.left(); px <= within.right(); ++px)
      if (x.pixel(px, py) != y.pixel(px, py)) box |= QRect(px, py, 1, 1);
  return box;
}

// The largest difference of one colour channel between two paintings, inside `r`.
int largestChange(const qm::CardModel& a, const qm::CardModel& b, const QRect& r) {
  qm::DamageCardView va, vb;
  va.setModel(a);
  vb.setModel(b);
  const QImage x = va.renderImage(1.0), y = vb.renderImage(1.0);
  int most = 0;
  for (int py = r.top(); py <= r.bottom(); ++py)
    for (int px = r.left(); px <= r.right(); ++px) {
      const QRgb p = x.pixel(px, py), q = y.pixel(px, py);
      most =
          std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return most;
}

QPixmap transparentLike(const QPixmap& pm) {
  QPixmap blank(pm.size());
  blank.fill(Qt::transparent);
  return blank;
}

// In the saved image the footer's lines stay clear of the showcase logo, and
// the flower's sub-stat rows read over a faded icon, in English and Japanese.
TEST_F(DamageCardTest, FooterAndFlowerTextsStandClearOfThePictures) {
  for (const char* locale : {"en", "ja"}) {
    SCOPED_TRACE(locale);
    start("");
    setLocale(locale);
    qm::CalcState& s = state();
    s.stat1CRpercent = 3.9, s.stat1CDpercent = 7.8, s.stat1atkpercent = 5.8, s.stat1ERpercent = 6.5;
    s.stat1CRpercentOn = s.stat1CDpercentOn = s.stat1atkpercentOn = s.stat1ERpercentOn = true;
    s.stat1OnCount = 4;
    s.stat2CRpercent = 3.9, s.stat2CRpercentOn = true, s.stat2OnCount = 1;
    refresh();
    tap();
    ASSERT_TRUE(waitForCards(1));
    const qm::CardModel m = dialogs[0]->card()->model();
    ASSERT_FALSE(m.footer3.isEmpty());
    ASSERT_FALSE(m.logo.isNull());

    qm::CardModel noLogo = m, noText = m;
    noLogo.logo = transparentLike(m.logo);
    noText.footer1 = noText.footer2 = noText.footer3 = QString(" ");
    const QRect footer(420, 700, 660, 90);
    const QRect logo = changedBox(m, noLogo, footer), text = changedBox(m, noText, footer);
    ASSERT_FALSE(logo.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LT(text.right(), logo.left()) << "footer text reaches under the logo";

    // Four sub-stat rows cross the flower: its icon shows only faintly under
    // them. The plume's one row stays below its icon, which keeps its colour.
    for (auto [slot, crossed] : {std::pair{0, true}, std::pair{1, false}}) {
      qm::CardModel noIcon = m;
      noIcon.slotIcons[static_cast<std::size_t>(slot)] = transparentLike(m.slotIcons[static_cast<std::size_t>(slot)]);
      const QRect panel(slot == 0 ? 730 : 910, 10, 170, 126);
      if (crossed)
        EXPECT_LT(largestChange(m, noIcon, panel), 100) << slot;
      else
        EXPECT_GT(largestChange(m, noIcon, panel), 150) << slot;
    }
    dialogs[0]->close();
    app.reset();
    dialogs.clear();
  }
}

// The colour most pixels of `r` have: the ground under a line of text.
QColor groundOf(const QImage& img, const QRect& r) {
  std::map<QRgb, int> count;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++count[img.pixel(x, y) & 0xFFFFFFu];
  return QColor::fromRgb(
      std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

// The buff box in every theme, with a few buffs and with more than fit, in
// English, Chinese and Japanese: each label of a chip is a text of its own,
// no two texts touch, none is below 11 px, and each reads on its ground by
// the page's contrast rule.
TEST_F(DamageCardTest, BuffLabelsStandApartAndRead) {
  struct Case {
    const char* name;
    bool many;
  };
  const Case cases[] = {{"a few buffs and a note", false}, {"more buffs than fit", true}};
  const QRect buffBox(420, 420, 660, 130);
  start("");
  for (const char* locale : {"en", "zh_CN", "ja"}) {
    setLocale(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      qm::CalcState& s = state();
      s.holgarqOn = s.pyro2On = true;
      s.holgarbasicatk = 912, s.holgarqlv = 8;
      s.cardnote = "a note";
      s.torvalisOn = s.hydro2On = s.cryo2On = s.geo2On = s.sylvaren4On = s.morvatheOn = s.tellavossOn = c.many;
      s.holgarc1On = s.corvessaeOn = s.ryndaltOn = s.superconductOn = s.lirabelqOn = s.astrelqOn = c.many;
      s.tavizenqOn = s.teodricsOn = s.stalwen4pOn = s.regalind4pOn = s.tobraske1On = c.many;
      const QStringList holgar = {T("Holgar(burst)"), T("Holgar Basic atk") + ":912", T("Holgar Burst lv") + ":8"};
      for (int theme = 0; theme < static_cast<int>(qm::kCharacterCount); ++theme) {
        SCOPED_TRACE(theme);
        const qm::Theme t = qm::makeTheme(theme);
        qm::DamageCardView view;
        view.setModel(qm::makeCardModel(s, t.onError, t.primary, "", app->translator()));
        std::vector<qm::cardkit::PaintedText> texts;
        QImage img;
        {
          qm::cardkit::TextRecorder rec(texts);
          img = view.renderImage(1.0);
        }
        std::vector<qm::cardkit::PaintedText> inBox;
        for (const auto& pt : texts)
          if (buffBox.contains(pt.box.toAlignedRect())) inBox.push_back(pt);
        ASSERT_GE(inBox.size(), 5u);  // the enemy row, the chips and the note
        if (!c.many) {
          for (const QString& label : holgar)
            EXPECT_TRUE(std::any_of(inBox.begin(), inBox.end(), [&](auto& pt) { return pt.text == label; }))
                << label.toStdString() << " is not a text of its own";
        }
        for (std::size_t i = 0; i < inBox.size(); ++i) {
          const auto& a = inBox[i];
          const std::string what = a.text.toStdString();
          EXPECT_GE(a.px, 11 - 1e-6) << what;
          // The gap to every other text: at least 3 px across or down.
          for (std::size_t j = i + 1; j < inBox.size(); ++j)
            EXPECT_FALSE(a.box.adjusted(-1.5, -1.5, 1.5, 1.5).intersects(inBox[j].box.adjusted(-1.5, -1.5, 1.5, 1.5)))
                << what << " touches " << inBox[j].text.toStdString();
          const QColor ground = groundOf(img, a.box.toAlignedRect() & buffBox);
          const QColor ink = qm::cardkit::over(a.colour, ground);
          const int px = static_cast<int>(std::floor(a.px + 1e-6));
          EXPECT_GE(qm::contrastRatio(ink.rgb() & 0xFFFFFFu, ground.rgb() & 0xFFFFFFu), qm::neededContrast(px, a.bold))
              << what << " " << ink.name().toStdString() << " on " << ground.name().toStdString();
        }
      }
    }
  }
}

// The save dialog starts in the pictures folder, or at home without one.
TEST(DamageCardSaveFolder, PicturesThenHome) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", home.path().toUtf8());
  EXPECT_EQ(QDir(qm::cardSaveFolder()), QDir(home.path()));
  ASSERT_TRUE(QDir(home.path()).mkdir("Pictures"));
  EXPECT_EQ(QDir(qm::cardSaveFolder()), QDir(home.filePath("Pictures")));
  qputenv("HOME", oldHome);
}

TEST_F(DamageCardTest, SavesTheWholeCardAsPngUnderItsName) {
  QTemporaryDir dir;
  start("");
  tap();
  ASSERT_TRUE(waitForCards(1));
  qm::DamageCardDialog* d = dialogs[0];
  d->resize(500, 700);  // narrower than the card: it scrolls
  QApplication::processEvents();
  EXPECT_LT(d->cardScroller()->viewport()->width(), qm::DamageCardView::kWidth);
  savePath = dir.filePath("card.png");
  QSignalSpy done(d, &qm::DamageCardDialog::exported);
  d->saveButton()->click();
  ASSERT_TRUE(done.wait(qmtest::kHangGuardMs));
  EXPECT_EQ(suggested, "tervane20240305140709.png");
  QImage img(savePath);
  ASSERT_FALSE(img.isNull());
  const qreal ratio = d->card()->devicePixelRatioF();
  EXPECT_EQ(img.size(), QSize(1090, 800) * ratio);
  EXPECT_EQ(d->card()->renderImage(2.0).size(), QSize(2180, 1600));

  // Cancelling writes nothing and says nothing.
  savePath.clear();
  d->exportCardImage("png");
  EXPECT_TRUE(notices.empty());

  // A write that fails is shown.
  savePath = dir.filePath("missing/folder/card.png");
  d->exportCardImage("png");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].text.rfind("Error: ", 0), 0u);

  // One cut short by a file-size limit too, and the card before stays whole.
  savePath = dir.filePath("card.png");
  auto readAll = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = readAll(savePath);
  {
    // Smaller than the save file's buffer: it meets the disk only as it is
    // committed.
    qmtest::FileSizeLimit limit(4000);
    d->exportCardImage(QByteArray(8000, 'p'));
  }
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].text, "Error: File too large");
  EXPECT_EQ(readAll(savePath), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"card.png"});
}

// The shared blur spreads a sharp edge symmetrically, keeps the amount of
// alpha, and reaches about half way at the edge itself.
TEST(BoxShadowBlur, GaussianAcrossAnEdge) {
  for (double sigma : {0.75, 1.8, 4.0}) {
    SCOPED_TRACE(sigma);
    QImage img(61, 41, QImage::Format_ARGB32_Premultiplied);  // row 20 is far from the top and bottom
    img.fill(0);
    for (int y = 0; y < 41; ++y)
      for (int x = 20; x < 40; ++x) img.setPixel(x, y, 0xFFFFFFFFu);
    qm::blurAlpha(img, sigma);
    long before = 20 * 255, after = 0;
    for (int x = 0; x < 61; ++x) after += qAlpha(img.pixel(x, 20));
    EXPECT_NEAR(after, before, 20);
    for (int d = 0; d < 20; ++d) EXPECT_NEAR(qAlpha(img.pixel(20 - 1 - d, 20)), qAlpha(img.pixel(40 + d, 20)), 1) << d;
    EXPECT_NEAR((qAlpha(img.pixel(19, 20)) + qAlpha(img.pixel(20, 20))) / 2.0, 127.5, 3);
    EXPECT_LT(qAlpha(img.pixel(19, 20)), 255);  // it did blur
    EXPECT_GE(qAlpha(img.pixel(30, 20)), 250);  // the middle stays about solid
    EXPECT_EQ(qAlpha(img.pixel(0, 20)), 0);
  }
}

// The kept shadows are bounded: after as many other shapes as the cache
// holds, the first is made again, while one in use all along is kept.
TEST(BoxShadowBlur, CacheKeepsOnlyTheRecentShapes) {
  auto shape = [](int w) {
    return qm::BoxShadowShape{QSize(w + 32, 40), QRectF(16, 16, w, 8), 4, 1.8, QColor(0, 0, 0, 80), 1.0};
  };
  const qint64 first = qm::cachedBoxShadow(shape(10)).cacheKey();
  const qint64 kept = qm::cachedBoxShadow(shape(11)).cacheKey();
  EXPECT_EQ(qm::cachedBoxShadow(shape(10)).cacheKey(), first);
  for (int i = 0; i < qm::kBoxShadowCacheSize; ++i) {
    qm::cachedBoxShadow(shape(100 + i));
    EXPECT_EQ(qm::cachedBoxShadow(shape(11)).cacheKey(), kept) << i;
  }
  EXPECT_NE(qm::cachedBoxShadow(shape(10)).cacheKey(), first);
  // The colour is part of the shape.
  const QImage& red = qm::cachedBoxShadow({QSize(42, 40), QRectF(16, 16, 10, 8), 4, 1.8, QColor(255, 0, 0, 80), 1.0});
  EXPECT_EQ(qRed(red.pixel(21, 20)), qAlpha(red.pixel(21, 20)));
}

}  // namespace
