// The companion pages against a loopback content server: the build browser
// (requests, pagers, failures, cards, saved builds), the video page, the web
// links, and the widget and launcher-icon pages posing as iOS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <map>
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
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "appcore/contrast.h"
#include "appcore/reply.h"
#include "app/mainwindow.h"
#include "app/navigator.h"
#include "calc/tables.h"
#include "companions/app_icon_page.h"
#include "companions/app_widget_page.h"
#include "companions/buildcards.h"
#include "companions/companionkit.h"
#include "companions/buildbrowser.h"
#include "companions/videopage.h"
#include "companions/websitepage.h"
#include "companions/wheelpicker.h"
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

// The tests compare whole request targets as text, so the escapes and the order of the parameters
// are part of what they check: the colon stands as %3A while the brackets and the dollar sign stay
// raw.
const std::string kBuilds = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";

// Puts the paging before the filter, where verifiedTarget() puts it after. communityTarget(2,
// "sivette") ends in
// "&pagination[page]=2&pagination[pageSize]=24&filters[character][$eq]=sivette"; with an empty
// filter the last parameter is left out altogether.
std::string communityTarget(int page, const std::string& filter = "") {
  std::string t = kBuilds + "&pagination[page]=" + std::to_string(page) + "&pagination[pageSize]=24";
  if (!filter.empty()) t += "&filters[character][$eq]=" + filter;
  return t;
}

// Here the filter comes first, then the verified flag, then the paging. The two lists are told
// apart in the server's log by this text alone, so neither order may be changed without the page's
// own requests changing too.
std::string verifiedTarget(int page, const std::string& filter = "") {
  std::string t = kBuilds;
  if (!filter.empty()) t += "&filters[character][$eq]=" + filter;
  return t + "&filters[verified][$eq]=true&pagination[page]=" + std::to_string(page) + "&pagination[pageSize]=24";
}

// Puts the build's JSON together as text, not with the JSON library, so the same arguments give
// the same bytes in the same key order. Tests rely on that when they compare stored entries and
// the clipboard with it. The character goes in unescaped and so must hold no quote or backslash.
std::string code(const std::string& character, int cons = 0) {
  return R"({"character":")" + character + R"(","Constellation":)" + std::to_string(cons) +
         R"(,"weapon":"quintarel","weaponref":1,"artifactAselect":"skadrine","artifactBselect":"skadrine"})";
}

// A list reply: the items are (id, character) pairs; a negative id is an
// item whose build code is broken.
std::string buildsReply(int pageCount, std::vector<std::pair<int, std::string>> items, bool official = false) {
  // Made an array from the start: with no items the reply then carries [] and not null, which is
  // what the tests of an empty list mean to send.
  nlohmann::json data = nlohmann::json::array();
  for (auto& [id, ch] : items) {
    // The id also sets the constellation, kept within 0 to 6 by the remainder: 57 gives 57 % 7 =
    // 1. A negative id never gets that far; its build is a text that does not parse as JSON.
    nlohmann::json attrs = {{"character", ch}, {"buildinfo", id < 0 ? std::string("{broken") : code(ch, id % 7)}};
    if (official) {
      attrs["official"] = true;
      attrs["CNtitle"] = "Title " + std::to_string(id);
      attrs["CNinfo"] = "<b>not markup</b>";
    }
    // Only the sign marks a broken item, so it is taken off again here: -2 goes out as id 2 with
    // the unreadable build.
    data.push_back({{"id", std::abs(id)}, {"attributes", attrs}});
  }
  // The page count is sent as given and is not worked out from the items, so a test can announce 0
  // pages, or fewer pages than the one it was asked for.
  return nlohmann::json({{"data", data}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}).dump();
}

using qmtest::DroppingServer;

using qmtest::pngBytes;

// Starts the app on demand, so that a test can fill the settings and the server's replies first.
// Links and native channel calls end in the lists below instead of leaving the process, and the
// tests read them there.
class CompanionTest : public qmtest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    qm::platform::UrlLauncher l;
    // Noted before the answer is given, so a refused address still stands in asked while launched
    // stays as it was. The two lists together show whether a page asked first and whether it went
    // on after a refusal.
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
  // The app goes first, while the hooks it may still call point to a living fixture. Both hooks
  // hold this fixture's address, so they are taken out before it is destroyed; otherwise the next
  // test could write into freed memory.
  void TearDown() override {
    app.reset();
    qm::platform::setUrlLauncher({});
    qm::platform::setChannelRecorder(nullptr);
    AppTest::TearDown();
  }

  // An empty server text means that no content server is configured. A test that wants its own
  // settings values must write them before this call, and one that wants another window size must
  // resize after it.
  void start(const std::string& server, int timeoutMs = 3000) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    o.settings.contentServer = server;
    makeApp(o);
    app->window().resize(1280, 900);
  }

  // Calls the given member of the drawer host directly, without clicking an entry, then lets the
  // waiting events run and looks the page up by its type under the main window. Gives null when no
  // page of that type is there, so callers check the result before using it.
  template <class Page>
  Page* open(void (qm::DrawerHost::*action)()) {
    (app->page().drawerHost().*action)();
    QApplication::processEvents();
    return app->window().findChild<Page*>();
  }

  qm::BuildBrowserPage* openDojo() { return open<qm::BuildBrowserPage>(&qm::DrawerHost::onBuildBrowser); }

  // The list requests the server saw, in order (the start-up requests left out).
  static std::vector<std::string> targets(Server& s) {
    // Filters by the bare path but keeps the full target with its query. Verified and community
    // requests stand mixed in the order they arrived, so an index says nothing about which list
    // asked.
    std::vector<std::string> out;
    for (const auto& seen : s.seen())
      if (seen.path == "/api/dbuilds" || seen.path == "/api/d-videos") out.push_back(seen.target);
    return out;
  }
  // The last two (fewer when fewer came: a failed wait must not read past the start).
  static std::set<std::string> lastTwo(Server& s) {
    // One local copy, because both iterators must come from the same vector and each call of
    // targets() makes a new one. std::ssize is signed, so the minimum works on signed numbers:
    // with one target the range starts at end - 1, with none it is empty. A set is returned
    // because the two lists' requests may arrive in either order.
    const auto t = targets(s);
    return {t.end() - std::min<std::ptrdiff_t>(2, std::ssize(t)), t.end()};
  }

  // Waits until both lists of the page settled after the requests made so far.
  static void settle(qm::BuildBrowserPage* page, Server* server = nullptr, int requests = 0) {
    // The number is the total of list requests since the server began, not the new ones: 2 once
    // the page is open, 3 after one click on a pager. Waiting for it first keeps the check below
    // from passing before the request has reached the server.
    if (server) {
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return static_cast<int>(targets(*server).size()) >= requests; }, qmtest::kHangGuardMs));
    }
    // box(false) is the community list and box(true) the verified one; both must be done, whether
    // with content or with a failure message. A failed assertion in here ends this helper only,
    // and the calling test runs on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->box(false)->isLoading() && !page->box(true)->isLoading(); },
                                qmtest::kHangGuardMs));
  }

  // Slots of cards that are not made yet are null and are left out, so in a long band the position
  // in this result need not be the position in the band.
  static QStringList idTexts(qm::CardBand* band) {
    QStringList out;
    for (qm::BuildCard* c : band->madeCards())
      if (c) out << c->data().idText;
    return out;
  }

  // Addresses in the order they came: asked for the question whether one can be opened, launched
  // for those really handed over.
  QStringList asked, launched;
  bool refuseLaunch = false;
  std::vector<qm::platform::ChannelCall> calls;
};

// ---- Build browser -----------------------------------------------------------------------

TEST_F(CompanionTest, RequestsAndPagersFollowThePages) {
  // Verified has two pages and community three, so a pager that took the other list's count would
  // show at once in the texts checked below.
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(2, {{57, "tervane"}}, true));
  server.set(verifiedTarget(2), 200, buildsReply(2, {{70, "brunov"}}, true));
  server.set(communityTarget(1), 200, buildsReply(3, {{1, "tervane"}, {2, "brunov"}}));
  server.set(communityTarget(2), 200, buildsReply(3, {{3, "sivette"}}));
  server.set(communityTarget(3), 200, buildsReply(3, {{4, "sivette"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  ASSERT_NE(page, nullptr);
  // Opening the page sends one request for each list, hence 2. From here on each pager click adds
  // one, since it loads only its own list again.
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

  // Community stands at 3/3 by now. The verified pager still moves from its own page 1 to 2, which
  // shows that the lists keep separate page numbers.
  page->pagerBar(true)->next()->click();
  settle(page, &server, 5);
  EXPECT_EQ(targets(server).back(), verifiedTarget(2));
  EXPECT_EQ(page->pagerBar(true)->text(), "2/2");
  EXPECT_EQ(idTexts(page->band(true)), (QStringList{"#70"}));

  // A new filter starts both lists at page 1 with the character at its place.
  server.set(verifiedTarget(1, "sivette"), 200, buildsReply(0, {}));
  // A page count of 0 is what an empty result announces; the pager must still read "1/1" and not
  // "1/0".
  server.set(communityTarget(1, "sivette"), 200, buildsReply(0, {}));
  QComboBox* filter = page->filter();
  // "ALL", then every character of the roster, the custom one last.
  ASSERT_EQ(filter->count(), static_cast<int>(qm::characterinfo().size()) + 1);
  EXPECT_EQ(filter->itemData(0).toString(), "ALL");
  EXPECT_EQ(filter->itemData(filter->count() - 1).toString(), "diy");
  EXPECT_GE(filter->findData("lommen"), 0);
  // Verified stood on page 2 and community on page 3. Both must go back to page 1 and load again,
  // so the total rises from 5 to 7.
  page->selectCharacter("sivette");
  settle(page, &server, 7);
  EXPECT_EQ(lastTwo(server), (std::set<std::string>{verifiedTarget(1, "sivette"), communityTarget(1, "sivette")}));
  // No builds for the filter: one empty page, next off.
  EXPECT_EQ(community->text(), "1/1");
  EXPECT_FALSE(community->next()->isEnabled());
  EXPECT_EQ(page->band(false)->cardCount(), 0);
  // An empty list counts as loaded content, not as a failure: the box shows its empty band and no
  // message.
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
  // One saved build, so that the saved section is part of the page while its scroll position is
  // watched.
  QSettings().setValue("items", QStringList{QString::fromStdString(code("sivette"))});
  start(server.base());
  // Smaller than the size start() set, to make the page taller than its view. Without a scroll
  // range the position could not move and the test would prove nothing, so the range is asserted
  // below.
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
    // Brings the pager into view with up to 200 pixels above and below it. The position is read
    // only after this, so the scrolling done here does not count as a change.
    scroll->ensureWidgetVisible(pager, 0, 200);
    QApplication::processEvents();
    const int before = bar->value();
    for (int i = 0; i < clicks; ++i) {
      // Sends a press and a release through the widget's mouse handling, which a plain click()
      // call skips; focus changes are what could scroll the page here.
      QTest::mouseClick(pager->next(), Qt::LeftButton);
      settle(page, &server, ++requests);
      QApplication::processEvents();
      EXPECT_EQ(bar->value(), before);
    }
    EXPECT_FALSE(pager->next()->isEnabled());
    QWidget* focus = page->window()->focusWidget();
    // On the last page the next button is off and cannot keep the focus. It may pass to the pager
    // itself or to something inside it, but no further.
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
  // Asks isHidden() and not isVisible(): a host that was told to show but sits on a hidden page is
  // not visible, yet not hidden either. So a notice raised on the wrong page is counted here, and
  // the visibility check below then catches it.
  auto shownHosts = [&] {
    QList<qm::SnackBarHost*> out;
    for (auto* h : app->window().findChildren<qm::SnackBarHost*>())
      if (!h->isHidden()) out << h;
    return out;
  };
  for (qm::CardBand* band : {page->band(true), page->savedBand(), page->band(false)}) {
    ASSERT_FALSE(band->madeCards().empty());
    // Clears the notice of the band before, so that the one host found afterwards belongs to this
    // copy.
    for (auto* h : shownHosts()) h->hideCurrent();
    band->madeCards()[0]->copyButton()->click();
    const auto shown = shownHosts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->isVisible());  // on screen, not waiting on a hidden page
    EXPECT_EQ(shown[0]->text(), T("Copied to your clipboard !"));
    // The host's parent must contain the browser page, which ties the notice to the page in view
    // and not merely to the same window.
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

// Page 3 was there when the list was first counted, but its own reply says there are only 2 pages.
// The browser must then ask for page 2 by itself and not stay on an empty page: request 3 is the
// jump, request 4 the step back.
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->pagerBar(false)->text() == "2/2"; }, qmtest::kHangGuardMs));
  EXPECT_EQ(targets(server).back(), communityTarget(2));
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#9"}));
}

// Goes through the ways a list can fail, each with a fresh app: an error status, a dropped
// connection, a reply after the timeout, and no server at all. In the first part one list fails
// while the other still shows its cards, since each has its own box.
TEST_F(CompanionTest, FailuresSayFailedToLoadAndBadItemsAreSkipped) {
  Server server;
  server.set(verifiedTarget(1), 404, R"({"error":{"status":404}})");
  server.set(communityTarget(1), 200, buildsReply(4, {{1, "tervane"}, {-2, "tervane"}, {3, "nobody"}, {4, "brunov"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  settle(page, &server, 2);
  EXPECT_EQ(page->box(true)->message(), "Failed to load");
  EXPECT_EQ(page->pagerBar(true)->text(), "1/1");
  // The broken build is skipped, the unknown character shows no card.
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#1", "#4"}));
  EXPECT_EQ(page->pagerBar(false)->text(), "1/4");
  // Only the build that does not parse is counted. The unknown character's item is readable and
  // merely gets no card, so the number is 1 and not 2.
  EXPECT_TRUE(console.join("\n").contains("1 skipped"));

  // A server that drops the connection, and one that answers too late.
  DroppingServer dropping;
  // Destroys the running app and with it the old page, so page must be fetched again after the
  // next start.
  app.reset();
  start(dropping.base());
  page = openDojo();
  settle(page);
  EXPECT_EQ(page->box(false)->message(), "Failed to load");
  EXPECT_EQ(page->box(true)->message(), "Failed to load");

  Server slow;
  // The reply takes 1500 ms while the app started below waits only 300 ms, so the timeout is
  // certain to come first.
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
  // Read without waiting: with no server there is no request to settle, and the message stands as
  // soon as the page is open.
  EXPECT_TRUE(page->box(false)->message().contains("not set up"));
  app->translator().setLocale({"zh", "CN"});
  EXPECT_EQ(page->box(false)->message(), T("The build lists are not set up: no content server is configured"));
  // The check above would also pass if T() gave the English text back for lack of a translation.
  // This one makes sure that the message really changed.
  EXPECT_NE(page->box(false)->message().left(5), QString("The b"));
}

// Page 1's reply is held back for 600 ms, so page 2 is asked for while it is still on its way. The
// late reply carries 9 pages and card #1: if any part of it were used, the pager or the band would
// show it.
TEST_F(CompanionTest, AStaleReplyIsDroppedWhole) {
  Server server;
  server.set(verifiedTarget(1), 200, buildsReply(1, {}));
  server.set(communityTarget(1), 200, buildsReply(9, {{1, "tervane"}}), 600);
  server.set(communityTarget(2), 200, buildsReply(2, {{2, "brunov"}}));
  start(server.base());
  qm::BuildBrowserPage* page = openDojo();
  page->setPage(false, 2);  // before page 1 answered
  // Page 2 answers at once but may still be on its way when the late page 1 is dropped.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return console.join("\n").contains("older request dropped"); }, qmtest::kHangGuardMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !idTexts(page->band(false)).isEmpty(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(page->pagerBar(false)->text(), "2/2");  // not 2/9
  EXPECT_EQ(idTexts(page->band(false)), (QStringList{"#2"}));
}

TEST_F(CompanionTest, CardsOpenTheirLinkAndCopyTheirCode) {
  Server server;
  // The spaces and the key order are unlike anything the JSON library would write. A copy made by
  // parsing the build and writing it out again would therefore differ from this text.
  const std::string exact =
      "{ \"character\" :\"tervane\",\"weapon\":\"quintarel\",\"weaponref\":1,"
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
  // The address is built from the item's id, not taken from the reply.
  EXPECT_EQ(launched, QStringList{"https://quellmark.example/build.html?id=57"});
  // From here on the system says it cannot open the address. The second click must stop at that
  // answer, so launched keeps its one entry.
  refuseLaunch = true;
  card->openButton()->click();
  EXPECT_EQ(launched.size(), 1);
  // Printed without its query: scheme, host, port and path only.
  EXPECT_TRUE(console.join("\n").contains("Could not launch https://quellmark.example/build.html"));

  // Emptied first, so that text left on the clipboard by something else cannot pass for the copied
  // build.
  QApplication::clipboard()->clear();
  card->copyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), exact);  // byte for byte
  EXPECT_EQ(qm::SnackBarHost::of(card)->text(), T("Copied to your clipboard !"));

  // The verified card: title bar, plain-text info box, both badges.
  qm::BuildCard* verified = page->band(true)->madeCards()[0];
  EXPECT_TRUE(verified->data().official);
  ASSERT_NE(verified->infoBox(), nullptr);
  // The reply marks the item official but sends no info text. The box is still made, only empty,
  // so code that reads it need not expect null on such a card.
  EXPECT_EQ(verified->infoBox()->toPlainText(), "");
}

// Addresses outside the web are turned down before the launcher is even asked whether it could
// open them, whichever value the second argument has. That is why asked must stay empty too. The
// https address at the end shows that the function does not simply refuse everything.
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
  // The list is stored oldest first. A card's number is its place in that list, so the newest of
  // three is #2 and stands first in the band.
  const std::string a = code("tervane"), b = code("brunov", 2), c = code("sivette", 6);
  QSettings().setValue("items",
                       QStringList{QString::fromStdString(a), QString::fromStdString(b), QString::fromStdString(c)});
  start("");
  qm::BuildBrowserPage* page = openDojo();
  ASSERT_TRUE(page->savedSection()->isVisibleTo(page));
  qm::CardBand* band = page->savedBand();
  EXPECT_EQ(idTexts(band), (QStringList{"#2", "#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "sivette");

  // Refused, then confirmed.
  int confirmations = 0;
  // Answers no to the first question and yes to every later one: 1 > 1 is false, 2 > 1 is true.
  // The count also shows that each click asked exactly once.
  page->confirmDelete = [&](QWidget*, int) { return ++confirmations > 1; };
  // Slot 1 of the band is card #1, which is b, the brunov entry.
  band->madeCards()[1]->deleteButton()->click();
  EXPECT_EQ(QSettings().value("items").toStringList().size(), 3);
  band->madeCards()[1]->deleteButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(confirmations, 2);
  EXPECT_EQ(QSettings().value("items").toStringList(),
            (QStringList{QString::fromStdString(a), QString::fromStdString(c)}));
  // The numbers follow the stored places anew: with b gone, c moves from place 2 to place 1 and
  // its card from #2 to #1.
  EXPECT_EQ(idTexts(band), (QStringList{"#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "sivette");
  EXPECT_EQ(page->savedRefreshes(), 2);

  // Another save changed the list after the cards were drawn: nothing goes.
  QSettings().setValue("items",
                       QStringList{QString::fromStdString(b), QString::fromStdString(a), QString::fromStdString(c)});
  // The store now holds b, a, c, so place 1 is tervane's entry while the card was drawn from
  // sivette's. Deleting by place alone would remove the wrong build, so the entry must still match
  // the card. The question is answered yes here, so the list is not spared by a refusal.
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

// An entry that is not JSON must neither vanish nor shift the numbers of the others. It keeps its
// place, offers no copy, and can be removed like any other entry.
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
  int confirmations = 0;
  page->confirmDelete = [&](QWidget*, int) { return ++confirmations > 0; };
  QTest::mouseClick(bad->deleteButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(confirmations, 1);
  // Only the unreadable entry is gone; its neighbours on both sides are unchanged and in the same
  // order.
  EXPECT_EQ(QSettings().value("items").toStringList(), (QStringList{a, b}));
  EXPECT_EQ(idTexts(band), (QStringList{"#1", "#0"}));
  EXPECT_EQ(band->madeCards()[0]->data().character, "brunov");
  // A filter shows that character only; deleting the last entry hides the section.
  page->selectCharacter("brunov");
  // The number is still the place in the whole stored list, not in the filtered one: brunov is the
  // only card shown, yet it is #1. Deleting under a filter depends on this to hit the right entry.
  EXPECT_EQ(idTexts(band), (QStringList{"#1"}));
  band->madeCards()[0]->deleteButton()->click();
  // tervane's entry is still stored. With sivette chosen nothing matches, and the section is
  // hidden although the store is not empty.
  page->selectCharacter("sivette");
  EXPECT_FALSE(page->savedSection()->isVisibleTo(page));
}

// Cards are costly next to the entries behind them, so the band knows how many there are but makes
// only those near the view. The limits of 10 and 20 leave room for the width of a card and are no
// exact counts.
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
  // Jumps to the end without running events in between, so the cards there must be made while the
  // scroll value changes.
  band->horizontalScrollBar()->setValue(band->horizontalScrollBar()->maximum());
  EXPECT_NE(band->madeCards()[100], nullptr);
  // Slot 100 is the oldest of the 101 entries, stored at place 0. The total below 20 shows that
  // the jump did not make the cards it passed over.
  EXPECT_EQ(band->madeCards()[100]->data().idText, "#0");
  EXPECT_LT(band->madeCount(), 20);
}

// ---- Videos -------------------------------------------------------------------------------------

TEST_F(CompanionTest, VideoPageRequestsPagesAndLoadsThumbnails) {
  Server server;
  // This request carries neither a sort nor a page number, unlike the one for a page. It is
  // answered with no items, only with the page count.
  const std::string count = "/api/d-videos?populate=*&pagination[pageSize]=24";
  auto list = [](int p) {
    return "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=" + std::to_string(p) +
           "&pagination[pageSize]=24";
  };
  // Each video gets a description, with or without a build link. Number 3 also gets a link that is
  // no web address, to see what its button does.
  auto video = [&](int id, const std::string& thumb, bool build) {
    nlohmann::json a = {
        {"id", id},
        {"title", "<i>Video</i> " + std::to_string(id)},
        {"user", "Quell"},
        {"videolink", id == 3 ? "javascript:alert(1)" : "https://video.example/v/" + std::to_string(id)},
        {"videoimagelink", thumb},
        {"description", "About the build"}};
    if (build) a["dbuildlink"] = "https://quellmark.example/build.html?id=" + std::to_string(id);
    return nlohmann::json{{"id", id}, {"attributes", a}};
  };
  // Four items for three cards: the last has a number where the title should be and is skipped.
  // The three pictures are one that loads, one the server does not have, and one with a file
  // address that must never be fetched.
  nlohmann::json page1 = {{"data",
                           {video(1, server.base() + "/thumb/ok.png", true),
                            video(2, server.base() + "/thumb/missing.png", false),
                            video(3, "file:///etc/hostname", false),
                            {{"id", 4}, {"attributes", {{"title", 5}}}}}},
                          {"meta", {{"pagination", {{"pageCount", 2}}}}}};
  server.set(count, 200, R"({"data":[],"meta":{"pagination":{"pageCount":2}}})");
  server.set(list(1), 200, page1.dump());
  server.set(
      list(2), 200,
      nlohmann::json({{"data", nlohmann::json::array()}, {"meta", {{"pagination", {{"pageCount", 2}}}}}}).dump());
  server.set("/thumb/ok.png", 200, pngBytes());
  start(server.base());
  qm::VideoPage* page = open<qm::VideoPage>(&qm::DrawerHost::onRecommendedVideo);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, qmtest::kHangGuardMs));
  // Waits until each of the three pictures has ended one way or the other. The refused file
  // address counts as failed too, so the sum reaches 3.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->thumbnails()->loaded() + page->thumbnails()->failed() == 3; },
                              qmtest::kHangGuardMs));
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
  // Its description was sent all the same, so the label is missing because of the absent build
  // link and not for lack of a text.
  EXPECT_EQ(page->cards()[1]->openBuild(), nullptr);  // no build link: no description either
  EXPECT_EQ(page->cards()[1]->descriptionLabel(), nullptr);
  // The title holds a markup tag on purpose. As plain text it shows as it was sent and is not
  // rendered.
  EXPECT_EQ(page->cards()[0]->findChild<QLabel*>("videoTitle")->textFormat(), Qt::PlainText);

  page->cards()[0]->openVideo()->click();
  page->cards()[2]->openVideo()->click();  // javascript: never opens
  EXPECT_EQ(launched, QStringList{"https://video.example/v/1"});

  page->pagerBar()->next()->click();
  // The box turns to loading within the click itself. The wait below therefore cannot be satisfied
  // by the content of page 1.
  EXPECT_TRUE(page->box()->isLoading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, qmtest::kHangGuardMs));
  EXPECT_EQ(targets(server).back(), list(2));
  EXPECT_EQ(page->pagerBar()->text(), "2/2");
  EXPECT_FALSE(page->pagerBar()->next()->isEnabled());
}

// ---- Web links --------------------------------------------------------------------------------

TEST_F(CompanionTest, WebLinksOpenTheirSetAddressesOnly) {
  qm::AppOptions o = qmtest::testAppOptions();
  o.settings.wikiTool = "https://wiki.example";
  // A name without an address: the button takes the name but must stay disabled, as the address
  // alone decides whether it can be used.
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
  // The button tied to the first link keeps its text in another language, while the third follows
  // the translator.
  app->translator().setLocale({"ja", ""});
  EXPECT_EQ(page->button(0)->text(), "Bramwen project");
  EXPECT_EQ(page->button(2)->text(), T("Vennoth Database"));
}

// The texts of a page, read off the window as drawn, that fall short of the
// contrast the main page keeps: the ground is the commonest colour in the
// text's box, the text its pixel that stands furthest from that ground.
// Disabled controls are left out, as everywhere.
QStringList lowContrastTexts(QWidget* page) {
  // Takes the whole window and not each widget, since a label's ground is often painted by a
  // parent. Boxes are in window coordinates and serve directly as pixel positions, so the picture
  // must have one pixel for each unit.
  const QImage shot = page->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  struct Text {
    QString what;
    QRect box;  // in the window
    QFont font;
  };
  std::vector<Text> texts;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    // Widgets scrolled out of view have an empty visible region and would be measured against
    // whatever is drawn there instead; windows of their own are not part of this picture.
    if (!w->isVisible() || !w->isEnabled() || w->isWindow() || w->visibleRegion().isEmpty()) continue;
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    // A tab bar paints its tabs itself and has no child widget for each text, so every tab's
    // rectangle is measured on its own.
    if (auto* bar = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < bar->count(); ++i)
        texts.push_back({"tab " + bar->tabText(i), bar->tabRect(i).translated(at), bar->font()});
      continue;
    }
    QString text;
    // Anything that is neither a label nor a button leaves the text empty and is passed over
    // below.
    if (auto* label = qobject_cast<QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    if (!text.trimmed().isEmpty())
      texts.push_back({text.left(30), w->visibleRegion().boundingRect().translated(at), w->font()});
  }
  QStringList out;
  for (const Text& t : texts) {
    // A box can reach past the window's edge; reading pixels there would be out of range.
    const QRect box = t.box & shot.rect();
    if (box.isEmpty()) continue;
    std::map<QRgb, int> counts;
    // The mask drops the unused top byte, so that pixels are counted by their colour alone.
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) ++counts[shot.pixel(x, y) & 0xFFFFFF];
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    if (counts.size() < 2) continue;  // the text itself lies outside the part in view
    // 1 is the contrast of a colour with itself, the lowest there is. Smoothed letter edges lie
    // between text and ground, so the highest ratio found comes from the full colour of the
    // letters.
    double best = 1;
    for (const auto& [colour, n] : counts) best = std::max(best, qm::contrastRatio(colour, ground));
    // The contrast needed depends on size and weight. QFontInfo gives the pixel size of the font
    // really used, also when the font was set in points and has no pixel size of its own.
    const double need = qm::neededContrast(QFontInfo(t.font).pixelSize(), t.font.weight() >= QFont::DemiBold);
    // The small allowance keeps a ratio that meets the limit exactly from failing through rounding
    // in the floating-point sums.
    if (best + 1e-9 < need)
      out << QString("\"%1\" reaches %2:1 on %3, needs %4:1")
                 .arg(t.what)
                 .arg(best, 0, 'f', 2)
                 .arg(QColor(ground).name())
                 .arg(need);
  }
  return out;
}

// All three addresses are set so that every button is enabled, because the measuring skips
// disabled controls and would otherwise pass without looking at them.
TEST_F(CompanionTest, CompanionPagesKeepTheContrastOfTheMainPage) {
  qm::AppOptions o = qmtest::testAppOptions();
  o.settings.wikiTool = "https://wiki.example";
  o.settings.trackerTool = "https://tracker.example";
  o.settings.statsTool = "https://stats.example";
  o.settings.trackerName = "Pull Counter";
  makeApp(o);
  app->window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
  qm::Navigator* nav = app->window().navigator();
  for (QSize size : {QSize(1000, 700), QSize(1920, 1080)}) {
    app->window().resize(size);
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    qm::WebsitePage* links = open<qm::WebsitePage>(&qm::DrawerHost::onToolbox);
    ASSERT_NE(links, nullptr);
    // Only the current tab's contents are visible and thus measured, so each tab is brought
    // forward in turn.
    for (int tab = 0; tab < links->tabs()->count(); ++tab) {
      SCOPED_TRACE(links->tabs()->tabText(tab).toStdString());
      links->tabs()->setCurrentIndex(tab);
      QApplication::processEvents();
      ASSERT_TRUE(links->button(tab)->isEnabled());
      // Compares the joined texts with an empty one and not just a count, so a failure prints
      // which texts fall short and by how much.
      EXPECT_EQ(lowContrastTexts(links).join("\n").toStdString(), "");
    }
    nav->popToFirst();
    struct Other {
      const char* what;
      void (qm::DrawerHost::*action)();
    };
    const Other others[] = {
        {"build browser", &qm::DrawerHost::onBuildBrowser},
        {"videos", &qm::DrawerHost::onRecommendedVideo},
        {"widget", &qm::DrawerHost::onSetupWidget},
        {"icons", &qm::DrawerHost::onAppIcon},
    };
    // The four pages are drawn as on iOS; the system is set back after the loop so that the next
    // window size starts from the same state.
    qm::platform::overrideOs(qm::OsKind::IOS);
    for (const Other& other : others) {
      SCOPED_TRACE(other.what);
      (app->page().drawerHost().*other.action)();
      qmtest::settleLayouts();
      QTest::qWait(300);  // the page's replies and first paints
      QWidget* page = nav->currentWidget();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(lowContrastTexts(page).join("\n").toStdString(), "");
      nav->popToFirst();
    }
    qm::platform::overrideOs(qm::OsKind::Linux);
  }
}

// A PNG with a text chunk inserted after its header: still a valid picture.
std::string pngWithText(const std::string& text) {
  std::string png = pngBytes();
  // The chunk's data is a keyword, a zero byte and the text. The zero is made as a string of
  // length 1, since a literal "\0" would be read as empty and the separator lost.
  const std::string data = "Comment" + std::string(1, '\0') + text;
  std::string chunk;
  // The length comes first, high byte first, and counts the data only, not the type or the
  // checksum. For 100 brackets it is 7 + 1 + 100 = 108, so the bytes are 0, 0, 0, 108.
  for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>((data.size() >> shift) & 0xff);
  const std::string typed = "tEXt" + data;
  chunk += typed;
  // The checksum covers the type and the data but not the length, which is why the two were joined
  // first. A wrong value would make readers reject the chunk or the picture.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  for (int shift : {24, 16, 8, 0}) chunk += static_cast<char>((crc >> shift) & 0xff);
  // The signature takes 8 bytes; the header chunk takes 4 for its length, 4 for its type, 13 of
  // data and 4 of checksum, 25 in all.
  png.insert(8 + 25, chunk);  // after the signature and the header chunk
  return png;
}

// The pictures are fetched with their own limits: a picture is no JSON, so
// brackets in it are no nesting; over 4 MB it is refused.
TEST_F(CompanionTest, WebLinkPicturesHaveThePictureLimits) {
  const std::string big = pngWithText(std::string(5 * 1024 * 1024, 'a'));
  const std::string brackets = pngWithText(std::string(100, '['));
  // Both pictures decode when there is no limit in the way, so a refusal later on is due to the
  // size and not to a damaged file.
  ASSERT_FALSE(QImage::fromData(QByteArray::fromStdString(big)).isNull());
  ASSERT_FALSE(QImage::fromData(QByteArray::fromStdString(brackets)).isNull());
  ASSERT_FALSE(qm::jsonNestedWithin(brackets)) << "the JSON check would refuse this picture";

  // Declared after the two pictures, which the routes hold by reference, so the server is gone
  // before they are.
  qmtest::LoopbackHttp server;
  server.routes().Get("/big.png",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "image/png"); });
  server.routes().Get("/brackets.png",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(brackets, "image/png"); });
  server.routes().Get(
      "/plain.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(pngBytes(), "image/png"); });
  server.start();
  qm::AppOptions o = qmtest::serverAppOptions(20000);  // time enough for 5 MB on a loaded machine
  o.settings.wikiPicture = server.base() + "/big.png";
  o.settings.trackerPicture = server.base() + "/brackets.png";
  o.settings.statsPicture = server.base() + "/plain.png";
  makeApp(o);
  app->window().resize(1280, 900);
  qm::WebsitePage* page = open<qm::WebsitePage>(&qm::DrawerHost::onToolbox);
  ASSERT_NE(page, nullptr);
  auto shown = [&](int tab) { return !page->picture(tab)->pixmap().isNull(); };
  // Waits for the outcome of all three: the first refused, the others shown. Pictures are numbered
  // from 1 on the console and tabs from 0 in the code, so "picture 1" is shown(0).
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return !console.filter("picture 1 not loaded").isEmpty() && shown(1) && shown(2); }, 20000))
      << console.join("\n").toStdString();
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(console.filter("picture 2 not loaded").isEmpty());
  EXPECT_FALSE(console.join("\n").contains("nested too deeply"));
  EXPECT_TRUE(console.join("\n").contains("/big.png: Error: the reply is too large"));
}

// A web-links picture that does not show says why on the console.
TEST_F(CompanionTest, WebLinkPictureThatDoesNotShowSaysWhy) {
  // Its header reads, its pixel data does not.
  std::string brokenPng = pngBytes();
  // The last 12 bytes are the closing chunk, which has no data: length, type and checksum at 4
  // bytes each. The 18 bytes before it, the end of the pixel data and its checksum, are
  // overwritten, so the size can still be read while decoding fails. The picture must be at least
  // 30 bytes long for the index not to wrap.
  for (std::size_t i = brokenPng.size() - 30; i < brokenPng.size() - 12; ++i) brokenPng[i] = '\x5a';
  qmtest::LoopbackHttp server;
  const std::map<std::string, std::string> bodies = {
      {"/text.png", "no picture here"},
      {"/long.png", pngBytes(17, 1)},
      {"/wide.png", pngBytes(4097, 2)},
      {"/broken.png", brokenPng},
  };
  // Redirects out of the web's schemes.
  const std::map<std::string, std::string> redirects = {
      {"/file.png", "file:///etc/passwd"},
      {"/data.png", "data:image/png;base64,AAAA"},
      {"/script.png", "javascript:alert(1)"},
  };
  // One route takes every path: redirects first, then the known bodies, and 404 for the rest,
  // which is how missing.png gets its status.
  server.routes().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    if (auto to = redirects.find(req.path); to != redirects.end()) {
      res.set_redirect(to->second, 302);
      return;
    }
    auto it = bodies.find(req.path);
    if (it == bodies.end()) {
      res.status = 404;
      return;
    }
    res.set_content(it->second, "image/png");
  });
  server.start();
  const std::string base = server.base();
  // Three pictures because the page has three tabs; why[i] is a part of the console line expected
  // for pictures[i].
  struct Round {
    std::string pictures[3];
    const char* why[3];
  };
  // The 4097x2 picture is also far more than 16 times as long as it is wide, yet the size is the
  // reason expected. So the limit on a side must be checked before the proportions.
  const Round rounds[] = {
      {{base + "/missing.png", base + "/text.png", base + "/long.png"},
       {"status 404", "not a picture it can read (", "17x1 is more than 16 times as long as it is wide"}},
      {{base + "/wide.png", "ftp://127.0.0.1/x.png", base + "/broken.png"},
       {"4097x2 is larger than 4096 on a side", "not an http or https address", "could not be decoded ("}},
      {{base + "/file.png", base + "/data.png", base + "/script.png"},
       {"the server redirected to an address that is not http or https",
        "the server redirected to an address that is not http or https",
        "the server redirected to an address that is not http or https"}},
  };
  for (const Round& round : rounds) {
    qm::AppOptions o = qmtest::serverAppOptions(20000);
    o.settings.wikiPicture = round.pictures[0];
    o.settings.trackerPicture = round.pictures[1];
    o.settings.statsPicture = round.pictures[2];
    makeApp(o);
    // Drops the lines of the round before; they contain the same words and would satisfy the wait
    // below too early.
    console.clear();
    ASSERT_NE(open<qm::WebsitePage>(&qm::DrawerHost::onToolbox), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return console.filter(" not loaded: ").size() == 3; }, 20000))
        << console.join("\n").toStdString();
    for (int tab = 0; tab < 3; ++tab) {
      const QStringList lines = console.filter(QString("web links: picture %1 not loaded: ").arg(tab + 1));
      ASSERT_EQ(lines.size(), 1) << tab;
      EXPECT_TRUE(lines[0].contains(round.why[tab])) << lines[0].toStdString();
    }
    app.reset();
  }
}

// ---- Widget and launcher icon ---------------------------------------------------------------------

TEST_F(CompanionTest, WidgetPagePosingAsIOS) {
  // Set before the app is made, so that the page is built as on iOS from the start.
  qm::platform::overrideOs(qm::OsKind::IOS);
  QSettings().setValue("server", "9");
  QSettings().setValue("cookie", "ltoken=abc123");  // left by an earlier version
  start("");
  qm::Navigator* nav = app->window().navigator();
  qm::AppWidgetPage* page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  ASSERT_NE(page, nullptr);
  // The move out of the plain settings does not finish at once. The key's disappearance marks its
  // end, so nothing about the cookie is read before that.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !QSettings().contains("cookie"); }, qmtest::kHangGuardMs));
  EXPECT_EQ(page->serverButton()->text(), "CN");  // a stored "9" reads as the first server
  EXPECT_EQ(page->cookieField()->text(), "ltoken=abc123");
  EXPECT_EQ(page->cookieField()->echoMode(), QLineEdit::Password);
  // The cookie now stands only in the secret store.
  std::optional<QString> stored;
  // The answer comes through a callback. If the store had no cookie, stored would stay empty and
  // the wait below would run out instead of comparing nothing.
  qm::platform::SecretStore::instance().read("cookie", page, [&](std::optional<QString> v, QString) { stored = v; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return stored.has_value(); }, 10000));
  EXPECT_EQ(*stored, "ltoken=abc123");

  // The picker opens on the first row whatever is chosen; its rest picks.
  qm::WheelPicker* wheel = page->showPicker();
  EXPECT_EQ(wheel->current(), 0);
  // Row 4 is "USA", and the choice is taken over as the wheel comes to rest, with no button to
  // confirm it. The same number is what ends up in the settings as "4".
  wheel->turnTo(4);
  EXPECT_EQ(page->serverButton()->text(), "USA");
  wheel->window()->close();
  wheel = page->showPicker();
  // The second picker starts on row 0 again. Closing it without a turn must not count as choosing
  // that row, so the button keeps "USA".
  EXPECT_EQ(wheel->current(), 0);
  wheel->window()->close();
  EXPECT_EQ(page->serverButton()->text(), "USA");

  page->cookieField()->setText("ltoken=xyz789");
  const int depth = nav->depth();
  page->saveAction()->click();
  // The channel gets the cookie first and the server second, and the checks below depend on that
  // order. The server goes out as a region name, not as its row number.
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; }, qmtest::kHangGuardMs));
  EXPECT_EQ(calls[0].channel, "AppWidgetChannel");
  EXPECT_EQ(calls[0].method, "setAppWidgetCookie");
  EXPECT_EQ(calls[0].argument, "ltoken=xyz789");
  EXPECT_EQ(calls[1].method, "setAppWidgetServer");
  EXPECT_EQ(calls[1].argument, "ov_usa");
  EXPECT_EQ(nav->depth(), depth - 1);  // the page closed
  EXPECT_EQ(QSettings().value("server").toString(), "4");
  // Saving must not bring the cookie back into the plain settings, nor print any part of it on the
  // console, whether the old value or the new.
  EXPECT_FALSE(QSettings().contains("cookie"));
  EXPECT_TRUE(console.contains("Server: USA"));
  EXPECT_FALSE(console.join("\n").contains("ltoken"));

  // The help page: the site's cookie page, asked first.
  page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  page->helpButton()->click();
  EXPECT_EQ(launched.back(), "https://quellmark.example/cookie.html");
}

// The other half of the test above: off iOS there is no widget to tell, so saving only stores the
// values. No channel call is made and the page stays open.
TEST_F(CompanionTest, WidgetPageOnLinuxStoresAndStaysOpen) {
  // A stored server other than the first shows when the page has loaded.
  QSettings().setValue("server", "4");
  start("");
  qm::Navigator* nav = app->window().navigator();
  qm::AppWidgetPage* page = open<qm::AppWidgetPage>(&qm::DrawerHost::onSetupWidget);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->serverButton()->text() == "USA"; }, qmtest::kHangGuardMs));
  EXPECT_EQ(page->cookieField()->text(), "");
  bool done = false;
  // Takes over the result and not merely the fact that the signal came, so a save that reports
  // failure lets the wait run out.
  QObject::connect(page, &qm::AppWidgetPage::saved, [&](bool ok) { done = ok; });
  const int depth = nav->depth();
  page->save();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, qmtest::kHangGuardMs));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(nav->depth(), depth);
  EXPECT_EQ(QSettings().value("server").toString(), "4");
}

// The same tile is clicked before and after the system changes, so the system alone decides
// whether a call goes out. The two clicks on iOS must give two calls: choosing the same icon again
// is not filtered out.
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
