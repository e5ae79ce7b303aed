// Start-up logic of the shell without a window: settings, replies, links,
// locales and themes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "appcore/buildexchange.h"
#include "appcore/deeplink.h"
#include "appcore/jsonfields.h"
#include "appcore/settings.h"
#include "appcore/startupreplies.h"
#include "appcore/themes.h"
#include "appcore/translations.h"
#include "appcore/urls.h"
#include "calc/ids.h"

namespace {

using qm::HttpReply;

// ---- Settings -------------------------------------------------------------------

qm::SettingsResult read(const std::string& file, std::map<std::string, std::string> env) {
  return qm::readSettings(file, [&](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

TEST(ShellSettings, EnvironmentWinsOverTheFileAndAddressesAreChecked) {
  auto r = read(R"({"contentServer":"https://file.example/","webSite":"https://site.example",
                    "shareToken":"file-token","httpTimeoutMs":2500})",
                {{"QM_CONTENT_SERVER", "http://127.0.0.1:8080///"}, {"QM_SHARE_TOKEN", "env-token"}});
  EXPECT_EQ(r.settings.contentServer, "http://127.0.0.1:8080");
  EXPECT_EQ(r.settings.webSite, "https://site.example");
  EXPECT_EQ(r.settings.shareToken, "env-token");
  EXPECT_EQ(r.settings.httpTimeoutMs, 2500);
  EXPECT_EQ(r.warning, "");
}

TEST(ShellSettings, BadValuesAreSkippedWithAWarningThatHoldsNoSecret) {
  struct Case {
    const char* name;
    std::string file;
    std::map<std::string, std::string> env;
  };
  const Case cases[] = {
      {"file not an object", R"(["x"])", {}},
      {"not JSON", "{oops", {}},
      {"address not web", "", {{"QM_CONTENT_SERVER", "file:///etc/passwd"}}},
      {"address with a space", "", {{"QM_RATING_SERVER", "http://a b"}}},
      {"namespace with a slash", "", {{"QM_HIT_COUNTER_NAMESPACE", "../admin"}}},
      {"time-out not a number", "", {{"QM_HTTP_TIMEOUT_MS", "soon"}}},
      {"time-out too small", R"({"httpTimeoutMs":5})", {}},
      {"token of the wrong type", R"({"shareToken":123456})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = read(c.file, c.env);
    EXPECT_NE(r.warning, "");
    EXPECT_EQ(r.settings.contentServer, "");
    EXPECT_EQ(r.settings.ratingServer, "");
    EXPECT_EQ(r.settings.hitCounterNamespace, "");
    EXPECT_EQ(r.settings.httpTimeoutMs, 15000);
    EXPECT_EQ(r.warning.find("123456"), std::string::npos);
  }
}

// Each setting takes a value up to its cap and refuses a longer one from the
// file and from the environment alike: the default stays, and the warning
// names the setting and its cap, never the value.
TEST(ShellSettings, ValuesLongerThanTheirCapAreRefused) {
  struct Case {
    const char* env;
    const char* fileKey;
    std::size_t cap;
    std::string (*ofLength)(std::size_t chars);
    std::string qm::AppSettings::*text;  // null for the time-out
  };
  auto address = [](std::size_t n) { return "https://h.example/" + std::string(n - 18, 'p'); };
  auto name = [](std::size_t n) { return std::string(n, 'n'); };
  // Two bytes a character: the cap counts characters.
  auto wide = [](std::size_t n) {
    std::string v;
    for (std::size_t i = 0; i < n; ++i) v += "\u00e9";
    return v;
  };
  auto millis = [](std::size_t n) { return std::string(n - 4, '0') + "2500"; };
  const Case cases[] = {
      {"QM_CONTENT_SERVER", "contentServer", 2048, address, &qm::AppSettings::contentServer},
      {"QM_SHOWCASE_SERVER", "showcaseServer", 2048, address, &qm::AppSettings::showcaseServer},
      {"QM_RATING_SERVER", "ratingServer", 2048, address, &qm::AppSettings::ratingServer},
      {"QM_HIT_COUNTER", "hitCounter", 2048, address, &qm::AppSettings::hitCounter},
      {"QM_HIT_COUNTER_NAMESPACE", "hitCounterNamespace", 64, name, &qm::AppSettings::hitCounterNamespace},
      {"QM_WEB_SITE", "webSite", 2048, address, &qm::AppSettings::webSite},
      {"QM_SHARE_TOKEN", "shareToken", 256, name, &qm::AppSettings::shareToken},
      {"QM_UNRELEASED_CODE", "unreleasedCode", 64, name, &qm::AppSettings::unreleasedCode},
      {"QM_HTTP_TIMEOUT_MS", "httpTimeoutMs", 16, millis, nullptr},
      {"QM_WIKI_TOOL", "wikiTool", 2048, address, &qm::AppSettings::wikiTool},
      {"QM_WIKI_PICTURE", "wikiPicture", 2048, address, &qm::AppSettings::wikiPicture},
      {"QM_TRACKER_TOOL", "trackerTool", 2048, address, &qm::AppSettings::trackerTool},
      {"QM_TRACKER_PICTURE", "trackerPicture", 2048, address, &qm::AppSettings::trackerPicture},
      {"QM_TRACKER_NAME", "trackerName", 64, wide, &qm::AppSettings::trackerName},
      {"QM_STATS_TOOL", "statsTool", 2048, address, &qm::AppSettings::statsTool},
      {"QM_STATS_PICTURE", "statsPicture", 2048, address, &qm::AppSettings::statsPicture},
  };
  int count = 0;
  qm::settingNames(&count);
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(count));  // every setting has its row
  const qm::AppSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileKey);
    // The file holds JSON escapes; the environment the text they stand for.
    auto plain = [](std::string v) { return nlohmann::json::parse("\"" + v + "\"").get<std::string>(); };
    auto value = [&](const qm::AppSettings& s) { return c.text ? s.*c.text : std::to_string(s.httpTimeoutMs); };
    const std::string atCap = plain(c.ofLength(c.cap)), overCap = plain(c.ofLength(c.cap + 1));
    for (const auto& r :
         {read("{\"" + std::string(c.fileKey) + "\":\"" + c.ofLength(c.cap) + "\"}", {}), read("", {{c.env, atCap}})}) {
      EXPECT_EQ(r.warning, "");
      EXPECT_EQ(value(r.settings), c.text ? atCap : "2500");
    }
    const std::string longer = " is longer than " + std::to_string(c.cap) + " characters; ignored";
    for (const auto& [r, where] :
         {std::pair{read("{\"" + std::string(c.fileKey) + "\":\"" + c.ofLength(c.cap + 1) + "\"}", {}),
                    "file " + std::string(c.fileKey)},
          std::pair{read("", {{c.env, overCap}}), "environment " + std::string(c.env)}}) {
      EXPECT_EQ(r.warning, where + longer);
      EXPECT_EQ(value(r.settings), value(defaults));
      EXPECT_EQ(r.warning.find(overCap.substr(overCap.size() - 8)), std::string::npos);
    }
  }
}

// A settings file larger than any real one is not read at all; the
// environment still counts.
TEST(ShellSettings, AHugeSettingsFileIsIgnoredWhole) {
  const std::string huge = R"({"contentServer":"https://file.example","trackerName":")" +
                           std::string(qm::kMaxSettingsFileBytes, 'n') + "\"}";
  const auto r = read(huge, {{"QM_WEB_SITE", "https://site.example"}});
  EXPECT_EQ(r.warning, "settings file is larger than " + std::to_string(qm::kMaxSettingsFileBytes) + " bytes; ignored");
  EXPECT_EQ(r.settings.contentServer, "");
  EXPECT_EQ(r.settings.trackerName, qm::AppSettings{}.trackerName);
  EXPECT_EQ(r.settings.webSite, "https://site.example");
}

TEST(ShellSettings, UnreleasedCodeHasItsDefaultAndCanBeChanged) {
  EXPECT_EQ(read("", {}).settings.unreleasedCode, "vqz");
  EXPECT_EQ(read(R"({"unreleasedCode":"abc"})", {}).settings.unreleasedCode, "abc");
  EXPECT_EQ(read("", {{"QM_UNRELEASED_CODE", "xyz"}}).settings.unreleasedCode, "xyz");
}

TEST(ShellSettings, DescriptionNamesSecretsButNeverShowsThem) {
  qm::AppSettings s;
  s.contentServer = "https://cms.example";
  s.shareToken = "s3cr3t-token";
  s.unreleasedCode = "hidden-code";
  std::string d = qm::describeSettings(s);
  EXPECT_NE(d.find("contentServer=https://cms.example"), std::string::npos);
  EXPECT_NE(d.find("shareToken set"), std::string::npos);
  EXPECT_EQ(d.find("s3cr3t"), std::string::npos);
  EXPECT_EQ(d.find("hidden-code"), std::string::npos);
}

// A token goes into a request header as it stands: one that could end the
// header or add another is refused when read, naming the setting only.
TEST(ShellSettings, ShareTokenWithAControlCharacterOrBlankIsRefused) {
  const std::string bad[] = {"sec\r\nX-Evil: injected", "sec ret", "sec\tret", "sec\n", "sec\x7f",
                             std::string("sec\0b", 5),  " secret"};
  for (const std::string& token : bad) {
    SCOPED_TRACE(token);
    EXPECT_FALSE(qm::validShareToken(token));
    for (const auto& r :
         {read("", {{"QM_SHARE_TOKEN", token}}), read(nlohmann::json{{"shareToken", token}}.dump(), {})}) {
      EXPECT_EQ(r.settings.shareToken, "");
      EXPECT_NE(r.warning.find("the share token is not valid"), std::string::npos) << r.warning;
      EXPECT_EQ(r.warning.find("sec"), std::string::npos) << r.warning;
    }
    // The environment's bad token does not replace a good one from the file.
    EXPECT_EQ(read(R"({"shareToken":"good"})", {{"QM_SHARE_TOKEN", token}}).settings.shareToken, "good");
  }
  const std::string good[] = {"", "abc.DEF-123_~+/=", std::string(256, 'a'), "t\xc3\xa9"};
  for (const std::string& token : good) EXPECT_TRUE(qm::validShareToken(token)) << token;
}

// No address is printed with its user information, however it is written:
// what is printed is built from the parsed parts.
TEST(ShellSettings, AddressesArePrintedWithoutUserInformation) {
  qm::AppSettings s;
  s.contentServer = "http://user:pw@127.0.0.1:9";
  s.ratingServer = "https://token@rate.example/r?x=a%40b";
  s.webSite = "https://site.example/%40me";
  s.wikiTool = "http://dave:12/34@127.0.0.1:9";  // set directly: the settings reader refuses it
  const std::string d = qm::describeSettings(s);
  EXPECT_NE(d.find("contentServer=http://127.0.0.1:9"), std::string::npos) << d;
  EXPECT_NE(d.find("ratingServer=https://rate.example/r,"), std::string::npos) << d;
  EXPECT_NE(d.find("webSite=https://site.example/%40me"), std::string::npos) << d;
  EXPECT_NE(d.find("wikiTool=(not a valid address)"), std::string::npos) << d;
  EXPECT_EQ(d.find("pw"), std::string::npos) << d;
  EXPECT_EQ(d.find("token@"), std::string::npos) << d;
  EXPECT_EQ(d.find("34"), std::string::npos) << d;

  const std::pair<const char*, const char*> cases[] = {
      {"http://user:pw@h:9/p?q=1", "http://h:9/p"},
      {"HTTP://H.example:8080/A/b/", "http://H.example:8080/A/b/"},
      {"http://[::1]:9/x", "http://[::1]:9/x"},
      {"http://h/a%40b", "http://h/a%40b"},
      {"http://h?u=a%40b#f", "http://h"},
      // A password with a raw "@", "/", "?" or "#" does not parse; nothing of it prints.
      {"https://a@b@h/x", "(not a valid address)"},
      {"http://h?u=a@b", "(not a valid address)"},
      {"http://h#a@b", "(not a valid address)"},
      {"http://dave:Rate/PW@127.0.0.1:9", "(not a valid address)"},
      {"http://dave:12/34@127.0.0.1:9", "(not a valid address)"},
      {"http://h/a@b", "(not a valid address)"},
      {"not an address @ all", "(not a valid address)"},
      {"http://[::1", "(not a valid address)"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(qm::printableUrl(in), out) << in;
}

// ---- Addresses --------------------------------------------------------------------

TEST(ShellUrls, WebAddressesAndQueryParameters) {
  EXPECT_TRUE(qm::isWebUrl("https://a.example/x?y=1"));
  EXPECT_TRUE(qm::isWebUrl("HTTP://127.0.0.1:9"));
  for (const char* bad :
       {"", "ftp://a", "javascript:alert(1)", "http://", "https:///x", "http://a b", "file:///etc", "http:\\\\a"})
    EXPECT_FALSE(qm::isWebUrl(bad)) << bad;
  // Strictly: a host, a port of digits, brackets that close, no raw "@"
  // after the host.
  for (const char* bad : {"http://[::1", "http://x@/", "http://@h", "http://h:", "http://h:99999", "http://h:8a",
                          "http://[zz]/", "http://[::1]x", "http://h^/", "http://dave:Rate/PW@127.0.0.1:9",
                          "http://dave:12/34@127.0.0.1:9", "http://h/a@b"})
    EXPECT_FALSE(qm::isWebUrl(bad)) << bad;
  for (const char* good : {"http://[::1]:8080/x", "http://u:p@h:65535/a%40b?c=d%40e#f%40g", "https://h.example/%7Eme"})
    EXPECT_TRUE(qm::isWebUrl(good)) << good;

  // The settings reader refuses such an address with a warning that names
  // the setting and holds nothing of the value.
  const std::map<std::string, std::string> env = {
      {"QM_RATING_SERVER", "http://dave:Rate/PW@127.0.0.1:9"},
      {"QM_CONTENT_SERVER", "http://[::1"},
      {"QM_WEB_SITE", "http://x@/"},
      {"QM_SHOWCASE_SERVER", "http://127.0.0.1:9/%ZZ"},
      {"QM_WIKI_TOOL", "http://127.0.0.1:9/x/%2e%2e/y"},
  };
  const qm::SettingsResult r = qm::readSettings("", [&](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  EXPECT_EQ(r.settings.ratingServer, "");
  EXPECT_EQ(r.settings.contentServer, "");
  EXPECT_EQ(r.settings.webSite, "");
  EXPECT_EQ(r.settings.showcaseServer, "");
  EXPECT_EQ(r.settings.wikiTool, "");
  for (const char* name :
       {"QM_RATING_SERVER", "QM_CONTENT_SERVER", "QM_WEB_SITE", "QM_SHOWCASE_SERVER", "QM_WIKI_TOOL"})
    EXPECT_NE(r.warning.find(std::string("environment ") + name + " is not"), std::string::npos) << r.warning;
  for (const char* secret : {"Rate", "PW", "dave", "::1", "x@"})
    EXPECT_EQ(r.warning.find(secret), std::string::npos) << r.warning;
  EXPECT_EQ(qm::joinUrl("http://h/", "/api/version"), "http://h/api/version");
  EXPECT_EQ(qm::joinUrl("http://h", "api"), "http://h/api");
  EXPECT_EQ(qm::queryParameter("x://y?a=1&uid=12%33&b", "uid"), "123");
  EXPECT_EQ(qm::queryParameter("x://y?uid", "uid"), "");
  EXPECT_EQ(qm::queryParameter("x://y?uid=1#frag", "uid"), "1");
  EXPECT_EQ(qm::queryParameter("x://y?uid=%zz", "uid"), std::nullopt);
  EXPECT_EQ(qm::queryParameter("x://y#uid=1", "uid"), std::nullopt);
}

// The address check reads a host as the network layer does: a user info
// that holds a raw "@", "?", "#" or "/" could hand the request to another
// host than the one printed, and a host the network layer would rewrite
// (an IPv4 address in short or hex form, an escape) prints as another text.
TEST(ShellUrls, AnAddressReadsOneWayOnly) {
  const char* refused[] = {
      "http://user:Pw5SEC@RETx@127.0.0.1:9/",
      "http://user:4242?Pw8SECRETx@127.0.0.1:9/",
      "http://user:4242#Pw8SECRETx@127.0.0.1:9/",
      "http://user:42/Pw8SECRETx@127.0.0.1:9/",
      "http://127.0.0.1:9/x?mail=a@b",
      "http://127.0.0.1:9/x#a@b",
      "http://127.1:9/",
      "http://0x7f.0.0.1/",
      "http://0177.0.0.1/",
      "http://256.1.1.1/",
      "http://ex%61mple.com/",
      "http://a~b/",
      "http://a..b/",
      "http://-a.example/",
      "http://a-.example/",
      "http://[1::2::3]/",
      "http://[1:2:3:4:5:6:7:8:9]/",
      "http://[::1:]/",
      "http://[]/",
      // A dot segment, plain or escaped, would be asked as another path than
      // the one printed; a broken escape cannot be asked at all.
      "http://127.0.0.1:9/x/%2e%2e/y",
      "http://127.0.0.1:9/a/../b",
      "http://127.0.0.1:9/a/..",
      "http://127.0.0.1:9/./a",
      "http://127.0.0.1:9/a/%2E./b",
      "http://127.0.0.1:9/a/.%2e?q=1",
      "http://127.0.0.1:9/%ZZ",
      "http://127.0.0.1:9/a%4",
      "http://127.0.0.1:9/a?q=%G1",
      "http://127.0.0.1:9/a#%",
      "http://u%zz:p@127.0.0.1:9/",
  };
  for (const char* url : refused) {
    EXPECT_FALSE(qm::isWebUrl(url)) << url;
    EXPECT_EQ(qm::printableUrl(url), "(not a valid address)") << url;
    EXPECT_EQ(qm::outwardUrl(url), std::nullopt) << url;
  }
  const std::pair<const char*, const char*> kept[] = {
      {"http://user:Pw%40x@127.0.0.1:9/a?m=a%40b#top", "http://127.0.0.1:9/a?m=a%40b#top"},
      {"http://a_b.example.:8080/x", "http://a_b.example.:8080/x"},
      {"http://1.2.3.4./", "http://1.2.3.4./"},
      {"https://x1.example/", "https://x1.example/"},
      {"http://[::ffff:127.0.0.1]:9/", "http://[::ffff:127.0.0.1]:9/"},
      {"http://[2001:db8::8:800:200c:417a]/", "http://[2001:db8::8:800:200c:417a]/"},
      {"http://[0:0:0:0:0:0:0:1]/", "http://[0:0:0:0:0:0:0:1]/"},
      {"http://h.example/.../a..b/.x/x.?q=%2e%2e", "http://h.example/.../a..b/.x/x.?q=%2e%2e"},
      // Shown as what it is: a direction override, a line separator or a byte
      // that is not UTF-8 cannot turn the text round or break it.
      {"https://site.example/\u202Egnp.exe", "https://site.example/%E2%80%AEgnp.exe"},
      {"https://site.example/a\u2028b?x=\u2066y#\u200F", "https://site.example/a%E2%80%A8b?x=%E2%81%A6y#%E2%80%8F"},
      {"https://site.example/caf\xc3\xa9/\xff", "https://site.example/caf\xc3\xa9/%FF"},
      {"https://site.example/\xe4\xbd\xa0\xe5\xa5\xbd", "https://site.example/\xe4\xbd\xa0\xe5\xa5\xbd"},
  };
  for (const auto& [url, outward] : kept) {
    EXPECT_TRUE(qm::isWebUrl(url)) << url;
    EXPECT_EQ(qm::outwardUrl(url), outward) << url;
  }
  // The share link is built on the site's outward address.
  EXPECT_EQ(qm::shareLinkPrefix("http://siteuser:WebSECRET9@127.0.0.1:18089/"),
            "http://127.0.0.1:18089/build.html?id=");
  EXPECT_EQ(qm::shareLinkPrefix("http://siteuser:Web@SECRET9@127.0.0.1:18089"), "");
}

// ---- Deep links -----------------------------------------------------------------------

TEST(ShellDeepLink, WidgetAndImportLinks) {
  struct Case {
    const char* link;
    qm::LinkAction::Kind kind;
    const char* uid;
  };
  const Case cases[] = {
      {"quellmark://widget/open", qm::LinkAction::OpenWidgetPage, ""},
      {"QUELLMARK://Widget/OPEN", qm::LinkAction::OpenWidgetPage, ""},
      {"quellmark://widget/open/", qm::LinkAction::None, ""},
      {"tessmoor://app/import?uid=123456789", qm::LinkAction::OpenImport, "123456789"},
      {"TESSMOOR://APP/IMPORT?UID=800111222", qm::LinkAction::OpenImport, "800111222"},
      {"tessmoor://app/import?x=1&uid=7", qm::LinkAction::OpenImport, "7"},
      {"tessmoor://app/import?uid=", qm::LinkAction::None, ""},
      {"tessmoor://app/import", qm::LinkAction::None, ""},
      {"tessmoor://app/import?uid=12ab", qm::LinkAction::None, ""},
      {"tessmoor://app/import?uid=1%2F..%2F2", qm::LinkAction::None, ""},
      {"tessmoor://app/import?uid=123456789012345678901", qm::LinkAction::None, ""},
      {"https://example.invalid/", qm::LinkAction::None, ""},
      {"", qm::LinkAction::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    qm::LinkAction a = qm::handleUniLink(c.link);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.uid, c.uid);
  }
  EXPECT_EQ(qm::handleUniLink("").console, "");
  EXPECT_NE(qm::handleUniLink("x://y").console.find("no link handler valid"), std::string::npos);
}

// ---- Version and notice replies -----------------------------------------------------------

HttpReply ok(const std::string& body) { return HttpReply{200, body, ""}; }

TEST(ShellReplies, VersionComparesAsNumbers) {
  struct Case {
    const char* server;
    const char* app;
    bool newer;
  };
  const Case cases[] = {{"10.1", "9.9", true}, {"2.8", "2.8", false},  {"2.10", "2.9", false},
                        {"3", "2.8", true},    {" 2.9 ", "2.8", true}, {"1e1", "9.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    auto v =
        qm::parseVersionReply(ok(std::string(R"({"data":{"attributes":{"version":")") + c.server + "\"}}}"), c.app);
    ASSERT_TRUE(v.ok) << v.error;
    EXPECT_EQ(v.newversionOn, c.newer);
    EXPECT_EQ(v.serverversion, c.server);
  }
}

TEST(ShellReplies, VersionReplyFailures) {
  const std::pair<HttpReply, const char*> cases[] = {
      {HttpReply{500, R"({"data":{"attributes":{"version":"9"}}})", ""}, "Failed to load"},
      {HttpReply{404, "", ""}, "Failed to load"},
      {HttpReply{0, "", "Connection refused"}, "Failed to load"},
      {ok("not json"), "not JSON"},
      {ok("[]"), "not a JSON object"},
      {ok(R"({"data":null})"), "data"},
      {ok(R"({"data":{"attributes":[]}})"), "attributes"},
      {ok(R"({"data":{"attributes":{}}})"), "version"},
      {ok(R"({"data":{"attributes":{"version":2.9}}})"), "version"},
      {ok(R"({"data":{"attributes":{"version":"2.9beta"}}})"), "not a number"},
      {ok(R"({"data":{"attributes":{"version":"nan"}}})"), "not a number"},
      {ok(R"({"data":{"attributes":{"version":""}}})"), "not a number"},
      {ok(R"({"data":{"attributes":{"version":"1.)" + std::string(7 * 1024 * 1024, '0') + "\"}}}"), "too long"},
  };
  for (const auto& [reply, error] : cases) {
    SCOPED_TRACE(reply.body);
    auto v = qm::parseVersionReply(reply, "2.8");
    EXPECT_FALSE(v.ok);
    EXPECT_FALSE(v.newversionOn);
    EXPECT_NE(v.error.find(error), std::string::npos) << v.error;
  }
  EXPECT_FALSE(qm::parseVersionReply(ok(R"({"data":{"attributes":{"version":"3"}}})"), "x").ok);
}

TEST(ShellReplies, NoticeLanguageAndShape) {
  EXPECT_EQ(qm::noticeSuffix("星级"), "cn");
  EXPECT_EQ(qm::noticeSuffix("Star"), "en");
  EXPECT_EQ(qm::noticeSuffix("スター"), "jp");
  EXPECT_EQ(qm::noticeSuffix("Étoile"), std::nullopt);

  const std::string body =
      R"({"data":{"attributes":{"emergencyjp":"お知らせ","historyjp":"履歴","emergencyen":"","historyen":"h"}}})";
  auto jp = qm::parseNoticeReply(ok(body), "jp");
  ASSERT_TRUE(jp.ok);
  EXPECT_EQ(jp.emergencytext, "お知らせ");
  EXPECT_EQ(jp.historytext, "履歴");
  auto en = qm::parseNoticeReply(ok(body), "en");
  ASSERT_TRUE(en.ok);
  EXPECT_EQ(en.emergencytext, "");
  EXPECT_FALSE(qm::parseNoticeReply(ok(body), "cn").ok);  // fields missing

  // Notices of megabytes are cut before any widget shows them.
  const std::string huge(7 * 1024 * 1024, 'n');
  auto cut = qm::parseNoticeReply(
      ok(nlohmann::json{{"data", {{"attributes", {{"emergencyen", huge}, {"historyen", huge}}}}}}.dump()), "en");
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(qm::textLength(cut.emergencytext), qm::kMaxEmergencyChars);
  EXPECT_EQ(qm::textLength(cut.historytext), qm::kMaxHistoryChars);
  EXPECT_TRUE(cut.historytext.starts_with("nnn"));
  EXPECT_FALSE(qm::parseNoticeReply(HttpReply{503, body, ""}, "jp").ok);
  EXPECT_FALSE(qm::parseNoticeReply(ok(R"({"data":{"attributes":{"emergencyen":1,"historyen":"h"}}})"), "en").ok);
}

TEST(ShellReplies, CounterPathPerPlatform) {
  EXPECT_EQ(qm::counterPath("ns", qm::OsKind::Linux), "/hit/ns/linuxcounter");
  EXPECT_EQ(qm::counterPath("ns", qm::OsKind::Windows), "/hit/ns/windowscounter");
  EXPECT_EQ(qm::counterPath("ns", qm::OsKind::Fuchsia), "/hit/ns/fuchiacounter");
  EXPECT_EQ(qm::counterPath("ns", qm::OsKind::Other), std::nullopt);
  EXPECT_EQ(qm::counterPath("", qm::OsKind::Linux), std::nullopt);
}

// ---- Locales and translation lookup ------------------------------------------------------

TEST(ShellLocale, FirstStartFollowsTheSystemLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP", "ja"},          {"ja", "ja"},    {"zh_CN", "zh_CN"}, {"zh-Hans-CN", "zh_CN"},
      {"zh_CN.UTF-8", "zh_CN"}, {"zh_TW", "en"}, {"zh", "en"},       {"en_GB", "en"},
      {"fr_FR", "en"},          {"", "en"},      {"C", "en"},
  };
  for (auto [system, expected] : cases) EXPECT_EQ(qm::pickStartLocale(system).text(), expected) << system;
  EXPECT_EQ(qm::parseSavedLocale("zh_CN")->text(), "zh_CN");
  EXPECT_EQ(qm::parseSavedLocale("zh"), std::nullopt);
  EXPECT_EQ(qm::parseSavedLocale("de"), std::nullopt);
  EXPECT_EQ(qm::languageFile({"zh", "CN"}), "langs/zh.json");
}

TEST(ShellLocale, MissingKeysFallBackToEnglishThenToTheKey) {
  qm::Translations t;
  EXPECT_EQ(t.load("en", R"({"Star":"Star","Only English":"Only English"})"), "");
  EXPECT_EQ(t.load("ja", R"({"Star":"スター","Broken":5})").find("Broken") != std::string::npos, true);
  t.setLanguage("ja");
  EXPECT_EQ(t.lookup("Star"), "スター");
  EXPECT_EQ(t.lookup("Only English"), "Only English");
  EXPECT_EQ(t.lookup("Nowhere"), "Nowhere");
  EXPECT_EQ(t.lookup("Broken"), "Broken");
  // Keys shown as themselves are remembered, so a test can find them.
  EXPECT_EQ(t.missingKeys(), (std::set<std::string, std::less<>>{"Broken", "Nowhere"}));
  t.clearMissingKeys();
  EXPECT_TRUE(t.missingKeys().empty());
  EXPECT_NE(t.load("zh", "[1]"), "");
}

// ---- Themes --------------------------------------------------------------------------------

TEST(ShellThemes, EachThemeIsBuiltFromItsSwatch) {
  // Index, primary (500), secondary (100), on-error (700), on-background (50).
  struct Case {
    int index;
    std::uint32_t primary, secondary, onError, onBackground;
  };
  const Case cases[] = {
      {0, 0x2196F3, 0xBBDEFB, 0x1976D2, 0xE3F2FD},   // blue
      {1, 0xF44336, 0xFFCDD2, 0xD32F2F, 0xFFEBEE},   // red
      {3, 0x9C27B0, 0xE1BEE7, 0x7B1FA2, 0xF3E5F5},   // purple
      {6, 0x795548, 0xD7CCC8, 0x5D4037, 0xEFEBE9},   // brown
      {7, 0x4CAF50, 0xC8E6C9, 0x388E3C, 0xE8F5E9},   // green
      {10, 0x3F51B5, 0xC5CAE9, 0x303F9F, 0xE8EAF6},  // indigo
      {16, 0x8BC34A, 0xDCEDC8, 0x689F38, 0xF1F8E9},  // light green
      {17, 0x9E9E9E, 0xF5F5F5, 0x616161, 0xFAFAFA},  // grey, the custom character
      {28, 0x795548, 0xD7CCC8, 0x5D4037, 0xEFEBE9},  // brown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    qm::ThemeColors t = qm::themeColors(c.index);
    EXPECT_FALSE(t.fallback);
    EXPECT_EQ(t.primary, c.primary);
    EXPECT_EQ(t.secondary, c.secondary);
    EXPECT_EQ(t.onError, c.onError);
    EXPECT_EQ(t.onBackground, c.onBackground);
    EXPECT_EQ(t.error, 0xFFEB3Bu);  // yellow
    EXPECT_EQ(t.background, 0xFFFFFFu);
  }
  for (int outside : {-1, static_cast<int>(qm::kCharacterCount), 1000}) EXPECT_TRUE(qm::themeColors(outside).fallback);
  EXPECT_EQ(qm::hueByName("gold"), qm::Hue::Amber);
  EXPECT_EQ(qm::hueByName("Light Green"), qm::Hue::LightGreen);
  EXPECT_EQ(qm::materialAccent(qm::Hue::Grey, 200), std::nullopt);
  EXPECT_EQ(qm::materialShade(qm::Hue::Red, 250), std::nullopt);
}

}  // namespace
