/*
 * Tests how builds and messages enter and leave the app: the capped saved list, refused import
 * codes, the share request and its reply, export file names and notices, plus the two-stroke swipe
 * recogniser. Most tests loop over a table of inputs and wanted results and print the row's input
 * or label on a mismatch. Tests of damaged codes start from a real exportdata result and edit it,
 * so they depend on the exact text the exporter writes. Swipes are checked at two levels: run()
 * plays whole drags into a SwipeSequence and collects its callbacks, while the last test feeds one
 * GestureLine directly to pin its thresholds. Each test builds its own state, so their order does
 * not matter.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appcore/buildcode.h"
#include "appcore/buildexchange.h"
#include "appcore/swipegesture.h"
#include "calc/state.h"

namespace {

// Names run from b0, the oldest, to b(n-1), so the front element of a trimmed list tells how many
// were dropped; n = 0 gives an empty list.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("b" + std::to_string(i));
  return v;
}

TEST(Transports, SavedBuildListIsTrimmedUntilWithinBound) {
  struct Case {
    int before;
    std::size_t after;
    const char* oldest;
    std::size_t removed;
  };
  // The old list is cut to 100 entries before the new one is added, so the result can hold 101.
  // With 150 before, 50 go, b50 becomes the oldest, and 100 + 1 = 101 remain; with exactly 100
  // before, nothing is removed.
  for (const Case& c : {Case{0, 1, "new", 0}, Case{99, 100, "b0", 0}, Case{100, 101, "b0", 0}, Case{101, 101, "b1", 1},
                        Case{150, 101, "b50", 50}}) {
    // Starts at a value no row expects, so a call that leaves the count unwritten fails even where
    // 0 is wanted.
    std::size_t removed = 999;
    std::vector<std::string> items = qm::appendSavedBuild(numbered(c.before), "new", &removed);
    EXPECT_EQ(items.size(), c.after) << c.before;
    EXPECT_EQ(items.front(), c.oldest) << c.before;
    EXPECT_EQ(items.back(), "new") << c.before;
    EXPECT_EQ(removed, c.removed) << c.before;
  }
}

TEST(Transports, UnreleasedCodeMatchesOnlyTheConfiguredCode) {
  EXPECT_TRUE(qm::isUnreleasedCode("vqz", "vqz"));
  EXPECT_FALSE(qm::isUnreleasedCode("vqz ", "vqz"));
  EXPECT_FALSE(qm::isUnreleasedCode("VQZ", "vqz"));
  EXPECT_FALSE(qm::isUnreleasedCode("", ""));  // not configured: nothing matches
  EXPECT_FALSE(qm::isUnreleasedCode("vqz", ""));
}

TEST(Transports, ReaderMessagesDoNotEchoTheInput) {
  qm::CalcState s;
  // The rows break the reader at different points: an unclosed string, a bare word, an unquoted
  // value, a number running into letters, and a number too large for a double. Each carries a
  // fragment that the searches below look for.
  for (const char* text : {"\"my secret note", "hunter2", "{\"character\": tervane-secret}", "{\"level\":314159secret}",
                           "{\"level\":3141592653e99999}"}) {
    qm::BuildResult r = qm::setbuild(s, text);
    ASSERT_FALSE(r.ok);
    std::string shown = qm::withoutEchoedInput(r.error);
    EXPECT_TRUE(shown.starts_with("Error: ")) << shown;
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("hunter"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("314159"), std::string::npos) << shown;
  }
  // A message that names a key of the format, not a piece of the input, must pass through
  // unchanged.
  EXPECT_EQ(qm::withoutEchoedInput("Error: key \"level\" is missing"), "Error: key \"level\" is missing");
}

TEST(Transports, RefusedCodesAreToldInAPlayersWords) {
  const std::string good = qm::exportdata(qm::CalcState{});
  // Returns an edited copy of the valid code, changing only the first match; an empty replacement
  // deletes it. The searched text must occur in the export, or replace() throws std::out_of_range
  // because find() gave npos.
  auto without = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  struct Case {
    std::string text;
    const char* notice;
    const char* arg;
  };
  // Text that does not parse, or parses without being a build, gets the general notice. A valid
  // export with one field altered gets the "damaged" notice naming that field; a null value counts
  // as missing, while a wrong type or an unknown name counts as unusable.
  const Case cases[] = {
      {"hello", "Error: this is not a build code", ""},
      {"[1,2,3]", "Error: this is not a build code", ""},
      {R"({"name":"not a build"})", "Error: this is not a build code", ""},
      {R"({"character":"tervane","level":"x:NaN)", "Error: this is not a build code", ""},  // cut in a string
      {without("\"level\":80,", ""), "Error: this build code is damaged: \"%1\" is missing", "level"},
      {without("\"level\":80,", "\"level\":null,"), "Error: this build code is damaged: \"%1\" is missing", "level"},
      {without("\"flv\":20", "\"flv\":\"20\""), "Error: this build code is damaged: \"%1\" has a value it cannot use",
       "flv"},
      {without("tervane", "nobody"), "Error: this build code is damaged: \"%1\" has a value it cannot use",
       "character"},
  };
  for (const Case& c : cases) {
    qm::CalcState s;
    const qm::BuildResult r = qm::setbuild(s, c.text);
    ASSERT_FALSE(r.ok) << c.text;
    // The text keeps its literal %1 and the key travels separately in arg, so the two are compared
    // apart.
    const qm::Notice n = qm::buildErrorNotice(r);
    EXPECT_EQ(n.text, c.notice) << c.text;
    EXPECT_EQ(n.arg, c.arg) << c.text;
    EXPECT_EQ(n.colour, qm::NoticeColour::Red);
  }
}

TEST(Transports, ShareBodyEmbedsTheBuildCodeAsOneString) {
  qm::CalcState s;
  s.character = "diy";
  std::string code = qm::exportdata(s);
  std::string body = qm::shareRequestBody(s.character, code);
  // ordered_json keeps the order of the text, which the begin() checks rely on; plain json sorts
  // its keys and would put "buildinfo" before "character".
  auto j = nlohmann::ordered_json::parse(body);
  EXPECT_EQ(j.begin().key(), "data");
  EXPECT_EQ(j["data"].begin().key(), "character");
  EXPECT_EQ(j["data"]["character"], "diy");
  // Stops here on a non-string, since get<std::string>() would throw on one.
  ASSERT_TRUE(j["data"]["buildinfo"].is_string());
  EXPECT_EQ(j["data"]["buildinfo"].get<std::string>(), code);
  EXPECT_NE(body.find(R"(\"character\":\"diy\")"), std::string::npos);  // encoded twice
}

TEST(Transports, ShareReplyGivesTheIdOrTheFailure) {
  struct Case {
    qm::HttpReply reply;
    std::string id, error;
  };
  // Only status 200 yields an id: 201 fails although its body holds one. Status 0 reports the
  // transport's error text in place of a number. A whole-number id becomes a string, but 1.5 or an
  // id with markup characters is refused.
  const Case cases[] = {
      {{200, R"({"data":{"id":1234,"attributes":{}},"meta":{}})", ""}, "1234", ""},
      {{200, R"({"data":{"id":"a1-B_2"}})", ""}, "a1-B_2", ""},
      {{201, R"({"data":{"id":1}})", ""}, "", "Failed to post 201"},
      {{403, "", ""}, "", "Failed to post 403"},
      {{0, "", "Operation canceled"}, "", "Failed to post Operation canceled"},
      {{200, "not json", ""}, "", "Error: the share reply holds no build id"},
      {{200, R"({"data":{"id":"1&x=<b>"}})", ""}, "", "Error: the share reply holds no build id"},
      {{200, R"({"data":{"id":1.5}})", ""}, "", "Error: the share reply holds no build id"},
      {{200, R"({"data":[]})", ""}, "", "Error: the share reply holds no build id"},
  };
  for (const Case& c : cases) {
    qm::ShareReply r = qm::parseShareReply(c.reply);
    EXPECT_EQ(r.ok, c.error.empty()) << c.reply.body;
    EXPECT_EQ(r.id, c.id) << c.reply.body;
    EXPECT_EQ(r.error, c.error) << c.reply.body;
  }
  EXPECT_EQ(qm::shareLinkPrefix("https://example.test/site/"), "https://example.test/site/build.html?id=");
  // With no site configured the prefix stays empty, not a bare "build.html?id=".
  EXPECT_EQ(qm::shareLinkPrefix(""), "");
}

TEST(Transports, ExportFileIsNamedAfterTheCharacter) {
  EXPECT_EQ(qm::exportFileName("tervane"), "tervane.txt");
  EXPECT_EQ(qm::exportFileName("diy"), "diy.txt");
  // A name that would lead out of the folder falls back to the fixed file name, as an empty one
  // does.
  EXPECT_EQ(qm::exportFileName("../etc/passwd"), "build.txt");
  EXPECT_EQ(qm::exportFileName(""), "build.txt");
}

TEST(Transports, NoticesCarryTheirColourDurationAndCloseAction) {
  using C = qm::NoticeColour;
  struct Case {
    qm::Notice got;
    qm::Notice want;
  };
  // Whole notices are compared, so a change of text, colour, duration or close flag fails the row.
  // The first two rows show that "Error: " is added only when the message lacks it.
  const Case cases[] = {
      {qm::errorNotice("bad key"), {"Error: bad key", C::Red, qm::kOneDayMs, true}},
      {qm::errorNotice("Error: bad key"), {"Error: bad key", C::Red, qm::kOneDayMs, true}},
      {qm::failureNotice("Failed to get 404"), {"Failed to get 404", C::Red, qm::kOneDayMs, true}},
      {qm::loadingNotice(), {"Loading.....", C::Blue, qm::kOneDayMs, true}},
      {qm::savedBuildNotice(),
       {"Your build is saved.Please check your saved builds in Panel Dojo", C::Primary, 10000, true}},
      {qm::savedBuildNotice(true),
       {"Your build is saved. The oldest saved build was removed to make room. Please check your saved "
        "builds in Panel Dojo",
        C::Primary, 10000, true}},
      {qm::unreleasedNotice(), {"Unreleased Content Mode Activated", C::Red, qm::kOneDayMs, true}},
      {qm::copiedNotice(), {"Copied to your clipboard !", C::Default, qm::kToolkitDefaultMs, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.want.text;
}

// ---- Swipe strokes ---------------------------------------------------------------------

struct Drag {
  std::vector<std::pair<double, double>> moves;  // one update each
  // False leaves out panEnd, which shows whether a callback came during the movement itself.
  bool end = true;
};

// Feeds a drag in steps of at most 10 along each move; returns the callbacks heard.
std::vector<bool> run(const Drag& drag) {
  // Declared before seq because the callback holds a reference to it.
  std::vector<bool> heard;
  qm::SwipeSequence seq({qm::SwipeDirection::Right, qm::SwipeDirection::Left},
                        [&](bool done) { heard.push_back(done); });
  seq.panStart();
  for (auto [dx, dy] : drag.moves) {
    // The extra step keeps each one below 10 and gives a zero move one update: 130 makes 13 + 1 =
    // 14 steps of about 9.3, and 45 makes 5 steps of 9.
    int steps = static_cast<int>(std::max(std::abs(dx), std::abs(dy)) / 10) + 1;
    for (int i = 0; i < steps; ++i) seq.panUpdate(dx / steps, dy / steps);
  }
  if (drag.end) seq.panEnd();
  return heard;
}

TEST(Transports, SwipeRightThenLeftCompletesOnce) {
  struct Case {
    const char* what;
    Drag drag;
    std::vector<bool> heard;
  };
  // An empty list differs from {false}: drifting 45 after the finished right stroke but before
  // left begins silences the callback altogether, even at the drag's end, whereas the same drift
  // inside the left stroke reports one failure.
  const Case cases[] = {
      {"right 130 then left 130", {{{130, 0}, {-130, 0}}}, {true}},
      {"with vertical drift below 40", {{{130, 15}, {-130, 20}}}, {true}},
      {"right only", {{{130, 0}}}, {false}},
      {"left only", {{{-300, 0}}}, {false}},
      {"no movement", {{}}, {false}},
      {"right stroke drifts up before left starts", {{{130, 0}, {0, -45}, {-130, 0}}}, {}},
      {"left stroke drifts across", {{{130, 0}, {-60, 0}, {0, 45}, {-80, 0}}}, {false}},
      {"completes before the drag ends, end calls nothing", {{{130, 0}, {-130, 0}}, false}, {true}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.drag), c.heard) << c.what;
}

TEST(Transports, GestureLineStartsCompletesAndFails) {
  qm::GestureLine right(qm::SwipeDirection::Right);
  // One short of the 25 needed to start.
  right.update(24, 0);
  EXPECT_FALSE(right.started());
  right.update(1, 0);  // 25: starts, and this update counts once more from zero
  EXPECT_TRUE(right.started());
  right.update(99, 0);  // 1 + 99 = 100, not beyond
  EXPECT_FALSE(right.completed());
  right.update(1, 0);
  EXPECT_TRUE(right.completed());
  // Sideways drift is tolerated up to 39 and adds up over updates, so the single unit that follows
  // reaches the limit of 40.
  right.update(0, 39);
  EXPECT_FALSE(right.failed());
  right.update(0, 1);  // 40 across: fails even after completing
  EXPECT_TRUE(right.failed());

  // For a vertical line the axes swap: y is the travel and x the drift. The drift counts by size,
  // so -40 fails just as 40 would.
  qm::GestureLine down(qm::SwipeDirection::Down);
  down.update(0, 30);
  down.update(-40, 0);
  EXPECT_TRUE(down.failed());
}

}  // namespace
