// The companion pages' pure side: list requests, reply readers, the pager,
// the saved-build cards with their confirmed delete, the widget's stored
// server, the web-links settings and qm-eval's "requests" and "savedCards".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "appcore/companionsetup.h"
#include "appcore/contentlists.h"
#include "appcore/jsonfields.h"
#include "appcore/savedbuilds.h"
#include "appcore/settings.h"
#include "tests/core/qm_eval_runner.h"

namespace {

using qm::ContentList;

// Reads the whole fixture as raw text. A missing file gives an empty string rather than an error
// here, so it first shows as a failed ok check in the calling test.
std::string fixture(const char* name) {
  std::ifstream in(std::string(QM_SOURCE_DIR "/tests/core/fixtures/") + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A reply that arrived: status 200 and no error text. Failed requests are written out by hand in
// the tests, with their own status or with a connection error in the third field.
qm::HttpReply ok(std::string body) { return {200, std::move(body), ""}; }

// Builds the code text by joining strings, without escaping, so the character must hold no quotes
// or backslashes. The same arguments give the same bytes, which the saved-build tests rely on when
// they compare entries as text.
std::string code(const std::string& character, int cons = 0) {
  return R"({"character":")" + character + R"(","Constellation":)" + std::to_string(cons) +
         R"(,"weapon":"quintarel","weaponref":1,"artifactAselect":"skadrine","artifactBselect":"skadrine"})";
}

// ---- Requests ----------------------------------------------------------------------------

TEST(CompanionRequests, PathsAreWrittenExactly) {
  // Paths are compared as whole strings, so the order of the parameters counts. The community list
  // puts the character filter after the pagination, the verified list puts its filters before it.
  // "ALL" and an empty filter both leave the character filter out, and the count request carries
  // neither a page number nor a sort.
  struct Case {
    ContentList list;
    int page;
    const char* filter;
    const char* path;
  } cases[] = {
      {ContentList::Community, 1, "ALL",
       "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24"},
      {ContentList::Community, 3, "tervane",
       "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=3&pagination[pageSize]=24"
       "&filters[character][$eq]=tervane"},
      {ContentList::Verified, 2, "",
       "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&filters[verified][$eq]=true&pagination[page]=2"
       "&pagination[pageSize]=24"},
      {ContentList::Verified, 1, "diy",
       "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&filters[character][$eq]=diy"
       "&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24"},
      {ContentList::Videos, 4, "",
       "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=4&pagination[pageSize]=24"},
      {ContentList::VideoCount, 1, "", "/api/d-videos?populate=*&pagination[pageSize]=24"},
      // A filter can never add a parameter of its own.
      {ContentList::Community, 1, "x&filters[verified][$eq]=false",
       "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24"
       "&filters[character][$eq]=x%26filters%5Bverified%5D%5B%24eq%5D%3Dfalse"},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::contentListPath(c.list, c.page, c.filter), c.path);
}

// ---- Build list replies -----------------------------------------------------------------------

TEST(CompanionReplies, BadBuildsAreSkippedAndTheRestRead) {
  // The fixture mixes three readable builds with seven bad elements; a bad one costs only itself,
  // and the page count still comes through.
  qm::BuildListReply r = qm::parseBuildListReply(ok(fixture("dbuilds_reply.json")));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pageCount, 3);
  // 59 not JSON, 60 a text constellation, 61 a number character, 62 a text
  // flag, 63 a text id, 64 no attributes, one element no object.
  EXPECT_EQ(r.skipped, 7);
  // Stops the test here on a wrong size, because the lines below index up to items[2].
  ASSERT_EQ(r.items.size(), 3u);
  const qm::SharedBuild& a = r.items[0];
  // A build's id is kept as text, while a video's id further down is a number.
  EXPECT_EQ(a.id, "57");
  EXPECT_EQ(a.character, "tervane");
  EXPECT_EQ(a.cons, 0);
  EXPECT_EQ(a.weapon, "quintarel");
  EXPECT_EQ(a.weaponref, 1);
  EXPECT_EQ(a.isofficial, true);
  // Markup in a title comes through unchanged as plain characters; the reader neither strips nor
  // interprets it.
  EXPECT_EQ(a.cntitle, "<b>Melt</b> team");
  EXPECT_EQ(a.cninfo, "Line one\nline two");
  // The build code exactly as received.
  EXPECT_EQ(*a.buildinfo, nlohmann::json::parse(fixture("dbuilds_reply.json"))["data"][0]["attributes"]["buildinfo"]);
  const qm::SharedBuild& b = r.items[1];
  EXPECT_EQ(b.weaponref, std::nullopt);  // missing key: empty field, build still read
  EXPECT_EQ(b.isofficial, std::nullopt);
  EXPECT_EQ(b.cntitle, std::nullopt);
  EXPECT_TRUE(qm::buildCardShown(a));
  EXPECT_TRUE(qm::buildCardShown(b));
  // An unknown character does not make the build bad: it is read and counted among the items, and
  // it is the card check that leaves it out.
  EXPECT_FALSE(qm::buildCardShown(r.items[2]));  // a character the roster does not hold
}

TEST(CompanionReplies, AReplyOfTheWrongShapeIsNotUsedAtAll) {
  // An empty but valid list, shared by the cases so that those using it fail or pass on their meta
  // part alone.
  const std::string data = R"("data":[])";
  struct Case {
    qm::HttpReply reply;
    bool ok;
  } cases[] = {
      {{404, R"({"error":{"status":404}})", ""}, false},
      {{0, "", "connection closed"}, false},
      {ok("not json"), false},
      {ok("[]"), false},
      {ok("{" + data + "}"), false},                                             // no meta
      {ok(R"({"meta":{"pagination":{}},)" + data + "}"), false},                 // no count
      {ok(R"({"meta":{"pagination":{"pageCount":"3"}},)" + data + "}"), false},  // count as text
      {ok(R"({"meta":{"pagination":{"pageCount":-1}},)" + data + "}"), false},
      {ok(R"({"meta":{"pagination":{"pageCount":2}}})"), false},  // no data
      {ok(R"({"meta":{"pagination":{"pageCount":2}},"data":{}})"), false},
      {ok(R"({"meta":{"pagination":{"pageCount":0}},)" + data + "}"), true},
      {ok(R"({"meta":{"pagination":{"pageCount":2}},"data":[)" + std::string(200, '[') + std::string(200, ']') + "]}"),
       false},  // nested too deep
  };
  // A refused reply must leave nothing half read: the same short message whatever the cause, a
  // count of 0 and no items. A page count of 0 with an empty list is still a good reply.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.body);
    qm::BuildListReply r = qm::parseBuildListReply(c.reply);
    EXPECT_EQ(r.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.error, "Failed to load");
      EXPECT_EQ(r.pageCount, 0);
      EXPECT_TRUE(r.items.empty());
    }
  }
  // The count request needs the count alone.
  EXPECT_EQ(qm::parsePageCountReply(ok(R"({"meta":{"pagination":{"pageCount":2}}})")).pageCount, 2);
  // The body here is the one accepted just above, so it is the 404 status alone that refuses it.
  EXPECT_FALSE(qm::parsePageCountReply({404, R"({"meta":{"pagination":{"pageCount":2}}})", ""}).ok);
}

TEST(CompanionReplies, JsonDepthBound) {
  // 64 nested lists are the deepest text accepted; 65 are refused although every bracket is
  // closed. Unfinished JSON gives an empty result too, not an exception the caller would have to
  // catch.
  EXPECT_TRUE(qm::parseJsonWithin(std::string(64, '[') + std::string(64, ']')).has_value());
  EXPECT_FALSE(qm::parseJsonWithin(std::string(65, '[') + std::string(65, ']')).has_value());
  EXPECT_FALSE(qm::parseJsonWithin("{\"a\":").has_value());
}

TEST(CompanionReplies, VideosAreReadAndBadOnesSkipped) {
  qm::VideoListReply r = qm::parseVideoListReply(ok(fixture("dvideos_reply.json")));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pageCount, 2);
  // As with builds, a field of the wrong type makes the whole video bad, whereas a field that is
  // merely empty, like the id of the second video below, does not.
  EXPECT_EQ(r.skipped, 3);  // a text id, a list title, no attributes
  ASSERT_EQ(r.items.size(), 2u);
  EXPECT_EQ(r.items[0].id, 11);
  EXPECT_EQ(r.items[0].buildlink, "https://site.example/build.html?id=57");
  EXPECT_EQ(r.items[0].description, "The build of the video");
  EXPECT_EQ(r.items[1].id, std::nullopt);
  EXPECT_EQ(r.items[1].buildlink, std::nullopt);
  EXPECT_EQ(r.items[1].description, "not shown");
  EXPECT_EQ(qm::parsePageCountReply(ok(fixture("dvideos_reply.json"))).pageCount, 2);
}

// A page holds at most the items it asked for: the rest are dropped unread
// and counted, good or bad.
TEST(CompanionReplies, APageHoldsAtMostThePageSize) {
  // Makes a reply of the given size whose first elements, as many as asked, are bad. Putting them
  // first keeps them inside the part of the page that is read. The good ones carry both a build
  // code and a title, so the build reader and the video reader can take the same reply.
  auto list = [](int items, int bad) {
    nlohmann::json data = nlohmann::json::array();
    for (int i = 0; i < items; ++i)
      data.push_back(
          i < bad ? nlohmann::json("bad")
                  : nlohmann::json{{"id", i}, {"attributes", {{"buildinfo", code("callisra")}, {"title", "t"}}}});
    return ok(nlohmann::json{{"data", data}, {"meta", {{"pagination", {{"pageCount", 3}}}}}}.dump());
  };
  struct Case {
    int items, bad;
    std::size_t read;
    int skipped, dropped;
  };
  // With 30 elements and 2 bad, the first 24 are looked at: 2 are skipped, 22 read, and the last 6
  // dropped. Skipped ones use up places on the page, so no later element moves in to replace them.
  const Case cases[] = {
      {24, 0, 24, 0, 0}, {25, 0, 24, 0, 1}, {6593, 0, 24, 0, 6569}, {30, 2, 22, 2, 6}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    const qm::HttpReply reply = list(c.items, c.bad);
    const qm::BuildListReply b = qm::parseBuildListReply(reply);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.items.size(), c.read);
    EXPECT_EQ(b.skipped, c.skipped);
    EXPECT_EQ(b.dropped, c.dropped);
    const qm::VideoListReply v = qm::parseVideoListReply(reply);
    ASSERT_TRUE(v.ok);
    // Read and skipped videos together fill the page size, or the whole list when it is shorter;
    // how they split is not checked here.
    EXPECT_EQ(v.items.size() + static_cast<std::size_t>(v.skipped), std::min<std::size_t>(c.items, 24));
    EXPECT_EQ(v.dropped, c.dropped);
  }
}

// Every text a page shows is cut to its length before a widget gets it; an
// address or key too long to be one is dropped, a build code too long to be
// one makes a bad item.
TEST(CompanionReplies, ServerTextsHaveALengthCap) {
  const std::string huge(7 * 1024 * 1024, 'x');
  // 700 characters of three UTF-8 bytes each, 2100 bytes in all. A cap that counted bytes, or cut
  // at one, would show up in the length and substring checks below.
  const std::string cjk = [] {
    std::string s;
    for (int i = 0; i < 700; ++i) s += "\u3042";
    return s;
  }();
  nlohmann::json video = {{"attributes",
                           {{"title", huge},
                            {"user", cjk},
                            {"description", huge},
                            {"videolink", "https://v.example/" + huge},
                            {"videoimagelink", "https://v.example/" + huge},
                            {"dbuildlink", "https://v.example/b"}}}};
  // json::array keeps the single video inside a list; plain braces around one value can be taken
  // as the value itself.
  const qm::VideoListReply v = qm::parseVideoListReply(ok(
      nlohmann::json{{"data", nlohmann::json::array({video})}, {"meta", {{"pagination", {{"pageCount", 1}}}}}}.dump()));
  ASSERT_TRUE(v.ok);
  ASSERT_EQ(v.items.size(), 1u);
  const qm::DVideo& d = v.items[0];
  // The ellipsis counts towards the cap, so a cut title has exactly the greatest length and not
  // one character more.
  EXPECT_EQ(qm::textLength(*d.title), qm::kMaxNameChars);
  EXPECT_TRUE(d.title->ends_with("\u2026"));
  EXPECT_EQ(qm::textLength(*d.user), qm::kMaxNameChars);
  EXPECT_EQ(d.user->substr(0, 6), "\u3042\u3042");  // cut between characters
  EXPECT_EQ(qm::textLength(*d.description), qm::kMaxDescriptionChars);
  // A shortened address would point somewhere else, so a link over its limit is left empty instead
  // of cut. The video itself is still read, here even without an id.
  EXPECT_EQ(d.videolink, std::nullopt);
  EXPECT_EQ(d.videoimagelink, std::nullopt);
  EXPECT_EQ(d.buildlink, "https://v.example/b");

  // Wraps one set of attributes in a complete one-page reply, so each check below goes through the
  // same reader as a real list.
  auto build = [](const nlohmann::json& attrs) {
    nlohmann::json item = {{"id", 1}, {"attributes", attrs}};
    return qm::parseBuildListReply(
        ok(nlohmann::json{{"data", nlohmann::json::array({item})}, {"meta", {{"pagination", {{"pageCount", 1}}}}}}
               .dump()));
  };
  qm::BuildListReply b =
      build({{"buildinfo", code("callisra")}, {"CNtitle", huge}, {"CNinfo", huge}, {"character", huge}});
  ASSERT_EQ(b.items.size(), 1u);
  EXPECT_EQ(qm::textLength(*b.items[0].cntitle), qm::kMaxNameChars);
  EXPECT_EQ(qm::textLength(*b.items[0].cninfo), qm::kMaxDescriptionChars);
  // The build code still names callisra, but the overlong character attribute is not replaced from
  // it. The field stays empty, and a build without a character gets no card.
  EXPECT_EQ(b.items[0].character, std::nullopt);
  EXPECT_FALSE(qm::buildCardShown(b.items[0]));
  // The code stays valid JSON and only its weapon is huge, so length is what makes the item bad,
  // not a parse error.
  nlohmann::json longCode = nlohmann::json::parse(code("callisra"));
  longCode["weapon"] = huge;
  b = build({{"buildinfo", longCode.dump()}});
  EXPECT_TRUE(b.items.empty());
  EXPECT_EQ(b.skipped, 1);

  // Texts within their caps pass as they are.
  EXPECT_EQ(qm::capText("abc", 3), "abc");
  // The cap of 3 includes the ellipsis: two letters are kept and the mark is the third. Text of
  // exactly 3 passes whole, and a cap of 0 has no room even for the mark.
  EXPECT_EQ(qm::capText("abcd", 3), "ab\u2026");
  EXPECT_EQ(qm::capText("\u3042\u3044\u3046\u3048", 3), "\u3042\u3044\u2026");
  EXPECT_EQ(qm::capText("abc", 0), "");
}

// ---- Pager -------------------------------------------------------------------------------------

TEST(CompanionPager, CountsAndBounds) {
  // A new pager stands on page 1 of 1, so both directions are off before the first reply arrives.
  qm::Pager p;
  EXPECT_EQ(p.text(), "1/1");
  EXPECT_FALSE(p.canGoBack());
  EXPECT_FALSE(p.canGoOn());
  // The result tells whether the current page had to move. Page 1 fits within 3 pages, so it is
  // false here; page 3 with a new count of 1 gives true further down.
  EXPECT_FALSE(p.setCount(3));
  EXPECT_EQ(p.text(), "1/3");
  EXPECT_TRUE(p.canGoOn());
  p.page = 3;
  EXPECT_FALSE(p.canGoOn());
  EXPECT_TRUE(p.canGoBack());
  // A smaller count moves the page back to the last one: never 3/1.
  EXPECT_TRUE(p.setCount(1));
  EXPECT_EQ(p.text(), "1/1");
  // No builds at all: one empty page, never 1/0 with next on.
  EXPECT_FALSE(p.setCount(0));
  EXPECT_EQ(p.text(), "1/1");
  EXPECT_FALSE(p.canGoOn());
  // The page is set directly, past the end. A count of 0 is treated as one page, so the pager goes
  // from 4 to 1 and reports the move.
  p.page = 4;
  EXPECT_TRUE(p.setCount(0));
  EXPECT_EQ(p.page, 1);
}

// ---- Saved builds ----------------------------------------------------------------------------

std::vector<int> numbers(const std::vector<qm::SavedCard>& cards) {
  // Keeps the cards' order, so the comparisons check the sorting as well as the numbers.
  std::vector<int> out;
  for (const auto& c : cards) out.push_back(c.number);
  return out;
}

TEST(CompanionSaved, NewestFirstWithStoredNumbersAndConfirmedDelete) {
  const std::string a = code("tervane"), b = code("brunov", 2), c = code("sivette", 6);
  // Stored oldest first. A card's number is the index of its entry in this list, not its place on
  // the page, so the newest card carries the highest number.
  std::vector<std::string> items{a, b, c};
  auto cards = qm::savedCards(items, "ALL");
  EXPECT_EQ(numbers(cards), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(cards[0].build->character, "sivette");
  EXPECT_EQ(cards[0].build->buildinfo, c);  // exactly as stored
  EXPECT_EQ(cards[1].build->cons, 2);

  // A delete whose card is out of date removes nothing.
  EXPECT_FALSE(qm::deleteSavedItem(items, 1, a));
  EXPECT_FALSE(qm::deleteSavedItem(items, 3, c));
  EXPECT_FALSE(qm::deleteSavedItem(items, -1, c));
  EXPECT_EQ(items.size(), 3u);
  EXPECT_TRUE(qm::deleteSavedItem(items, 1, b));
  // The removal shifts c from index 2 to 1, so cards made earlier carry wrong numbers and have to
  // be made again.
  cards = qm::savedCards(items, "ALL");
  EXPECT_EQ(numbers(cards), (std::vector<int>{1, 0}));
  EXPECT_EQ(cards[0].build->character, "sivette");
  EXPECT_EQ(cards[1].build->character, "tervane");
  // The same card pressed again now points at another entry: refused.
  EXPECT_FALSE(qm::deleteSavedItem(items, 1, b));
}

TEST(CompanionSaved, UnreadableEntriesDoNotHideTheRest) {
  const std::vector<std::string> items{code("tervane"),
                                       "not json",
                                       code("brunov"),
                                       R"({"character":"nobody"})",
                                       R"([1,2])",
                                       code("tervane", 3),
                                       R"({"character":"tervane","weaponref":"5"})",
                                       R"({"weapon":"quintarel"})"};
  // Entries that cannot be read as a build, numbers 1, 4 and 6, still get a card, but without a
  // build. Numbers 3 and 7 are readable objects with an unknown or absent character and get none.
  auto all = qm::savedCards(items, "ALL");
  // Unknown or absent characters keep their numbers but show no card.
  EXPECT_EQ(numbers(all), (std::vector<int>{6, 5, 4, 2, 1, 0}));
  EXPECT_FALSE(all[0].build.has_value());
  EXPECT_FALSE(all[2].build.has_value());
  EXPECT_FALSE(all[4].build.has_value());
  // A filter shows that character's builds with gaps in the numbers.
  EXPECT_EQ(numbers(qm::savedCards(items, "tervane")), (std::vector<int>{5, 0}));
  EXPECT_TRUE(qm::savedCards({}, "ALL").empty());
}

// ---- Widget, icons, web links ------------------------------------------------------------------

TEST(CompanionSetup, StoredServerReadsOnlyZeroToFive) {
  struct Case {
    std::optional<std::string_view> stored;
    int index;
  } cases[] = {{std::nullopt, 0}, {"0", 0}, {"4", 4},  {"5", 5},  {"9", 0}, {"6", 0},
               {"-1", 0},         {"", 0},  {" 2", 0}, {"2x", 0}, {"02", 0}};
  // Just one digit from 0 to 5 counts. A lenient number parser would take " 2", "2x" and "02" as
  // 2; here they fall back to index 0, as does a missing value.
  for (const Case& c : cases) EXPECT_EQ(qm::readServerIndex(c.stored), c.index) << c.stored.value_or("(none)");
  // Six rows match the indexes 0 to 5 that the reader can return, so its result can index this
  // table directly.
  ASSERT_EQ(qm::serverTable().size(), 6u);
  EXPECT_EQ(qm::serverTable()[0].serverlabel, "CN");
  EXPECT_EQ(qm::serverTable()[4].serverid, "ov_usa");
  ASSERT_EQ(qm::appIconTable().size(), 4u);
  EXPECT_EQ(qm::appIconTable()[3].iconimage, "images/appicon/icon4.png");
}

TEST(CompanionSetup, WebLinkPicturesFollowTheHeight) {
  // The first picture is 100 narrower than the height, 800 giving 700, and exactly 0 at 100. At 80
  // that would be negative, and half the height, 40, is used. The other two take half, rounded
  // down: 801 gives 400.
  EXPECT_EQ(qm::webToolPictureWidth(0, 800), 700);
  EXPECT_EQ(qm::webToolPictureWidth(1, 800), 400);
  EXPECT_EQ(qm::webToolPictureWidth(2, 801), 400);
  EXPECT_EQ(qm::webToolPictureWidth(0, 80), 40);
  EXPECT_EQ(qm::webToolPictureWidth(0, 100), 0);
}

TEST(CompanionSetup, WebLinkAddressesAreSettings) {
  // Takes the place of the process environment, so the result does not depend on the machine.
  // Names are compared as strings because the argument is a bare character pointer.
  auto env = [](const char* name) -> std::optional<std::string> {
    if (std::string(name) == "QM_TRACKER_NAME") return "Pull Counter";
    if (std::string(name) == "QM_STATS_TOOL") return "javascript:alert(1)";
    return std::nullopt;
  };
  qm::SettingsResult r = qm::readSettings(
      R"({"wikiTool":"https://wiki.example/","wikiPicture":"https://wiki.example/logo.png","trackerTool":"file:///etc/passwd"})",
      env);
  // The closing slash is dropped from the address, while the picture's path stays as written.
  EXPECT_EQ(r.settings.wikiTool, "https://wiki.example");
  EXPECT_EQ(r.settings.wikiPicture, "https://wiki.example/logo.png");
  EXPECT_EQ(r.settings.trackerTool, "");  // only http and https
  // Values from the environment pass the same scheme check as those from the settings text.
  EXPECT_EQ(r.settings.statsTool, "");
  EXPECT_EQ(r.settings.trackerName, "Pull Counter");
  EXPECT_NE(r.warning.find("trackerTool"), std::string::npos);
  // The built-in name differs from "Pull Counter", which shows that the value above really came
  // from the environment.
  EXPECT_EQ(qm::AppSettings{}.trackerName, "Orvanta Tracker");
}

// ---- qm-eval ---------------------------------------------------------------------------------

TEST(CompanionEval, RequestsAndSavedCards) {
  nlohmann::json in;
  in["requests"] = nlohmann::json::array({{{"list", "community"}, {"page", 2}, {"filter", "tervane"}},
                                          {{"list", "videoCount"}, {"page", 1}, {"filter", ""}}});
  const std::string a = code("tervane"), b = code("brunov"), c = code("sivette");
  // Each delete is a number and the text expected there, applied in order to the list left by the
  // one before, and the cards are made after the last. The pairs start with a number, so nlohmann
  // keeps them as lists; pairs that all start with text would become an object.
  in["savedCards"] = {{"items", {a, b, "broken", c}}, {"filter", "ALL"}, {"deletes", {{2, "broken"}, {1, a}, {1, b}}}};
  EvalRun r = runQmEval(in.dump());
  ASSERT_EQ(r.status, 0) << r.err;
  nlohmann::json out = nlohmann::json::parse(r.out);
  EXPECT_EQ(out["requests"][0],
            "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=2&pagination[pageSize]=24"
            "&filters[character][$eq]=tervane");
  EXPECT_EQ(out["requests"][1], "/api/d-videos?populate=*&pagination[pageSize]=24");
  // "broken" goes, the stale [1, a] removes nothing, then b goes.
  EXPECT_EQ(out["savedCards"]["items"], nlohmann::json({a, c}));
  EXPECT_EQ(out["savedCards"]["cards"],
            nlohmann::json::parse(R"([{"number":1,"character":"sivette"},{"number":0,"character":"tervane"}])"));

  // Filter and deletes may both be left out. An unreadable entry is no error: it is listed with a
  // null character and its number.
  nlohmann::json broken;
  broken["savedCards"] = {{"items", {"x"}}};
  out = nlohmann::json::parse(runQmEval(broken.dump()).out);
  EXPECT_EQ(out["savedCards"]["cards"], nlohmann::json::parse(R"([{"number":0,"character":null}])"));

  // Input of the wrong form, in contrast, ends with status 2 and a message: an unknown list name,
  // page 0 (pages count from 1), a delete number given as text, and a saved item that is not text.
  for (const char* bad : {R"({"requests":[{"list":"nope"}]})", R"({"requests":[{"list":"videos","page":0}]})",
                          R"({"savedCards":{"deletes":[["1","x"]]}})", R"({"savedCards":{"items":[1]}})"}) {
    EvalRun e = runQmEval(bad);
    EXPECT_EQ(e.status, 2) << bad;
    EXPECT_FALSE(e.err.empty());
  }
}

}  // namespace
