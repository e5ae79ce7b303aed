// The one reader every server reply goes through: status, size and nesting
// are checked before a body becomes a JSON tree.
#include <gtest/gtest.h>

#include <string>

#include "appcore/buildexchange.h"
#include "appcore/reply.h"
#include "appcore/showcase.h"
#include "appcore/startupreplies.h"

namespace {

using qm::HttpFailure;
using qm::HttpReply;

// The number of opening brackets is the depth: nested(3) is "[[[]]]", and nested(0) is empty.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// About 200 KB, as a hostile content server sent it.
std::string deepVersionReply() {
  // The nest sits in an extra member beside well-formed version and notice fields, so those fields
  // give no other reason to refuse the reply.
  return R"({"data":{"attributes":{"version":"0.1","emergencyen":"e","historyen":"h","x":)" + nested(100000) + "}}}";
}

TEST(ReplyReader, NestingIsCountedOutsideTextsOnly) {
  struct Case {
    std::string text;
    int limit;
    bool within;
  };
  // The limit itself is still allowed: 64 levels pass at 64, and 65 do not. Braces count like
  // brackets, so the two cases with a text reach depth 2, and an escaped quote does not end the
  // text. In the last case a count that fell to -4 would end at -1 and pass; it has to stay at 0
  // and reach 3, above the limit of 2.
  const Case cases[] = {
      {"{}", 1, true},
      {"[[]]", 1, false},
      {nested(64), 64, true},
      {nested(65), 64, false},
      {R"({"a":"[[[[[[","b":[1]})", 2, true},
      {R"({"a":"\"[[[[","b":[1]})", 2, true},
      // Closing brackets before any opening one buy no extra depth.
      {"]]]]" + std::string(3, '['), 2, false},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::jsonNestedWithin(c.text, c.limit), c.within) << c.text;
}

TEST(ReplyReader, EveryReplyOfAServerRefusesADeepNestInsteadOfCrashing) {
  const HttpReply deep{200, deepVersionReply(), ""};
  qm::VersionInfo v = qm::parseVersionReply(deep, "2.8");
  EXPECT_FALSE(v.ok);
  EXPECT_EQ(v.error, "version reply is nested too deeply");
  qm::NoticeTexts n = qm::parseNoticeReply(deep, "en");
  EXPECT_FALSE(n.ok);
  EXPECT_EQ(n.error, "notice reply is nested too deeply");
  // The id is present and valid, so the nest alone causes the refusal, though the message is the
  // general one for a share reply without an id.
  qm::ShareReply s = qm::parseShareReply({200, R"({"data":{"id":1,"x":)" + nested(100000) + "}}", ""});
  EXPECT_FALSE(s.ok);
  EXPECT_EQ(s.error, "Error: the share reply holds no build id");
  EXPECT_EQ(qm::parseShowcaseReply(deep).error, "Error: the showcase reply is nested too deeply");
}

TEST(ReplyReader, RefusalsOfTheClientSayWhatHappened) {
  struct Case {
    HttpFailure failure;
    std::string error;
    std::string get;   // the import's notice
    std::string load;  // the version check's console line
  };
  // Only the network failure brings its own detail, which follows the caller's lead; the others
  // have a fixed text that replaces the lead.
  const Case cases[] = {
      {HttpFailure::TooLarge, "", "Error: the reply is too large", "Failed to load: the reply is too large"},
      {HttpFailure::TimedOut, "", "Error: the server did not answer in time",
       "Failed to load: the server did not answer in time"},
      {HttpFailure::Redirect, "", "Error: the server redirected to another address",
       "Failed to load: the server redirected to another address"},
      {HttpFailure::TooDeep, "", "Error: the reply is nested too deeply",
       "Failed to load: the reply is nested too deeply"},
      {HttpFailure::Network, "Connection refused", "Failed to get Connection refused",
       "Failed to load: Connection refused"},
  };
  for (const Case& c : cases) {
    HttpReply r;
    r.failure = c.failure;
    r.error = c.error;
    // An empty optional becomes "" and fails the comparison instead of throwing.
    EXPECT_EQ(qm::failedReplyText(r, "Failed to get ").value_or(""), c.get);
    EXPECT_EQ(qm::parseShowcaseReply(r).error, c.get);
    EXPECT_EQ(qm::parseVersionReply(r, "2.8").error, c.load);
  }
  HttpReply big;
  big.failure = HttpFailure::TooLarge;
  EXPECT_EQ(qm::parseShareReply(big).error, "Error: the reply is too large");
}

}  // namespace
