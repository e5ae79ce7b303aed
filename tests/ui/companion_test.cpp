// The companion pages against a loopback content server: the build browser
// (requests, pagers, failures, cards, saved builds), the video page, the web
// links, and the widget and launcher-icon pages posing as iOS.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/mainwindow.h"
#include "app/navigator.h"
#include "pages/app_icon_page.h"
#include "pages/app_widget_page.h"
#include "pages/buildcards.h"
#include "pages/companionkit.h"
#include "pages/buildbrowser.h"
#include "pages/videopage.h"
#include "pages/websitepage.h"
#include "pages/wheelpicker.h"
#include "platform/nativechannel.h"
#include "platform/platforminfo.h"
#include "platform/secretstore.h"
#include "platform/urllauncher.h"
#include "shell/application.h"
#include "tests/ui/app_fixture.h"
#include "tests/ui/shell_loopback.h"
#include "widgets/console.h"
#include "widgets/snackbarhost.h"
#include "widgets/translator.h"

namespace {

using Server = qmtest::LoopbackServer;

const std::string kBuilds = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";

std::string communityTarget(int page, const std::string& filter = "") {
  std::string t = kBuilds + "&pagination[page]=" + std::to_string(page) + "&pagination[pageSize]=24";
  if (!filter.empty()) t += "&filters[character][$eq]=" + filter;
  return t;
}

std::string verifiedTarget(int page, const std::string& filter = "") {
  std::string t = kBuilds;
  if (!filter.empty()) t += "&filters[character][$eq]=" + filter;
  return t + "&filters[verified][$eq]=true&pagination[page]=" + std::to_string(page) + "&pagination[pageSize]=24";
}

std::string code(const std::string& character, int cons = 0) {
  return R"({"character":")" + character + R"(","Constellation":)" + std::to_string(cons) +
         R"(,"weapon":"quintarel","weaponref":1,"artifactAselect":"skadrine","artifactBselect":"skadrine"})";
}

// A list reply: the items are (id, character) pairs; a negative id is an
// item whose build code is broken.
std::string buildsReply(int pageCount, std::vector<std::pair<int, std::string>> items, bool official = false) {
  nlohmann::json data = nlohmann::json::array();
  for (auto& [id, ch] : items) {
    nlohmann::json attrs = {{"character", ch}, {"buildinfo", id < 0 ? std::string("{broken") : code(ch, id % 7)}};
    if (official) {
      attrs["official"] = true;
      attrs["CNtitle"] = "Title " + std::to_string(id);
      attrs["CNinfo"] = "<b>not markup</b>";
    }
    data.push_back({{"id", std::abs(id)}, {"attributes", attrs}});
  }
  return nlohmann::json({{"data", data}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}).dump();
}

using qmtest::DroppingServer;

using qmtest::pngBytes;

class CompanionTest : public qmtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    qm::platform::UrlLauncher l;
    l.canLaunch = [this](const QUrl& u) {
      asked << u.toString();
      return !refuseLaunch;
    };
    l.launch = [this](const QUrl& u) {
      launched << u.toString();
      return true;
    };
    qm::platform::setUrlLauncher(l);
    qm::platform::setChannelRecorder([this](const qm::platform::ChannelCall& c) { calls.push_back(c); });
  }
  void TearDown() override {
    app.reset();
    qm::platform::setUrlLauncher({});
    qm::platform::setChannelRecorder(nullptr);
    AppTest::TearDown();
  }

  void start(const std::string& server, int timeoutMs = 3000) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    o.settings.contentServer = server;
    makeApp(o);
    app->window().resize(1280, 900);
  }

  template <class Page>
  Page* open(void (qm::DrawerHost::*action)()) {
    (app->page().drawerHost().*action)();
    QApplication::processEvents();
    return app->window().findChild<Page*>();
  }

  qm::BuildBrowserPage* openDojo() { return open<qm::BuildBrowserPage>(&qm::DrawerHost::onBuildBrowser); }

  // The list requests the server saw, in order (the start-up requests left out).
  static std::vector<std::string> targets(Server& s) {
    std::vector<std::string> out;
    for (const auto& seen : s.seen())
      if (seen.path == "/api/dbuilds" || seen.path == "/api/d-videos") out.push_back(seen.target);
    return out;
  }
  static std::set<std::string> lastTwo(Server& s) {
    const auto t = targets(s);
    return {t.end() - 2, t.end()};
  }

  // Waits until both lists of the page settled after the requests made so far.
  static void settle(qm::BuildBrowserPage* page, Server* server = nullptr, int requests = 0) {
    if (server) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(targets(*server).size()) >= requests; }, 5000));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !page->box(false)->isLoading() && !page->box(true)->isLoading(); }, 5000));
  }

  static QStringList idTexts(qm::CardBand* band) {
    QStringList out;
    for (qm::BuildCard* c : band->madeCards())
      if (c) out << c->data().idText;
    return out;
  }

  QStringList asked, launched;
  bool refuseLaunch = false;
  std::vector<qm::platform::ChannelCall> calls;
};

// ---- Build browser -----------------------------------------------------------------------

TEST_F(CompanionTest, RequestsAndPagersFollowThePages) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(2, {{57, "tervane"}}, true));
  server.set(verifiedTarget(2), 200, buildsReply(2, {{70, "brunov"}}, true));
  server.set(communityTarget(1), 200, buildsReply(3, {{1, "tervane"}, {2, "brunov"}}));
  server.set(communityTarget(2), 200, buildsReply(3, {{3, "sivette"}}));
  server.set(communityTarget(3), 200, buildsReply(3, {{4, "sivette"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  ASSERT_NE(page, nullptr);
  settle(page, &server, 2);
  EXPECT_EQ(lastTwo(server), (std::set<std::string>{verifiedTarget(1), communityTarget(1)}));
  qm::PagerBar* community = page->pagerBar(false);
  EXPECT_EQ(community->text(), "1/3");
  EXPECT_FALSE(community->previous()->isEnabled());
  EXPECT_TRUE(community->next()->isEnabled());
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#1", "#2"}));

  community->next()->click();
  settle(page, &server, 3);
  EXPECT_EQ(targets(server).back(), communityTarget(2));
  EXPECT_EQ(community->text(), "2/3");
  community->next()->click();
  settle(page, &server, 4);
  EXPECT_EQ(community->text(), "3/3");
  EXPECT_FALSE(community->next()->isEnabled());
  EXPECT_TRUE(community->previous()->isEnabled());

  page->pagerBar(true)->next()->click();
  settle(page, &server, 5);
  EXPECT_EQ(targets(server).back(), verifiedTarget(2));
  EXPECT_EQ(page->pagerBar(true)->text(), "2/2");
  EXPECT_EQ(idTexts(page->band(true)), (QStringList{"#70"}));

  // A new filter starts both lists at page 1 with the character at its place.
  server.set(verifiedTarget(1, "sivette"), 200, buildsReply(0, {}));
  server.set(communityTarget(1, "sivette"), 200, buildsReply(0, {}));
  QComboBox* filter = page->filter();
  ASSERT_EQ(filter->count(), 30);
  EXPECT_EQ(filter->itemData(0).toString(), "ALL");
  EXPECT_EQ(filter->itemData(29).toString(), "diy");
  EXPECT_GE(filter->findData("lommen"), 0);
  page->selectCharacter("sivette");
  settle(page, &server, 7);
  EXPECT_EQ(lastTwo(server), (std::set<std::string>{verifiedTarget(1, "sivette"), communityTarget(1, "sivette")}));
  // No builds for the filter: one empty page, next off.
  EXPECT_EQ(community->text(), "1/1");
  EXPECT_FALSE(community->next()->isEnabled());
  EXPECT_EQ(page->band(false)->cardCount(), 0);
  EXPECT_TRUE(page->box(false)->showsContent());
}

// Paging to the last page leaves the view where it was: the button that turns
// off must not hand its focus to a control further along the page.
TEST_F(CompanionTest, PagersKeepTheScrollPosition) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(2, {{57, "tervane"}}, true));
  server.set(verifiedTarget(2), 200, buildsReply(2, {{70, "brunov"}}, true));
  server.set(communityTarget(1), 200, buildsReply(3, {{1, "tervane"}}));
  server.set(communityTarget(2), 200, buildsReply(3, {{2, "brunov"}}));
  server.set(communityTarget(3), 200, buildsReply(3, {{3, "sivette"}}));
  QSettings().setValue("items", QStringList{QString::fromStdString(code("sivette"))});
  start(server.base());
  app->window().resize(1000, 700);
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  auto* scroll = page->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  int requests = 2;
  // Verified 1/2 -> 2/2; community 1/3 -> 2/3 -> 3/3.
  for (auto [verified, clicks] : {std::pair{true, 1}, std::pair{false, 2}}) {
    SCOPED_TRACE(verified ? "verified" : "community");
    qm::PagerBar* pager = page->pagerBar(verified);
    scroll->ensureWidgetVisible(pager, 0, 200);
    QApplication::processEvents();
    const int before = bar->value();
    for (int i = 0; i < clicks; ++i) {
      QTest::mouseClick(pager->next(), Qt::LeftButton);
      settle(page, &server, ++requests);
      QApplication::processEvents();
      EXPECT_EQ(bar->value(), before);
    }
    EXPECT_FALSE(pager->next()->isEnabled());
    QWidget* focus = page->window()->focusWidget();
    EXPECT_TRUE(focus == pager || pager->isAncestorOf(focus));
  }
}

// A notice shows over the page in view: a copy on each band of the build
// browser shows on the browser, not on the main page hidden under it.
TEST_F(CompanionTest, CopyNoticesShowOnTheBrowser) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(1, {{57, "tervane"}}, true));
  server.set(communityTarget(1), 200, buildsReply(1, {{1, "brunov"}}));
  QSettings().setValue("items", QStringList{QString::fromStdString(code("sivette"))});
  start(server.base());
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  auto shownHosts = [&] {
    QList<qm::SnackBarHost*> out;
    for (auto* h : app->window().findChildren<qm::SnackBarHost*>())
      if (!h->isHidden()) out << h;
    return out;
  };
  for (qm::CardBand* band : {page->band(true), page->savedBand(), page->band(false)}) {
    ASSERT_FALSE(band->madeCards().empty());
    for (auto* h : shownHosts()) h->hideCurrent();
    band->madeCards()[0]->copyButton()->click();
    const auto shown = shownHosts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->isVisible());  // on screen, not waiting on a hidden page
    EXPECT_EQ(shown[0]->text(), T("Copied to your clipboard !"));
    EXPECT_TRUE(shown[0]->parentWidget()->isAncestorOf(page));
  }
  // Back on the main page its own notices show there.
  for (auto* h : shownHosts()) h->hideCurrent();
  app->window().findChild<qm::Navigator*>()->pop();
  QApplication::processEvents();
  qm::SnackBarHost* host = qm::SnackBarHost::of(&app->page());
  host->show("notice", Qt::black, 1000, false);
  EXPECT_TRUE(host->isVisible());
  EXPECT_TRUE(host->parentWidget()->isAncestorOf(&app->page()) || app->page().isAncestorOf(host));
}

TEST_F(CompanionTest, ASmallerCountMovesBackToTheLastPage) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(1, {}));
  server.set(communityTarget(1), 200, buildsReply(3, {{1, "tervane"}}));
  server.set(communityTarget(3), 200, buildsReply(2, {}));  // the list shrank meanwhile
  server.set(communityTarget(2), 200, buildsReply(2, {{9, "brunov"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  page->setPage(false, 3);
  settle(page, &server, 4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->pagerBar(false)->text() == "2/2"; }, 5000));
  EXPECT_EQ(targets(server).back(), communityTarget(2));
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#9"}));
}

TEST_F(CompanionTest, FailuresSayFailedToLoadAndBadItemsAreSkipped) {
  Server server;
  server.set(verifiedTarget(1), 404, R"({"error":{"status":404}})");
  server.set(communityTarget(1), 200,
             buildsReply(4, {{1, "tervane"}, {-2, "tervane"}, {3, "nobody"}, {4, "brunov"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  EXPECT_EQ(page->box(true)->message(), "Failed to load");
  EXPECT_EQ(page->pagerBar(true)->text(), "1/1");
  // The broken build is skipped, the unknown character shows no card.
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#1", "#4"}));
  EXPECT_EQ(page->pagerBar(false)->text(), "1/4");
  EXPECT_TRUE(console.join("\n").contains("1 skipped"));

  // A server that drops the connection, and one that answers too late.
  DroppingServer dropping;
  app.reset();
  start(dropping.base());
  page = openDojo();
  settle(page);
  EXPECT_EQ(page->box(false)->message(), "Failed to load");
  EXPECT_EQ(page->box(true)->message(), "Failed to load");

  Server slow;
  slow.set(verifiedTarget(1), 200, buildsReply(1, {}), 1500);
  slow.set(communityTarget(1), 200, buildsReply(1, {}), 1500);
  app.reset();
  start(slow.base(), 300);
  page = openDojo();
  settle(page);
  EXPECT_EQ(page->box(false)->message(), "Failed to load");

  // Without a content server the lists say so.
  app.reset();
  start("");
  page = openDojo();
  EXPECT_TRUE(page->box(false)->message().contains("not set up"));
  app->translator().setLocale({"zh", "CN"});
  EXPECT_EQ(page->box(false)->message(), T("The build lists are not set up: no content server is configured"));
  EXPECT_NE(page->box(false)->message().left(5), QString("The b"));
}

TEST_F(CompanionTest, AStaleReplyIsDroppedWhole) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(1, {}));
  server.set(communityTarget(1), 200, buildsReply(9, {{1, "tervane"}}), 600);
  server.set(communityTarget(2), 200, buildsReply(2, {{2, "brunov"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  page->setPage(false, 2);  // before page 1 answered
  // Page 2 answers at once but may still be on its way when the late page 1 is dropped.
  ASSERT_TRUE(QTest::qWaitFor([&] { return console.join("\n").contains("older request dropped"); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !idTexts(page->band(false)).isEmpty(); }, 5000));
  EXPECT_EQ(page->pagerBar(false)->text(), "2/2");  // not 2/9
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#2"}));
}

TEST_F(CompanionTest, CardsOpenTheirLinkAndCopyTheirCode) {
  Server server;
  const std::string exact = "{ \"character\" :\"tervane\",\"weapon\":\"quintarel\",\"weaponref\":1,"
                            "\"artifactAselect\":\"skadrine\",\"artifactBselect\":\"skadrine\",\"Constellation\":0 }";
  nlohmann::json reply = {
      {"data", {{{"id", 57}, {"attributes", {{"character", "tervane"}, {"official", true}, {"buildinfo", exact}}}}}},
      {"meta", {{"pagination", {{"pageCount", 1}}}}}};
  server.set(verifiedTarget(1), 200, reply.dump());
  server.set(communityTarget(1), 200, reply.dump());
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  ASSERT_EQ(page->band(false)->madeCount(), 1);
  qm::BuildCard* card = page->band(false)->madeCards()[0];
  EXPECT_EQ(card->data().consText, "C0");
  EXPECT_EQ(card->data().idText, "#57");
  EXPECT_EQ(card->data().refText, "R1");
  card->openButton()->click();
  EXPECT_EQ(launched, QStringList{"https://quellmark.example/build.html?id=57"});
  refuseLaunch = true;
  card->openButton()->click();
  EXPECT_EQ(launched.size(), 1);
  EXPECT_TRUE(console.join("\n").contains("Could not launch https://quellmark.example/build.html?id=57"));

  QApplication::clipboard()->clear();
  card->copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), exact);  // byte for byte
  EXPECT_EQ(qm::SnackBarHost::of(card)->text(), T("Copied to your clipboard !"));

  // The verified card: title bar, plain-text info box, both badges.
  qm::BuildCard* verified = page->band(true)->madeCards()[0];
  EXPECT_TRUE(verified->data().official);
  ASSERT_NE(verified->infoBox(), nullptr);
  EXPECT_EQ(verified->infoBox()->toPlainText(), "");
}

TEST_F(CompanionTest, OnlyWebAddressesEverReachTheLauncher) {
  start("");
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x.example/a", "", "data:text/html,x"}) {
    EXPECT_FALSE(qm::openOutsideLink(bad, true)) << bad;
    EXPECT_FALSE(qm::openOutsideLink(bad, false)) << bad;
  }
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_TRUE(launched.isEmpty());
  EXPECT_TRUE(qm::openOutsideLink("https://video.example/v/1", true));
  EXPECT_EQ(launched, QStringList{"https://video.example/v/1"});
}

// ---- Saved builds -----------------------------------------------------------------------------

TEST_F(CompanionTest, SavedBuildsNewestFirstAndConfirmedDelete) {
  const std::string a = code("tervane"), b = code("brunov", 2), c = code("sivette", 6);
  QSettings().setValue("items", QStringList{QString::fromStdString(a), QString::fromStdString(b),
                                            QString::fromStdString(c)});
  start("");
  qm::BuildBrowserPage* page = openDojo();
  ASSERT_TRUE(page->savedSection()->isVisibleTo(page));
  qm::CardBand* band = page->savedBand();
  EXPECT_EQ(idTexts(band), (QStringList{"#2", "#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "sivette");

  // Refused, then confirmed.
  int asked = 0;
  page->confirmDelete = [&](QWidget*, int) { return ++asked > 1; };
  band->madeCards()[1]->deleteButton()->click();
  EXPECT_EQ(QSettings().value("items").toStringList().size(), 3);
  band->madeCards()[1]->deleteButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(QSettings().value("items").toStringList(),
            (QStringList{QString::fromStdString(a), QString::fromStdString(c)}));
  EXPECT_EQ(idTexts(band), (QStringList{"#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "sivette");
  EXPECT_EQ(page->savedRefreshes(), 2);

  // Another save changed the list after the cards were drawn: nothing goes.
  QSettings().setValue("items", QStringList{QString::fromStdString(b), QString::fromStdString(a),
                                            QString::fromStdString(c)});
  band->madeCards()[0]->deleteButton()->click();  // still "#1 = sivette"
  QApplication::processEvents();
  EXPECT_EQ(QSettings().value("items").toStringList().size(), 3);
  EXPECT_TRUE(console.join("\n").contains("nothing deleted"));
  EXPECT_EQ(idTexts(band), (QStringList{"#2", "#1", "#0"}));  // reloaded
  // Copy gives the entry exactly as stored.
  band->madeCards()[0]->copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c);
  // Console lines count entries, never print them.
  EXPECT_FALSE(console.join("\n").contains("quintarel"));
}

TEST_F(CompanionTest, AnUnreadableSavedEntryGetsACardOfItsOwn) {
  const QString a = QString::fromStdString(code("tervane")), b = QString::fromStdString(code("brunov"));
  QSettings().setValue("items", QStringList{a, "not json", b});
  start("");
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  qm::BuildBrowserPage* page = openDojo();
  QApplication::processEvents();
  qm::CardBand* band = page->savedBand();
  EXPECT_EQ(idTexts(band), (QStringList{"#2", "#1", "#0"}));
  qm::BuildCard* bad = band->madeCards()[1];
  EXPECT_EQ(bad->data().kind, qm::CardKind::Unreadable);
  EXPECT_EQ(bad->copyButton(), nullptr);
  ASSERT_NE(bad->deleteButton(), nullptr);
  // The card and its Delete are on screen and take a real click.
  band->ensureWidgetVisible(bad);
  QApplication::processEvents();
  EXPECT_TRUE(bad->isVisible());
  EXPECT_TRUE(bad->deleteButton()->isVisible());
  EXPECT_TRUE(bad->deleteButton()->isEnabled());
  int asked = 0;
  page->confirmDelete = [&](QWidget*, int) { return ++asked > 0; };
  QTest::mouseClick(bad->deleteButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(QSettings().value("items").toStringList(), (QStringList{a, b}));
  EXPECT_EQ(idTexts(band), (QStringList{"#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "brunov");
  // A filter shows that character only; deleting the last entry hides the section.
  page->selectCharacter("brunov");
  EXPECT_EQ(idTexts(band), (QStringList{"#1"}));
  band->madeCards()[0]->deleteButton()->click();
  page->selectCharacter("sivette");
  EXPECT_FALSE(page->savedSection()->isVisibleTo(page));
}

TEST_F(CompanionTest, SavedCardsAreMadeAsTheyScrollIntoView) {
  QStringList items;
  for (int i = 0; i < 101; ++i) items << QString::fromStdString(code(i % 2 ? "tervane" : "brunov", i % 7));
  QSettings().setValue("items", items);
  start("");
  app->window().show();
  qm::BuildBrowserPage* page = openDojo();
  QApplication::processEvents();
  qm::CardBand* band = page->savedBand();
  EXPECT_EQ(band->cardCount(), 101);
  EXPECT_LT(band->madeCount(), 10);
  band->horizontalScrollBar()->setValue(band->horizontalScrollBar()->maximum());
  EXPECT_NE(band->madeCards()[100], nullptr);
  EXPECT_EQ(band->madeCards()[100]->data().idText, "#0");
  EXPECT_LT(band->madeCount(), 20);
}

// ---- Videos -------------------------------------------------------------------------------------

TEST_F(CompanionTest, VideoPageRequestsPagesAndLoadsThumbnails) {
  Server server;
  const std::string count = "/api/d-videos?populate=*&pagination[pageSize]=24";
  auto list = [](int p) {
    return "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=" + std::to_string(p) +
           "&pagination[pageSize]=24";
  };
  auto video = [&](int id, const std::string& thumb, bool build) {
    nlohmann::json a = {{"id", id}, {"title", "<i>Video</i> " + std::to_string(id)}, {"user", "Quell"},
                        {"videolink", id == 3 ? "javascript:alert(1)" : "https://video.example/v/" + std::to_string(id)},
                        {"videoimagelink", thumb}, {"description", "About the build"}};
    if (build) a["dbuildlink"] = "https://quellmark.example/build.html?id=" + std::to_string(id);
    return nlohmann::json{{"id", id}, {"attributes", a}};
  };
  nlohmann::json page1 = {
      {"data",
       {video(1, server.base() + "/thumb/ok.png", true), video(2, server.base() + "/thumb/missing.png", false),
        video(3, "file:///etc/hostname", false), {{"id", 4}, {"attributes", {{"title", 5}}}}}},
      {"meta", {{"pagination", {{"pageCount", 2}}}}}};
  server.set(count, 200, R"({"data":[],"meta":{"pagination":{"pageCount":2}}})");
  server.set(list(1), 200, page1.dump());
  server.set(list(2), 200, nlohmann::json({{"data", nlohmann::json::array()}, {"meta", {{"pagination", {{"pageCount", 2}}}}}}).dump());
  server.set("/thumb/ok.png", 200, pngBytes());
  start(server.base());
  qm::VideoPage* page = open<qm::VideoPage>(&qm::DrawerHost::onRecommendedVideo);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->thumbnails()->loaded() + page->thumbnails()->failed() == 3; }, 5000));
  std::vector<std::string> t = targets(server);
  EXPECT_NE(std::find(t.begin(), t.end(), count), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), list(1)), t.end());
  // Only http pictures are fetched; the missing one and the file one keep the placeholder.
  EXPECT_EQ(server.hits("/thumb/ok.png"), 1);
  EXPECT_EQ(server.hits("/thumb/missing.png"), 1);
  EXPECT_EQ(page->thumbnails()->loaded(), 1);
  EXPECT_EQ(page->thumbnails()->failed(), 2);
  ASSERT_EQ(page->cards().size(), 3u);  // the fourth item is skipped
  EXPECT_EQ(page->pagerBar()->text(), "1/2");
  EXPECT_NE(page->cards()[0]->openBuild(), nullptr);
  EXPECT_NE(page->cards()[0]->descriptionLabel(), nullptr);
  EXPECT_EQ(page->cards()[1]->openBuild(), nullptr);       // no build link: no description either
  EXPECT_EQ(page->cards()[1]->descriptionLabel(), nullptr);
  EXPECT_EQ(page->cards()[0]->findChild<QLabel*>("videoTitle")->textFormat(), Qt::PlainText);

  page->cards()[0]->openVideo()->click();
  page->cards()[2]->openVideo()->click();  // javascript: never opens
  EXPECT_EQ(launched, QStringList{"https://video.example/v/1"});

  page->pagerBar()->next()->click();
  EXPECT_TRUE(page->box()->isLoading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, 5000));
  EXPECT_EQ(targets(server).back(), list(2));
  EXPECT_EQ(page->pagerBar()->text(), "2/2");
  EXPECT_FALSE(page->pagerBar()->next()->isEnabled());
}

// ---- Web links --------------------------------------------------------------------------------

TEST_F(CompanionTest, WebLinksOpenTheirSetAddressesOnly) {
  qm::AppOptions o = qmtest::testAppOptions();
  o.settings.wikiTool = "https://wiki.example";
  o.settings.trackerName = "Pull Counter";
  makeApp(o);
  qm::WebsitePage* page = open<qm::WebsitePage>(&qm::DrawerHost::onToolbox);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tabs()->currentIndex(), 0);
  EXPECT_EQ(page->tabs()->tabText(0), "Orvanta Wiki");
  EXPECT_EQ(page->button(0)->text(), "Bramwen project");
  EXPECT_EQ(page->button(1)->text(), "Pull Counter");
  EXPECT_TRUE(page->button(0)->isEnabled());
  EXPECT_FALSE(page->button(1)->isEnabled());
  EXPECT_FALSE(page->button(2)->isEnabled());
  page->button(0)->click();
  EXPECT_EQ(launched, QStringList{"https://wiki.example"});
  EXPECT_TRUE(asked.isEmpty());  // these buttons do not ask first
  app->translator().setLocale({"ja", ""});
  EXPECT_EQ(page->button(0)->text(), "Bramwen project");
  EXPECT_EQ(page->button(2)->text(), T("Vennoth Database"));
}

// ---- Widget and launcher icon ---------------------------------------------------------------------

TEST_F(CompanionTest, WidgetPagePosingAsIOS) {
  qm::platform::overrideOs(qm::OsKind::IOS);
  QSettings().setValue("server", "9");
  QSettings().setValue("cookie", "ltoken=abc123");  // left by an earlier version
  start("");
  qm::Navigator* nav = app->window().navigator();
  qm::AppWidgetPage* page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QSettings().contains("cookie"); }, 3000));
  EXPECT_EQ(page->serverButton()->text(), "CN");  // a stored "9" reads as the first server
  EXPECT_EQ(page->cookieField()->text(), "ltoken=abc123");
  EXPECT_EQ(page->cookieField()->echoMode(), QLineEdit::Password);
  // The cookie now stands only in the secret store.
  std::optional<QString> stored;
  qm::platform::SecretStore::instance().read("cookie", page, [&](std::optional<QString> v, QString) { stored = v; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 2000));
  EXPECT_EQ(*stored, "ltoken=abc123");

  // The picker opens on the first row whatever is chosen; its rest picks.
  qm::WheelPicker* wheel = page->showPicker();
  EXPECT_EQ(wheel->current(), 0);
  wheel->turnTo(4);
  EXPECT_EQ(page->serverButton()->text(), "USA");
  wheel->window()->close();
  wheel = page->showPicker();
  EXPECT_EQ(wheel->current(), 0);
  wheel->window()->close();
  EXPECT_EQ(page->serverButton()->text(), "USA");

  page->cookieField()->setText("ltoken=xyz789");
  const int depth = nav->depth();
  page->saveAction()->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, 3000));
  EXPECT_EQ(calls[0].channel, "AppWidgetChannel");
  EXPECT_EQ(calls[0].method, "setAppWidgetCookie");
  EXPECT_EQ(calls[0].argument, "ltoken=xyz789");
  EXPECT_EQ(calls[1].method, "setAppWidgetServer");
  EXPECT_EQ(calls[1].argument, "ov_usa");
  EXPECT_EQ(nav->depth(), depth - 1);  // the page closed
  EXPECT_EQ(QSettings().value("server").toString(), "4");
  EXPECT_FALSE(QSettings().contains("cookie"));
  EXPECT_TRUE(console.contains("Server: USA"));
  EXPECT_FALSE(console.join("\n").contains("ltoken"));

  // The help page: the site's cookie page, asked first.
  page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  page->helpButton()->click();
  EXPECT_EQ(launched.back(), "https://quellmark.example/cookie.html");
}

TEST_F(CompanionTest, WidgetPageOnLinuxStoresAndStaysOpen) {
  start("");
  qm::Navigator* nav = app->window().navigator();
  qm::AppWidgetPage* page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  QSignalSpy loaded(page, &qm::AppWidgetPage::loaded);
  ASSERT_TRUE(loaded.wait(2000) || page->serverButton()->text() == "CN");
  EXPECT_EQ(page->cookieField()->text(), "");
  bool done = false;
  QObject::connect(page, &qm::AppWidgetPage::saved, [&](bool ok) { done = ok; });
  const int depth = nav->depth();
  page->save();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(nav->depth(), depth);
  EXPECT_EQ(QSettings().value("server").toString(), "0");
}

TEST_F(CompanionTest, LauncherIconTilesCallTheChannelOnIOSOnly) {
  start("");
  qm::AppIconPage* page = open<qm::AppIconPage>(&qm::DrawerHost::onAppIcon);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->tiles().size(), 4u);
  EXPECT_EQ(page->tiles()[0]->iconname(), "icon1");
  EXPECT_EQ(page->tiles()[3]->iconname(), "icon4");
  page->tiles()[1]->click();
  EXPECT_TRUE(calls.empty());
  qm::platform::overrideOs(qm::OsKind::IOS);
  page->tiles()[1]->click();
  page->tiles()[1]->click();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].channel, "appIconChannel");
  EXPECT_EQ(calls[0].method, "changeIcon");
  EXPECT_EQ(calls[1].argument, "icon2");
}

}  // namespace

namespace {

// Screenshots of every companion page in the three languages and three
// widths, with canned data from a loopback server; only when
// QM_COMPANION_SHOTS names a folder.
TEST_F(CompanionTest, Screenshots) {
  const QString dir = qEnvironmentVariable("QM_COMPANION_SHOTS");
  if (dir.isEmpty()) GTEST_SKIP() << "set QM_COMPANION_SHOTS to a folder to write screenshots";
  Server server;
  std::vector<std::pair<int, std::string>> community;
  const char* chars[] = {"tervane", "brunov", "sivette", "faylinne", "karveth", "quessa", "marrek", "zerevan"};
  for (int i = 0; i < 8; ++i) community.push_back({101 + i, chars[i]});
  nlohmann::json verified = nlohmann::json::parse(buildsReply(2, {{57, "faylinne"}, {58, "tervane"}, {59, "sivette"}}, true));
  verified["data"][0]["attributes"]["CNtitle"] = "Vaporize main DPS";
  verified["data"][0]["attributes"]["CNinfo"] =
      "Full crit circlet, two-piece sets. Keep the burst up for the pyro bonus; swap to the catalyst for AoE.";
  verified["data"][1]["attributes"]["official"] = false;
  verified["data"][1]["attributes"]["CNtitle"] = "Melt archer";
  verified["data"][2]["attributes"]["CNtitle"] = "Quick swap";
  server.set(verifiedTarget(1), 200, verified.dump());
  server.set(communityTarget(1), 200, buildsReply(5, community));
  const std::string count = "/api/d-videos?populate=*&pagination[pageSize]=24";
  const std::string list1 = "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24";
  nlohmann::json videos = {{"data", nlohmann::json::array()}, {"meta", {{"pagination", {{"pageCount", 3}}}}}};
  const char* titles[] = {"法伊琳 蒸发 输出手法", "Tervane melt rotation", "ブルノフ 解説", "Sivette team guide",
                          "Karveth 2.0 build", "Broken thumbnail"};
  for (int i = 0; i < 6; ++i) {
    nlohmann::json a = {{"id", i}, {"title", titles[i]}, {"user", "Quell"}, {"videolink", "https://video.example/v/1"},
                        {"videoimagelink", server.base() + (i == 5 ? "/missing.png" : "/thumb.png")}};
    if (i % 2 == 0) {
      a["dbuildlink"] = "https://quellmark.example/build.html?id=57";
      a["description"] = "配队与圣遗物说明 / team and artifacts";
    }
    videos["data"].push_back({{"id", i}, {"attributes", a}});
  }
  server.set(count, 200, videos.dump());
  server.set(list1, 200, videos.dump());
  server.set("/thumb.png", 200, pngBytes());
  QStringList items{QString::fromStdString(code("sivette", 1)), "{corrupted", QString::fromStdString(code("brunov", 6)),
                    QString::fromStdString(code("faylinne", 2))};
  QSettings().setValue("items", items);

  qm::AppOptions o = qmtest::serverAppOptions();
  o.settings.contentServer = server.base();
  o.settings.wikiTool = "https://wiki.example";
  o.settings.trackerTool = "https://tracker.example";
  o.settings.trackerPicture = server.base() + "/thumb.png";
  makeApp(o);
  app->page().drawerHost().onSelectCharacter("faylinne");
  app->window().show();
  qm::Navigator* nav = app->window().navigator();
  auto shoot = [&](const QString& name) {
    qmtest::settleLayouts();
    app->window().grab().save(dir + "/" + name + ".png");
  };
  const std::pair<qm::LocaleId, const char*> locales[] = {
      {{"en", ""}, "en"}, {{"zh", "CN"}, "zh"}, {{"ja", ""}, "ja"}};
  for (auto [locale, tag] : locales) {
    app->translator().setLocale(locale);
    for (int w : {1000, 1280, 1920}) {
      app->window().resize(w, 900);
      const QString suffix = QString("_%1_%2").arg(tag).arg(w);
      nav->popToFirst();
      qm::BuildBrowserPage* dojo = openDojo();
      settle(dojo);
      shoot("dojo" + suffix);
      if (auto* scroll = dojo->findChild<QScrollArea*>()) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        shoot("dojo_end" + suffix);
      }
      nav->popToFirst();
      if (std::string(tag) == "zh") {
        qm::VideoPage* v = open<qm::VideoPage>(&qm::DrawerHost::onRecommendedVideo);
        EXPECT_TRUE(QTest::qWaitFor([&] { return v->box()->showsContent() && v->thumbnails()->running() == 0; }, 3000));
        shoot("videos" + suffix);
        nav->popToFirst();
      }
      open<qm::WebsitePage>(&qm::DrawerHost::onToolbox);
      shoot("links" + suffix);
      nav->popToFirst();
      qm::platform::overrideOs(qm::OsKind::IOS);
      open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
      shoot("widget" + suffix);
      nav->popToFirst();
      open<qm::AppIconPage>(&qm::DrawerHost::onAppIcon);
      shoot("icons" + suffix);
      nav->popToFirst();
      qm::platform::overrideOs(qm::OsKind::Linux);
    }
  }
}

}  // namespace
