// Every request the app makes, against a loopback server that answers badly:
// no crash, no hang past the time-out, a notice where the user started the
// action, and the build unchanged. Also the one HTTP client's own rules.
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "appcore/buildcode.h"
#include "appcore/buildexchange.h"
#include "appcore/contentlists.h"
#include "appcore/rating.h"
#include "appcore/settings.h"
#include "appcore/urls.h"
#include "app/drawerhost.h"
#include "app/mainwindow.h"
#include "app/navigator.h"
#include "app/http.h"
#include "app/transports.h"
#include "dialogs/damagecard.h"
#include "dialogs/damagecardview.h"
#include "dialogs/importdialog.h"
#include "dialogs/sharedialog.h"
#include "dialogs/showcaseimport.h"
#include "mainpage/homepage.h"
#include "mainpage/frame.h"
#include "companions/buildcards.h"
#include "companions/companionkit.h"
#include "companions/buildbrowser.h"
#include "companions/videopage.h"
#include "platform/platforminfo.h"
#include "platform/urllauncher.h"
#include "shell/application.h"
#include "tests/ui/process_figures.h"
#include "tests/ui/raw_server.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/transports_fixture.h"
#include "tests/ui/zeros_stream.h"
#include "widgets/console.h"

namespace {

using Clock = std::chrono::steady_clock;

// The ways a server can answer badly.
enum class Hostile {
  Status500,
  Truncated,
  WrongTypes,
  Html,
  BadUtf8,
  OverLimit,
  DeepNest,
  Stall,
  SlowDrip,
  Redirect,
  Loop,
  Bomb,
  BrokenGzip,
  NoLocation,
  RedirectOut,
};

constexpr Hostile kAllHostile[] = {Hostile::Status500,  Hostile::Truncated,  Hostile::WrongTypes, Hostile::Html,
                                   Hostile::BadUtf8,    Hostile::OverLimit,  Hostile::DeepNest,   Hostile::Stall,
                                   Hostile::SlowDrip,   Hostile::Redirect,   Hostile::Loop,       Hostile::Bomb,
                                   Hostile::BrokenGzip, Hostile::NoLocation, Hostile::RedirectOut};

const char* name(Hostile h) {
  switch (h) {
    case Hostile::Status500: return "500";
    case Hostile::Truncated: return "truncated JSON";
    case Hostile::WrongTypes: return "wrong types";
    case Hostile::Html: return "HTML";
    case Hostile::BadUtf8: return "bad UTF-8";
    case Hostile::OverLimit: return "over-limit body";
    case Hostile::DeepNest: return "deep nest";
    case Hostile::Stall: return "stall";
    case Hostile::SlowDrip: return "slow drip";
    case Hostile::Redirect: return "redirect to another host";
    case Hostile::Loop: return "redirect to itself";
    case Hostile::Bomb: return "decompression bomb";
    case Hostile::BrokenGzip: return "broken gzip";
    case Hostile::NoLocation: return "redirect without an address";
    case Hostile::RedirectOut: return "redirect to a file";
  }
  return "?";
}

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A gzip body of about 1 MB that unpacks to 1 GB of zeros; made once.
const std::string& gzipBomb() {
  static const std::string bomb = [] {
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1024 * 1024, 0);
    std::string out;
    std::vector<unsigned char> buf(64 * 1024);
    for (int i = 0; i < 1024; ++i) {
      z.next_in = zeros.data();
      z.avail_in = static_cast<uInt>(zeros.size());
      const int flush = i == 1023 ? Z_FINISH : Z_NO_FLUSH;
      do {
        z.next_out = buf.data();
        z.avail_out = static_cast<uInt>(buf.size());
        deflate(&z, flush);
        out.append(reinterpret_cast<const char*>(buf.data()), buf.size() - z.avail_out);
      } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
  }();
  return bomb;
}

// A good reply and its wrong-type twin, per request.
struct Endpoint {
  std::string path;
  std::string good;
  std::string wrongTypes;
  std::string badUtf8;
};

const Endpoint kVersion{"/api/version", R"({"data":{"id":1,"attributes":{"version":"9.9"}}})",
                        R"({"data":{"id":1,"attributes":{"version":["9.9"]}}})",
                        "{\"data\":{\"id\":1,\"attributes\":{\"version\":\"9.\xff\"}}}"};
const Endpoint kNotice{"/api/notificaiton",
                       R"({"data":{"attributes":{"emergencyen":"Maintenance","historyen":"History"}}})",
                       R"({"data":{"attributes":{"emergencyen":1,"historyen":{"a":"History"}}}})",
                       "{\"data\":{\"attributes\":{\"emergencyen\":\"Main\xc3\x28\",\"historyen\":\"H\"}}}"};
const Endpoint kCounter{"/hit/ns/linuxcounter", R"({"count":7})", R"([["count"],7])", "{\"count\":\"\xfe\xff\"}"};
const Endpoint kShowcase{"/api/uid/812345678/",
                         R"({"avatarInfoList":[{"avatarId":10000049,"equipList":[1,2,3,4,5,6]}]})",
                         R"({"avatarInfoList":"nope"})",
                         "{\"avatarInfoList\":[{\"avatarId\":10000049,\"equipList\":[\"\xed\xa0\x80\",2,3,4,5,6]}]}"};
const Endpoint kShare{"/api/dbuilds/", R"({"data":{"id":4242}})", R"({"data":{"id":{"n":4242}}})",
                      "{\"data\":{\"id\":\"4\xff\"}}"};

// A loopback server that answers each path in one of the hostile ways (or
// well), on 127.0.0.1 or another loopback address.
class HostileServer {
 public:
  explicit HostileServer(const std::string& host = "127.0.0.1") {
    // Made before any request is timed: seconds of CPU of its own.
    (void)gzipBomb();
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
    http_.routes().Get(R"(.*)", handle);
    http_.routes().Post(R"(.*)", handle);
    http_.start(host);
  }
  ~HostileServer() {
    stopping_ = true;  // ends the stalled and dripping replies
    http_.stop();
  }

  // `how` unset: the good reply.
  void serve(const Endpoint& e, std::optional<Hostile> how) {
    std::lock_guard lock(mutex_);
    routes_[e.path] = {e, how};
  }
  void redirectTo(const std::string& base) {
    std::lock_guard lock(mutex_);
    redirectBase_ = base;
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  std::string base() const { return http_.base(); }

 private:
  struct Route {
    Endpoint endpoint;
    std::optional<Hostile> how;
  };

  void answer(const httplib::Request& req, httplib::Response& res) {
    Route route;
    std::string redirectBase;
    {
      std::lock_guard lock(mutex_);
      ++hits_[req.path];
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        return;
      }
      route = it->second;
      redirectBase = redirectBase_;
    }
    const Endpoint& e = route.endpoint;
    if (!route.how) {
      res.set_content(e.good, "application/json");
      return;
    }
    switch (*route.how) {
      case Hostile::Status500:
        res.status = 500;
        res.set_content(R"({"error":"internal"})", "application/json");
        break;
      case Hostile::Truncated: res.set_content(e.good.substr(0, e.good.size() / 2), "application/json"); break;
      case Hostile::WrongTypes: res.set_content(e.wrongTypes, "application/json"); break;
      case Hostile::Html: res.set_content("<!doctype html><html><body>Busy</body></html>", "text/html"); break;
      case Hostile::BadUtf8: res.set_content(e.badUtf8, "application/json"); break;
      // In one piece, above the 8 MB of every reply (and the 1 MB of a share reply).
      case Hostile::OverLimit: res.set_content(e.good + std::string(9 * 1024 * 1024, ' '), "application/json"); break;
      case Hostile::DeepNest: {
        std::string body = e.good;
        body.insert(body.size() - 1, ",\"x\":" + nested(100000));
        res.set_content(body, "application/json");
        break;
      }
      case Hostile::Stall: {
        // Half the reply, then nothing.
        const std::string half = e.good.substr(0, e.good.size() / 2);
        res.set_chunked_content_provider("application/json", [this, half](std::size_t offset, httplib::DataSink& sink) {
          if (offset == 0) return sink.write(half.data(), half.size());
          const auto until = Clock::now() + std::chrono::seconds(30);
          while (!stopping_ && Clock::now() < until && sink.is_writable())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          return false;
        });
        break;
      }
      case Hostile::SlowDrip: {
        // One byte every 20 ms: each byte alone arrives well within the time-out.
        const std::string body = e.good + std::string(600, ' ');
        res.set_chunked_content_provider("application/json", [this, body](std::size_t offset, httplib::DataSink& sink) {
          if (stopping_ || !sink.is_writable()) return false;
          if (offset >= body.size()) {
            sink.done();
            return true;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          return sink.write(body.data() + offset, 1);
        });
        break;
      }
      case Hostile::Redirect: res.set_redirect(redirectBase + req.path, 302); break;
      case Hostile::Loop: res.set_redirect(req.path, 302); break;
      case Hostile::Bomb:
        // A type the server does not compress again.
        res.set_content(gzipBomb(), "application/octet-stream");
        res.set_header("Content-Encoding", "gzip");
        break;
      case Hostile::BrokenGzip:
        // A gzip header, then bytes that unpack to nothing.
        res.set_content(std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + std::string(64, '\xff'),
                        "application/octet-stream");
        res.set_header("Content-Encoding", "gzip");
        break;
      case Hostile::NoLocation: res.status = 302; break;
      case Hostile::RedirectOut: res.set_redirect("file:///etc/passwd", 302); break;
    }
  }

  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::string redirectBase_;
  qmtest::LoopbackHttp http_;
};

// The time-out of a request that only the time-out ends: a stall, a drip.
constexpr int kTimeoutMs = 1000;
// Every other request runs under a time-out no loopback reply reaches, however
// busy the machine: what ends it is the reply or a limit of the client.
constexpr int kPatientMs = 20000;
// How long a test waits before it calls a request hung. No bound on the app:
// what ended a request shows in its failure, not in how long a busy machine
// took to run it.
constexpr int kHungMs = 60000;

bool endsOnlyByTimeout(Hostile h) { return h == Hostile::Stall || h == Hostile::SlowDrip; }
int timeoutFor(Hostile h) { return endsOnlyByTimeout(h) ? kTimeoutMs : kPatientMs; }

class HostileServerTest : public qmtest::TransportsAppTest {
 protected:
  void start(const std::string& base, bool contentServer, bool counter = false, int timeoutMs = kPatientMs) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    if (contentServer) o.settings.contentServer = base;
    o.settings.showcaseServer = base;
    o.settings.shareToken = std::string(256, 'a');
    if (counter) {
      o.settings.hitCounter = base;
      o.settings.hitCounterNamespace = "ns";
    }
    makeApp(o, false);
    makeTransports();
    QObject::connect(transports.get(), &qm::BuildTransports::shareDialogOpened, [this](QDialog*) { ++shareDialogs; });
    app->start(false);
  }
  void stop() {
    dropTransports();
    app.reset();
    notices.clear();
    hides = 0;
    shareDialogs = 0;
    console.clear();
  }
  // "Loading....." gave way to a red failure: the reply's error or the request's.
  void expectLoadingThenFailure(const std::string& failedTo) {
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, "Loading.....");
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(notices[1].colour, qm::NoticeColour::Red);
    EXPECT_TRUE(notices[1].text.starts_with("Error: ") || notices[1].text.starts_with(failedTo)) << notices[1].text;
  }
  // Only a stall or a drip is ended by the time-out (and they are): the
  // client's own limits end everything else first.
  void expectTimedOutOnlyIf(Hostile h) {
    EXPECT_EQ(!console.filter("the server did not answer in time").isEmpty(), endsOnlyByTimeout(h))
        << console.join("\n").toStdString();
  }

  int shareDialogs = 0;
};

// The second server stands on another loopback address with good replies: a
// redirect there must not be followed.
struct Servers {
  HostileServer home;
  HostileServer elsewhere{"127.0.0.2"};
  Servers() { home.redirectTo(elsewhere.base()); }
  void serve(const Endpoint& e, std::optional<Hostile> how) {
    home.serve(e, how);
    elsewhere.serve(e, std::nullopt);
  }
};

TEST_F(HostileServerTest, VersionCheckStopsQuietlyAndClaimsNothing) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kVersion, h);
    s.serve(kNotice, std::nullopt);
    start(s.home.base(), true, false, timeoutFor(h));
    ASSERT_TRUE(waitForVersionCheck(kHungMs));
    expectTimedOutOnlyIf(h);
    EXPECT_EQ(app->page().startup().versionCheck(), qm::VersionCheck::Failed);
    EXPECT_EQ(app->state().serverversion, qm::CalcState{}.serverversion);
    EXPECT_FALSE(app->state().newversionOn);
    EXPECT_EQ(app->state().emergencytext, "");
    EXPECT_EQ(console.filter("version check failed").size(), 1) << console.join("\n").toStdString();
    if (h == Hostile::NoLocation) {
      EXPECT_EQ(console
                    .filter("version check failed: Failed to load: the server sent a redirect with no address, "
                            "status 302")
                    .size(),
                1)
          << console.join("\n").toStdString();
    }
    EXPECT_EQ(s.elsewhere.hits(kVersion.path), 0);
    EXPECT_TRUE(notices.empty());
    stop();
  }
}

TEST_F(HostileServerTest, NoticeThatCannotBeReadLeavesTheNoticesEmpty) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kVersion, std::nullopt);
    s.serve(kNotice, h);
    start(s.home.base(), true, false, timeoutFor(h));
    ASSERT_TRUE(waitForVersionCheck(kHungMs));
    expectTimedOutOnlyIf(h);
    EXPECT_EQ(app->page().startup().versionCheck(), qm::VersionCheck::Known);
    EXPECT_EQ(app->state().serverversion, "9.9");
    EXPECT_EQ(app->state().emergencytext, "");
    EXPECT_EQ(app->state().historytext, "");
    EXPECT_EQ(console.filter("notice not read").size(), 1);
    EXPECT_EQ(s.elsewhere.hits(kNotice.path), 0);
    stop();
  }
}

TEST_F(HostileServerTest, HitCounterReplyIsOnlyWrittenOutAsOneSafeLine) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kCounter, h);
    start(s.home.base(), false, true, timeoutFor(h));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !console.filter("hit counter: ").isEmpty(); }, kHungMs));
    expectTimedOutOnlyIf(h);
    for (const QString& line : console) {
      EXPECT_LT(line.size(), 400) << line.left(80).toStdString();
      EXPECT_FALSE(line.contains('\n'));
    }
    // Only a good reply is logged as one; every hostile answer here is a failure.
    const bool answered =
        h == Hostile::WrongTypes || h == Hostile::Html || h == Hostile::BadUtf8 || h == Hostile::Truncated;
    const QStringList counted = console.filter("hit counter: ");
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0].startsWith("hit counter: failed: "), !answered) << counted[0].toStdString();
    EXPECT_EQ(s.elsewhere.hits(kCounter.path), 0);
    stop();
  }
}

TEST_F(HostileServerTest, ShowcaseImportShowsTheFailureAndKeepsSlotsAndBuild) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kShowcase, std::nullopt);
    start(s.home.base(), false);
    app->state().uid = "812345678";
    import->fetch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return import->reply().has_value(); }, kHungMs));
    const qm::ShowcaseSlots filled = import->characterSlots();
    ASSERT_EQ(filled[0], "callisra");
    const std::string build = qm::exportdata(app->state());

    s.serve(kShowcase, h);
    notices.clear();
    hides = 0;
    console.clear();
    app->page().context().http.setTimeoutMs(timeoutFor(h));
    import->fetch();
    ASSERT_TRUE(waitForNotice(2, kHungMs));
    expectTimedOutOnlyIf(h);
    expectLoadingThenFailure("Failed to get ");
    EXPECT_EQ(import->characterSlots(), filled);
    EXPECT_EQ(app->page().model().showcaseCharacters, filled);
    EXPECT_EQ(qm::exportdata(app->state()), build);
    EXPECT_EQ(s.elsewhere.hits(kShowcase.path), 0);
    stop();
  }
}

TEST_F(HostileServerTest, ShareShowsTheFailureAndOpensNoDialog) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kShare, h);
    start(s.home.base(), true, false, timeoutFor(h));
    const std::string build = qm::exportdata(app->state());
    transports->onShareBuild();
    ASSERT_TRUE(waitForNotice(2, kHungMs));
    expectTimedOutOnlyIf(h);
    expectLoadingThenFailure("Failed to post ");
    ASSERT_TRUE(requestsEnded());
    EXPECT_EQ(shareDialogs, 0);
    EXPECT_EQ(qm::exportdata(app->state()), build);
    EXPECT_EQ(s.elsewhere.hits(kShare.path), 0);
    stop();
  }
}

// The failures a user sees say what went wrong.
TEST_F(HostileServerTest, RefusalsNameTheirReason) {
  struct Case {
    Hostile how;
    std::string shown;
  };
  const Case cases[] = {
      {Hostile::OverLimit, "Error: the reply is too large"},
      {Hostile::SlowDrip, "Error: the server did not answer in time"},
      {Hostile::Stall, "Error: the server did not answer in time"},
      {Hostile::Redirect, "Error: the server redirected to another address"},
      {Hostile::Loop, "Error: the server redirected too many times"},
      {Hostile::DeepNest, "Error: the reply is nested too deeply"},
      {Hostile::WrongTypes, "Error: the showcase reply has the wrong shape"},
      {Hostile::Status500, "Failed to get 500"},
      {Hostile::Bomb, "Error: the reply is too large"},
      {Hostile::BrokenGzip, "Error: the reply could not be unpacked"},
      {Hostile::NoLocation, "Error: the server sent a redirect with no address, status 302"},
      {Hostile::RedirectOut, "Error: the server redirected to an address that is not http or https"},
  };
  Servers s;
  start(s.home.base(), false);
  app->state().uid = "812345678";
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.how));
    // Only the slow cases run into the time-out; a loaded machine may take
    // long to send 9 MB.
    app->page().context().http.setTimeoutMs(timeoutFor(c.how));
    s.serve(kShowcase, c.how);
    notices.clear();
    import->fetch();
    ASSERT_TRUE(waitForNotice(2, kHungMs));
    EXPECT_EQ(notices[1].text, c.shown);
  }
}

// A share reply over its 1 MB is refused even when it comes in one piece.
TEST_F(HostileServerTest, ShareReplyOverItsLimitIsRefusedWhole) {
  qmtest::LoopbackHttp server;
  server.routes().Post("/api/dbuilds/", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"data":{"id":7}})" + std::string(2 * 1024 * 1024, ' '), "application/json");
  });
  server.start();
  start(server.base(), true);
  // Time enough for the 2 MB on a loaded machine: the size alone must refuse it.
  app->page().context().http.setTimeoutMs(20000);
  transports->onShareBuild();
  ASSERT_TRUE(waitForNotice(2, 20000));
  EXPECT_EQ(notices[1].text, "Error: the reply is too large");
  ASSERT_TRUE(requestsEnded());
  EXPECT_EQ(shareDialogs, 0);
  stop();
}

// The token goes only to an https server, or over http to a loopback address.
TEST_F(HostileServerTest, ShareNeedsASecureServerForItsToken) {
  start("http://quellmark.invalid:1", true);
  transports->onShareBuild();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], qm::sharingNeedsSecureServerNotice());
  EXPECT_EQ(notices[0].text, "Sharing needs a secure (https) content server");
  for (const QString& line : console) EXPECT_FALSE(line.contains(QString(256, 'a')));

  struct Case {
    const char* url;
    bool secure;
  };
  const Case cases[] = {
      {"https://quellmark.example/api", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost:8080/", true},
      {"http://[::1]:8080/", true},
      {"http://127.0.0.2/", true},
      {"http://quellmark.example/", false},
      {"http://10.0.0.1/", false},
      {"ftp://127.0.0.1/", false},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::HttpClient::isSecureAddress(QUrl(c.url)), c.secure) << c.url;
}

TEST(HttpClientRules, RedirectsAreFollowedOnlyOnTheirOwnOrigin) {
  struct Case {
    const char* from;
    const char* to;
    bool same;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b?x=1", true},
      {"https://h.example/a", "https://H.EXAMPLE:443/b", true},
      {"http://h.example/a", "http://h.example:80/b", true},
      {"http://127.0.0.1:8080/a", "http://127.0.0.2:8080/a", false},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
      {"http://h.example/a", "https://h.example/a", false},
      {"https://h.example/a", "http://h.example/a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qm::HttpClient::sameOrigin(QUrl(c.from), QUrl(c.to)), c.same) << c.from << " -> " << c.to;

  // A redirect on the same server is followed.
  qmtest::LoopbackHttp server;
  server.routes().Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new", 302); });
  server.routes().Get("/new", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("User-Agent"), "text/plain");
  });
  server.start();
  qm::HttpClient client(kPatientMs, "Quellmark/test");
  std::optional<qm::HttpReply> got;
  QObject context;
  client.get(QString::fromStdString(server.base() + "/old"), &context, [&](const qm::HttpReply& r) { got = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "Quellmark/test");

  // Only http and https are requested.
  got.reset();
  client.get("file:///etc/passwd", &context, [&](const qm::HttpReply& r) { got = r; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
  EXPECT_EQ(got->status, 0);
  EXPECT_EQ(got->failure, qm::HttpFailure::BadAddress);
}

// A server whose certificate no authority signed gets no request: the
// handshake fails, and says so.
TEST(HttpClientRules, AnUntrustedCertificateEndsTheHandshake) {
  httplib::SSLServer server(QM_SOURCE_DIR "/tests/ui/fixtures/loopback-cert.pem",
                            QM_SOURCE_DIR "/tests/ui/fixtures/loopback-key.pem");
  std::atomic<int> asked{0};
  server.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.set_content("{}", "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  qm::HttpClient client(kPatientMs, "Quellmark/test");
  QObject context;
  std::optional<qm::HttpReply> got;
  client.get(QString("https://127.0.0.1:%1/x").arg(port), &context, [&](const qm::HttpReply& r) { got = r; });
  const bool ended = QTest::qWaitFor([&] { return got.has_value(); }, kHungMs);
  server.stop();
  thread.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(got->status, 0);
  EXPECT_EQ(got->failure, qm::HttpFailure::Network);
  EXPECT_EQ(got->error, "SSL handshake failed");
  EXPECT_EQ(asked, 0);
}

// A server that redirects a request to itself ends it as a failure of its
// own, for a GET and a POST alike, with a console line that says so.
TEST(HttpClientRules, ARedirectLoopFailsAsTooManyRedirects) {
  qmtest::LoopbackHttp server;
  auto loop = [](const httplib::Request& req, httplib::Response& res) { res.set_redirect(req.path, 302); };
  server.routes().Get("/loop", loop);
  server.routes().Post("/loop", loop);
  server.start();
  QStringList lines;
  qm::setConsoleSink([&](const QString& l) { lines << l; });
  qm::HttpClient client(kPatientMs, "Quellmark/test");
  QObject context;
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "post" : "get");
    lines.clear();
    std::optional<qm::HttpReply> got;
    const QString url = QString::fromStdString(server.base() + "/loop?x=1");
    if (post)
      client.post(url, "{}", &context, [&](const qm::HttpReply& r) { got = r; });
    else
      client.get(url, &context, [&](const qm::HttpReply& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->body, "");
    EXPECT_EQ(got->failure, qm::HttpFailure::TooManyRedirects);
    EXPECT_EQ(qm::failureReason(*got), "Error: the server redirected too many times");
    EXPECT_EQ(qm::failedReplyText(*got, "Failed to get "), "Error: the server redirected too many times");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].toStdString(),
              "request refused: " + server.base() + "/loop: Error: the server redirected too many times");
  }
  qm::setConsoleSink(nullptr);
}

// A loopback server that keeps the Host and target of every request it gets.
struct RecordingServer {
  explicit RecordingServer(const std::string& host) {
    http.routes().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      seen.push_back(req.get_header_value("Host") + " " + req.target);
      res.set_content("{}", "application/json");
    });
    http.start(host);
  }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex);
    return seen;
  }
  std::string authority() const { return http.base().substr(std::strlen("http://")); }
  std::mutex mutex;
  std::vector<std::string> seen;
  qmtest::LoopbackHttp http;
};

// The check and the request read an address once and alike: a user info that
// could be read as another host is refused, and a kept address is asked of
// the host, port and path it is printed with. Both hosts here are loopback
// servers, so whichever reading wins, nothing leaves the machine.
TEST(HttpClientRules, AnAddressIsAskedAsItIsPrinted) {
  RecordingServer home("127.0.0.1"), other("127.0.0.2");
  const std::string a = home.authority(), b = other.authority();
  struct Case {
    std::string address;
    std::string printed;  // empty: refused
    std::string asked;    // Host and target the home server sees
  };
  const Case cases[] = {
      {"http://user:pw@" + a + "/x?q=1", "http://" + a + "/x", a + " /x?q=1"},
      {"http://" + b + "@" + a + "/x", "http://" + a + "/x", a + " /x"},
      {"http://user:p%40w@" + a + "/x%20y?m=a%40b", "http://" + a + "/x%20y", a + " /x%20y?m=a%40b"},
      // A raw "@", "?", "#" or "/" in the user info.
      {"http://user:Pw5SEC@RETx@" + a + "/x", "", ""},
      {"http://" + b + "?Pw8SECRETx@" + a + "/x", "", ""},
      {"http://" + b + "#Pw8SECRETx@" + a + "/x", "", ""},
      {"http://" + b + "/Pw8SECRETx@" + a + "/x", "", ""},
      {"http://" + a + "/x?mail=a@b", "", ""},
      // A host the network layer would read as another text.
      {"http://127.1:" + a.substr(a.find(':') + 1) + "/x", "", ""},
      {"http://0x7f.0.0.1:" + a.substr(a.find(':') + 1) + "/x", "", ""},
      // A path the network layer would ask otherwise: a dot segment, plain or
      // escaped, or a broken escape.
      {"http://" + a + "/x/%2e%2e/y", "", ""},
      {"http://" + a + "/a/../b", "", ""},
      {"http://" + a + "/%ZZ", "", ""},
      // Escapes and dots that are no segment of their own are asked as written.
      {"http://" + a + "/x%2Fy/%7e/...z/a.", "http://" + a + "/x%2Fy/%7e/...z/a.", a + " /x%2Fy/%7e/...z/a."},
      // A request line holds ASCII only: other bytes go as escapes.
      {"http://" + a + "/caf\xc3\xa9?q=\xc3\xa9", "http://" + a + "/caf\xc3\xa9", a + " /caf%C3%A9?q=%C3%A9"},
      {"http://127.0.0.%31:" + a.substr(a.find(':') + 1) + "/x", "", ""},
  };
  QStringList lines;
  qm::setConsoleSink([&](const QString& l) { lines << l; });
  struct DropSink {
    ~DropSink() { qm::setConsoleSink(nullptr); }
  } dropSink;
  qm::HttpClient client(kPatientMs, "Quellmark/test");
  QObject context;
  std::size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string printed = qm::printableUrl(c.address);
    EXPECT_EQ(qm::isWebUrl(c.address), !c.printed.empty());
    EXPECT_EQ(printed, c.printed.empty() ? "(not a valid address)" : c.printed);
    const std::optional<std::string> url = qm::HttpClient::requestUrl(QString::fromStdString(c.address));
    ASSERT_EQ(url.has_value(), !c.printed.empty());
    // Asked as printed: the same text once escapes are read.
    if (url) {
      EXPECT_EQ(qm::percentDecode(qm::printableUrl(*url)), qm::percentDecode(c.printed));
    }
    lines.clear();
    std::optional<qm::HttpReply> got;
    client.get(QString::fromStdString(c.address), &context, [&](const qm::HttpReply& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
    if (c.printed.empty()) {
      EXPECT_EQ(got->failure, qm::HttpFailure::BadAddress);
      EXPECT_EQ(lines, QStringList{"request refused: not an http or https address"});
    } else {
      EXPECT_EQ(got->status, 200);
      ++asked;
      ASSERT_EQ(home.requests().size(), asked);
      EXPECT_EQ(home.requests().back(), c.asked);
    }
    EXPECT_EQ(home.requests().size(), asked);
    EXPECT_TRUE(other.requests().empty());
    EXPECT_FALSE(lines.join("\n").contains("SEC")) << lines.join("\n").toStdString();
  }
}

// A body without end, however it is framed, ends as too large as soon as it
// passes its limit (under the longest time-out the settings allow, nothing
// else would end it), with this process's memory bounded.
TEST(HttpClientRules, EndlessRepliesEndAsTooLargeWithMemoryBounded) {
  const char* paths[] = {"/chunked", "/nolength", "/lyinglength", "/gzipchunked"};
  std::atomic<bool> stopping{false};
  // Each stream stops by itself after a while or a gigabyte.
  auto endless = [&stopping](bool gzip) {
    // Freed with the stream: a client that hangs up is never asked for more.
    auto zeros = gzip ? std::make_shared<qmtest::ZerosStream>(true) : nullptr;
    const auto until = Clock::now() + std::chrono::seconds(30);
    // Written as fast as it goes: a slow writer lets the client catch up.
    auto plain = std::make_shared<const std::string>(1024 * 1024, 'q');
    return [&stopping, zeros, until, plain](std::size_t offset, httplib::DataSink& sink) {
      if (stopping || Clock::now() > until || offset > (std::size_t{1} << 30) || !sink.is_writable()) return false;
      if (!zeros) return sink.write(plain->data(), plain->size());
      const std::string piece = zeros->next();
      return sink.write(piece.data(), piece.size());
    };
  };
  qmtest::LoopbackHttp server;
  server.routes().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", endless(false));
  });
  server.routes().Get("/gzipchunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_chunked_content_provider("application/octet-stream", endless(true));
  });
  server.routes().Get("/nolength", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider("application/octet-stream", endless(false));
  });
  // It claims a gigabyte: the claim alone ends it.
  server.routes().Get("/lyinglength", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(std::size_t{1} << 30, "application/octet-stream",
                             [send = endless(false)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               return send(offset, sink);
                             });
  });
  server.start();
  struct Stop {
    std::atomic<bool>& flag;
    ~Stop() { flag = true; }
  } stop{stopping};

  qm::HttpClient client(600000, "Quellmark/test");
  QObject context;
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    qmtest::resetPeakMemory();
    const long before = qmtest::memoryMb("VmRSS:");
    std::optional<qm::HttpReply> got;
    QElapsedTimer t;
    t.start();
    client.get(QString::fromStdString(server.base() + path), &context, [&](const qm::HttpReply& r) { got = r; });
    // Gives up early on a process that grows: the test must end by itself.
    (void)QTest::qWaitFor([&] { return got.has_value() || qmtest::memoryMb("VmRSS:") > before + 400; }, 30000);
    ASSERT_TRUE(got.has_value()) << "still open after " << t.elapsed() << " ms, " << qmtest::memoryMb("VmRSS:")
                                 << " MB";
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->body, "");
    EXPECT_EQ(got->failure, qm::HttpFailure::TooLarge) << got->error;
    EXPECT_LT(qmtest::memoryMb("VmHWM:") - before, 100 + qmtest::kHeldFreedMb) << "MB more at the peak";
  }
}

// ---- Clean exits and what the user keeps --------------------------------------------------

// A failed paste changes nothing, the mark that keeps an unreadable stored
// build included: the next autosave leaves that build in place.
TEST_F(HostileServerTest, FailedPasteOrImportKeepsAStoredBuildThatCouldNotBeRead) {
  const QString unreadable = R"({"character":"tervane","level":"ninety")";
  QSettings().setValue("savedstate", unreadable);
  start("", false);
  QGuiApplication::clipboard()->setText("not a build");
  transports->onDialPasteBuild();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].text.starts_with("Error: "));
  app->page().startup().autosave();
  EXPECT_EQ(QSettings().value("savedstate").toString(), unreadable);

  // A change of the user's own does replace it.
  app->page().refresher().requestRefresh();
  app->page().startup().autosave();
  EXPECT_NE(QSettings().value("savedstate").toString(), unreadable);
}

// Server texts reach the console without direction overrides or line breaks.
TEST(ConsoleSafe, ServerTextsLoseControlFormatAndSeparatorCharacters) {
  const std::string text = "ok\u202Egnp.exe\u2066x\u2069\u200F\r\n\u2028\u2029\x1b[31m\xff end";
  const QString safe = qm::consoleSafe(text);
  for (char16_t c : {u'\u202E', u'\u2066', u'\u2069', u'\u200F', u'\r', u'\n', u'\u2028', u'\u2029', u'\x1b'})
    EXPECT_FALSE(safe.contains(QChar(c))) << int(c);
  EXPECT_TRUE(safe.startsWith("ok gnp.exe x"));
  EXPECT_TRUE(safe.endsWith(" end"));
  EXPECT_EQ(qm::consoleSafe(std::string(1000, 'a')).size(), 200);
}

// An invisible character is one thing wherever an outside text shows: the
// console blanks exactly what an address escapes, the tag characters past
// U+FFFF (two UTF-16 units each) among them.
TEST(ConsoleSafe, BlanksWhatAnAddressEscapes) {
  // By hand: Qt's own conversion drops a U+FEFF it takes for a byte-order mark.
  const auto utf8 = [](char32_t cp) {
    std::string s;
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
  };
  for (char32_t cp : {U'\U000E0001', U'\U000E0020', U'\U000E0041', U'\U000E007F', U'\U0001D173', U'\u202E', U'\u200B',
                      U'\uFEFF', U'\u0085', U'\u2028'}) {
    EXPECT_EQ(qm::consoleSafe("a" + utf8(cp) + "b"), QStringLiteral("a b")) << std::hex << static_cast<unsigned>(cp);
    EXPECT_EQ(qm::printableUrl("http://h/a" + utf8(cp) + "b").find(utf8(cp)), std::string::npos)
        << std::hex << static_cast<unsigned>(cp);
  }
  for (const auto& [from, to] : {std::pair<char32_t, char32_t>{0x80, 0x20000}, {0xE0000, 0xE1000}})
    for (char32_t cp = from; cp < to; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      const bool escaped = qm::printableUrl("http://h/" + utf8(cp)) != "http://h/" + utf8(cp);
      const bool blanked = qm::consoleSafe("a" + utf8(cp)) == QStringLiteral("a ");
      ASSERT_EQ(blanked, escaped) << std::hex << static_cast<unsigned>(cp);
    }
}

// Whatever a setting or a server puts in a line, it stays one line of sane
// length: control, format and separator characters are escaped.
TEST(ConsoleLines, OutsideTextCannotForgeALineOrFloodTheConsole) {
  QStringList lines;
  qm::setConsoleSink([&](const QString& l) { lines << l; });
  struct Case {
    QString in;
    QString out;
  };
  const Case cases[] = {
      {"name: x\n\x1b[31mFAKE", "name: x\\n\\x1b[31mFAKE"},
      {"a\rb\tc\x7f"
       "d",
       "a\\rb\\tc\\x7fd"},
      {QString::fromUtf8("ok\u202Egnp.exe \u2028 \u0085 \u00e9\u4e2d"),
       QString::fromUtf8("ok\\u{202e}gnp.exe \\u{2028} \\x85 \u00e9\u4e2d")},
      {"plain line", "plain line"},
  };
  for (const Case& c : cases) {
    for (auto write : {&qm::consoleLine, &qm::debugLine}) {
      lines.clear();
      write(c.in);
      ASSERT_EQ(lines.size(), 1);
      EXPECT_EQ(lines[0], c.out);
    }
  }
  lines.clear();
  qm::consoleLine("name: " + QString(10 * 1024 * 1024, 'n'));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_LT(lines[0].size(), 2100);
  EXPECT_TRUE(lines[0].endsWith("(10485766 characters in all)")) << lines[0].right(60).toStdString();
  qm::setConsoleSink(nullptr);

  // The settings line holds at most a short piece of a long name.
  qm::AppSettings settings;
  settings.trackerName = std::string(10 * 1024 * 1024, 'n');
  EXPECT_LT(qm::describeSettings(settings).size(), 3000u);
}

// Panels whose lifetime object is a child of the page go after the page's own
// members: their removal must not reach the panel list then.
TEST_F(HostileServerTest, PageTeardownWithPanelsThatOutliveItsMembers) {
  struct Counting : qm::Panel {
    int refreshes = 0;
    void refresh(const qm::CalcState&) override { ++refreshes; }
  };
  for (int round = 0; round < 3; ++round) {
    start("", false);
    std::vector<std::unique_ptr<Counting>> panels;
    QObject* first = nullptr;
    for (int i = 0; i < 20; ++i) {
      panels.push_back(std::make_unique<Counting>());
      auto* owner = new QObject(&app->page());
      if (!first) first = owner;
      app->page().refresher().addPanel(panels.back().get(), owner);
    }
    app->page().refresher().requestRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels.back()->refreshes > 0; }, 10000));
    // One goes early, the rest with the page.
    delete first;
    stop();
  }
}

// ---- A refused decompression, the rating server, the lists and thumbnails ---------------------

// Qt's warnings while it is alive, but the offscreen test platform's own.
struct QtMessages {
  QtMessages() {
    all() = {};
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type != QtDebugMsg && type != QtInfoMsg && !text.startsWith("This plugin does not support")) all() << text;
    });
  }
  ~QtMessages() { qInstallMessageHandler(previous); }
  static QStringList& all() {
    static QStringList messages;
    return messages;
  }
  QtMessageHandler previous;
};

// A compressed body that unpacks past its cap is too large, as soon as it
// passes it (long before the time-out, and without unpacking the rest),
// wherever it comes, and says nothing on the console beyond the app's own lines.
TEST_F(HostileServerTest, ACompressedReplyPastItsCapIsTooLargeQuicklyEverywhere) {
  QtMessages qt;
  Servers s;
  s.serve(kCounter, Hostile::Bomb);
  s.serve(kShare, Hostile::Bomb);
  qm::AppOptions o = qmtest::serverAppOptions(kPatientMs);
  o.settings.contentServer = s.home.base();
  o.settings.shareToken = std::string(256, 'a');
  o.settings.hitCounter = s.home.base();
  o.settings.hitCounterNamespace = "ns";
  makeApp(o, false);
  makeTransports();
  QObject::connect(transports.get(), &qm::BuildTransports::shareDialogOpened, [this](QDialog*) { ++shareDialogs; });
  app->start(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !console.filter("hit counter: ").isEmpty(); }, kHungMs));
  EXPECT_EQ(console.filter("hit counter: "), QStringList{"hit counter: failed: the reply is too large"});
  // Unpacking the whole gigabyte would cost the app's threads seconds; its
  // first megabyte costs a few milliseconds.
  ASSERT_TRUE(requestsEnded());
  const auto cpu = qmtest::appThreadsCpuMs();
  transports->onShareBuild();
  ASSERT_TRUE(waitForNotice(2, kHungMs));
  const double spent = qmtest::appCpuMsSince(cpu);
  std::printf("[bomb] share request: %.1f ms of the app's CPU\n", spent);
  EXPECT_LT(spent, 400) << "ms of the app's CPU for a 1 MB reply";
  EXPECT_EQ(notices[1].text, "Error: the reply is too large");
  EXPECT_EQ(console.filter("share failed: ").size(), 1) << console.join("\n").toStdString();
  EXPECT_TRUE(console.filter("share reply: status").isEmpty());
  EXPECT_TRUE(qt.all().isEmpty()) << qt.all().join("\n").toStdString();
  ASSERT_TRUE(requestsEnded());
  EXPECT_EQ(shareDialogs, 0);
}

// A share token that could add a request header is refused and nothing is
// sent, however the settings came to hold it.
TEST_F(HostileServerTest, ShareTokenThatCouldAddAHeaderSendsNothing) {
  qmtest::LoopbackServer server;
  server.set("/api/dbuilds/", 200, kShare.good);
  qm::AppOptions o = qmtest::serverAppOptions(kPatientMs);
  o.settings.contentServer = server.base();
  o.settings.shareToken = "tok\r\nX-Evil: injected";
  makeApp(o, false);
  makeTransports();
  transports->onShareBuild();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], qm::sharingNotSetUpNotice());
  EXPECT_EQ(console.filter("the share token is not valid").size(), 1);
  ASSERT_TRUE(requestsEnded());
  EXPECT_EQ(server.hits("/api/dbuilds/"), 0);
}

// No line prints the user information of an address: a web site that could
// not be opened, a share link with no dialog to show it, an outside link the
// platform refused, a share link it would not open.
TEST_F(HostileServerTest, PrintedAddressesCarryNoUserInformation) {
  qm::AppOptions o = qmtest::serverAppOptions(kPatientMs);
  // Not a web address: nothing is opened, and the failure is printed.
  o.settings.webSite = "ftp://user:pw@site.example";
  makeApp(o, false);
  makeTransports();
  qm::platform::UrlLauncher refusing;
  refusing.canLaunch = [](const QUrl&) { return true; };
  refusing.launch = [](const QUrl&) { return false; };
  qm::platform::setUrlLauncher(refusing);
  struct RestoreLauncher {
    ~RestoreLauncher() { qm::platform::setUrlLauncher({}); }
  } restore;
  QStringList failures;
  struct Case {
    const char* where;
    std::function<void()> run;
    QString line;
  };
  const Case cases[] = {
      {"web site", [&] { page().drawerHost().onOfficialWebsite(); }, "Could not launch ftp://site.example"},
      {"share link without a dialog",
       [&] {
         page().context().makeShareDialog = nullptr;
         EXPECT_EQ(transports->openShareDialog("57"), nullptr);
       },
       "no share dialog to show ftp://site.example/build.html"},
      {"outside link", [&] { EXPECT_FALSE(qm::openOutsideLink("https://user:pw@video.example/v?x=a%40b", false)); },
       "Could not launch https://video.example/v"},
      {"share dialog",
       [&] {
         qm::ShareLinkDialog dialog(
             app->translator(), "https://user:pw@site.example/build.html?id=57", Qt::black,
             [](const QUrl&) { return false; }, [] {}, [&](const QString& why) { failures << why; });
         dialog.openLink();
       },
       "Could not launch https://site.example/build.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    console.clear();
    c.run();
    EXPECT_EQ(console.filter(c.line).size(), 1) << console.join("\n").toStdString();
    EXPECT_FALSE(console.join("\n").contains("?")) << "a printed address carries no query";
    EXPECT_FALSE(console.join("\n").contains("pw")) << console.join("\n").toStdString();
  }
  EXPECT_EQ(failures.join("\n").toStdString(), "Could not launch https://site.example/build.html?id=57");
}

// An address's user information goes nowhere the user or someone else sees
// it: not on the page, the card, the share dialog or the clipboard, nor in a
// link handed to the browser.
TEST_F(HostileServerTest, ShownAndOpenedAddressesCarryNoUserInformation) {
  qm::AppOptions o = qmtest::serverAppOptions(kPatientMs);
  o.settings.webSite = "http://siteuser:WebSECRET9@127.0.0.1:18089";
  makeApp(o, false);
  makeTransports();
  QList<QUrl> opened;
  qm::TransportPlatform platform;
  platform.openUrl = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  transports->setPlatform(platform);
  qm::platform::UrlLauncher recording;
  recording.canLaunch = [](const QUrl&) { return true; };
  recording.launch = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  qm::platform::setUrlLauncher(recording);
  struct RestoreLauncher {
    ~RestoreLauncher() { qm::platform::setUrlLauncher({}); }
  } restore;
  refresh();

  QStringList shown;
  for (QLabel* l : app->page().frame()->findChildren<QLabel*>())
    if (l->text().startsWith("Made by")) shown << l->text();
  EXPECT_EQ(shown, QStringList{QString::fromUtf8("Made by the Quellmark team \u00B7 http://127.0.0.1:18089")});
  const qm::CardModel card = qm::makeCardModel(app->state(), Qt::black, Qt::white,
                                               QString::fromStdString(o.settings.webSite), app->translator());
  EXPECT_EQ(card.footer3, "http://127.0.0.1:18089");

  const QString link = "http://127.0.0.1:18089/build.html?id=42";
  QDialog* dialog = transports->openShareDialog("42");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>("shareLink")->text(), link);
  dialog->findChild<QPushButton*>("copyLinkButton")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
  dialog->findChild<QPushButton*>("openLinkButton")->click();
  dialog->close();

  page().drawerHost().onOfficialWebsite();
  EXPECT_TRUE(qm::openOutsideLink("https://user:pw@video.example/v?x=1#t=3", true));
  const QList<QUrl> expected = {QUrl(link), QUrl("http://127.0.0.1:18089"), QUrl("https://video.example/v?x=1#t=3")};
  EXPECT_EQ(opened, expected);
  for (const QUrl& u : opened) EXPECT_TRUE(u.userInfo().isEmpty()) << u.toString().toStdString();
  EXPECT_FALSE(console.join("\n").contains("SECRET")) << console.join("\n").toStdString();
}

const Endpoint kRating{
    "/", R"({"allpt":35.5,"stat1pt":12,"stat2pt":7.5,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"SS"})",
    R"({"allpt":"35","stat1pt":12,"stat2pt":7.5,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"SS"})",
    "{\"allpt\":35,\"stat1pt\":12,\"stat2pt\":7.5,\"stat3pt\":3,\"stat4pt\":4,\"stat5pt\":5,\"result\":\"\xff\"}"};

// The damage card against a rating server that answers badly: the card
// opens with the fallback rank and total, within the time-out.
class HostileRatingTest : public qmtest::AppTest {
 protected:
  qm::DamageCard* start(const std::string& ratingServer, int timeoutMs) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    o.settings.ratingServer = ratingServer;
    makeApp(o, false);
    auto* card = app->page().frame()->findChild<qm::DamageCard*>();
    QObject::connect(card, &qm::DamageCard::cardOpened, [this](qm::DamageCardDialog*) { ++opened; });
    return card;
  }
  int opened = 0;
};

TEST_F(HostileRatingTest, CardOpensWithTheFallbackWhateverTheServerSends) {
  for (Hostile h : kAllHostile) {
    SCOPED_TRACE(name(h));
    Servers s;
    s.serve(kRating, h);
    qm::DamageCard* card = start(s.home.base(), timeoutFor(h));
    console.clear();
    opened = 0;
    card->openCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, kHungMs));
    const qm::RatingTexts t = qm::ratingTexts(app->state());
    EXPECT_EQ(t.rank, "-");
    EXPECT_EQ(t.total, "0");
    EXPECT_EQ(console.filter("rating: ").size(), 2) << console.join("\n").toStdString();
    // A body that could not be unpacked, or unpacks past its cap, is no reply, and says so.
    if (h == Hostile::Bomb || h == Hostile::BrokenGzip) {
      const char* why = h == Hostile::Bomb ? "no reply (Error: the reply is too large)"
                                           : "no reply (Error: the reply could not be unpacked)";
      EXPECT_EQ(console.filter("rating: ").filter(why).size(), 1) << console.join("\n").toStdString();
    }
    EXPECT_EQ(s.elsewhere.hits(kRating.path), 0);
    app.reset();
  }
}

// A rank of megabytes is no rank: the card shows the fallback, not the text.
TEST_F(HostileRatingTest, OverlongTextsAreNoRating) {
  const std::string points = R"({"allpt":35,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,)";
  const std::string bodies[] = {
      points + R"("result":")" + std::string(7 * 1024 * 1024, 'S') + "\"}", points + R"("result":"SSSSSSSSSSSS"})",
      R"({"allpt":-123456789,"stat1pt":1,"stat2pt":2,"stat3pt":3,"stat4pt":4,"stat5pt":5,"result":"A"})"};
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 80));
    qmtest::LoopbackServer server;
    server.set("/", 200, body);
    qm::DamageCard* card = start(server.base(), 20000);
    opened = 0;
    card->openCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened == 1; }, 20000));
    EXPECT_EQ(qm::ratingTexts(app->state()).rank, "-");
    EXPECT_EQ(qm::ratingTexts(app->state()).total, "0");
    EXPECT_EQ(console.filter("is too long").size(), 1) << console.join("\n").toStdString();
    console.clear();
    app.reset();
  }
}

const std::string kVideoList =
    "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24";
const std::string kCommunityList =
    "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1&pagination[pageSize]=24";
const std::string kVerifiedList =
    "/api/"
    "dbuilds?populate=*&sort[0]=updatedAt%3Adesc&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]="
    "24";

nlohmann::json listReply(const nlohmann::json& data) {
  return {{"data", data}, {"meta", {{"pagination", {{"pageCount", 1}}}}}};
}

nlohmann::json videoItem(int id, const std::string& thumbnail, const std::string& text = "Video") {
  return {{"id", id},
          {"attributes",
           {{"title", text},
            {"user", text},
            {"description", text},
            {"videolink", "https://video.example/v"},
            {"videoimagelink", thumbnail},
            {"dbuildlink", "https://quellmark.example/b"}}}};
}

class HostilePagesTest : public qmtest::AppTest {
 protected:
  void start(const std::string& server, int timeoutMs = 20000) {
    qm::AppOptions o = qmtest::serverAppOptions(timeoutMs);
    o.settings.contentServer = server;
    makeApp(o);
  }
  qm::VideoPage* openVideos() {
    app->page().drawerHost().onRecommendedVideo();
    QApplication::processEvents();
    return app->window().findChild<qm::VideoPage*>();
  }
  qm::BuildBrowserPage* openBuilds() {
    app->page().drawerHost().onBuildBrowser();
    QApplication::processEvents();
    return app->window().findChild<qm::BuildBrowserPage*>();
  }
};

// A thumbnail is decoded to the pixels it shows, whatever the picture's
// sides: a picture of an extreme shape is refused and keeps the placeholder.
TEST_F(HostilePagesTest, ThumbnailsAreDecodedToTheSizeShown) {
  struct Case {
    int w, h;
    bool shown;
  };
  const Case cases[] = {{1, 4096, false},  {4096, 1, false}, {4096, 4096, true}, {300, 4096, true},
                        {4096, 300, true}, {64, 36, true},   {1, 1, true},       {4097, 10, false}};
  qmtest::LoopbackServer server;
  nlohmann::json data = nlohmann::json::array();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string path = "/thumb/" + std::to_string(i) + ".png";
    server.set(path, 200, qmtest::pngBytes(cases[i].w, cases[i].h));
    data.push_back(videoItem(static_cast<int>(i), server.base() + path));
  }
  server.set(kVideoList, 200, listReply(data).dump());
  start(server.base());
  qm::VideoPage* page = openVideos();
  ASSERT_NE(page, nullptr);
  const int total = static_cast<int>(std::size(cases));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return page->thumbnails()->loaded() + page->thumbnails()->failed() == total; }, 20000));
  ASSERT_EQ(page->cards().size(), std::size(cases));
  int shown = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::to_string(cases[i].w) + "x" + std::to_string(cases[i].h));
    const QPixmap pm = page->cards()[i]->thumbnail()->pixmap();
    EXPECT_EQ(pm.size(), qm::VideoPage::kThumbnail);
    // The placeholder is light grey in its corner; a picture is dark cyan.
    EXPECT_EQ(pm.toImage().pixelColor(2, 2) == QColor(Qt::darkCyan), cases[i].shown);
    shown += cases[i].shown;
  }
  EXPECT_EQ(page->thumbnails()->loaded(), shown);
  EXPECT_EQ(page->thumbnails()->failed(), total - shown);
}

// A page shows at most the items it asked for, however many the server
// sends; the rest are dropped and counted on the console.
TEST_F(HostilePagesTest, AnOverfullPageShowsOnlyThePageSize) {
  const int sent = 6593;
  nlohmann::json builds = nlohmann::json::array(), videos = nlohmann::json::array();
  const std::string code = R"({"character":"tervane","Constellation":0,"weapon":"quintarel","weaponref":1,)"
                           R"("artifactAselect":"skadrine","artifactBselect":"skadrine"})";
  for (int i = 0; i < sent; ++i) {
    builds.push_back({{"id", i}, {"attributes", {{"character", "tervane"}, {"buildinfo", code}}}});
    videos.push_back(videoItem(i, ""));
  }
  // Sent as they are: the test server would take seconds to compress them.
  const std::string buildsBody = listReply(builds).dump(), videosBody = listReply(videos).dump();
  qmtest::LoopbackHttp server;
  server.routes().Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.path == "/api/d-videos" ? videosBody : buildsBody, "application/octet-stream");
  });
  server.start();
  start(server.base());

  qm::BuildBrowserPage* dojo = openBuilds();
  ASSERT_NE(dojo, nullptr);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return dojo->box(false)->showsContent() && dojo->box(true)->showsContent(); }, 20000))
      << console.join("\n").toStdString();
  EXPECT_EQ(dojo->band(false)->cardCount(), qm::kContentPageSize);
  EXPECT_EQ(dojo->band(true)->cardCount(), qm::kContentPageSize);
  EXPECT_EQ(console.filter("builds page 1: 24 builds, 0 skipped, 1 pages; 6569 past the page size dropped").size(), 2)
      << console.join("\n").toStdString();

  qm::VideoPage* page = openVideos();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, 20000));
  EXPECT_EQ(page->cards().size(), static_cast<std::size_t>(qm::kContentPageSize));
  EXPECT_EQ(console.filter("videos page 1: 24 videos, 0 skipped, 1 pages; 6569 past the page size dropped").size(), 1)
      << console.join("\n").toStdString();
}

// Texts of megabytes reach no widget: each is cut to its length first.
TEST_F(HostilePagesTest, OverlongTextsAreCutBeforeTheyAreShown) {
  // Three of them stay under the 8 MB of a reply.
  const std::string huge(2 * 1024 * 1024, 'x');
  qmtest::LoopbackServer server;
  server.set(kVideoList, 200, listReply(nlohmann::json::array({videoItem(1, "", huge)})).dump());
  start(server.base());
  qm::VideoPage* page = openVideos();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->box()->showsContent(); }, 20000)) << console.join("\n").toStdString();
  ASSERT_EQ(page->cards().size(), 1u);
  int texts = 0;
  for (QLabel* l : page->cards()[0]->findChildren<QLabel*>()) {
    if (!l->text().startsWith("xxx")) continue;
    ++texts;
    EXPECT_LE(static_cast<std::size_t>(l->text().size()), qm::kMaxDescriptionChars) << l->objectName().toStdString();
  }
  EXPECT_EQ(texts, 3);  // title, user, description
}

// Closing the videos page while every picture streams without end lets go of
// them all: no connection stays open and the app falls idle, long before the
// time-out would have ended them.
TEST_F(HostilePagesTest, ClosingTheVideosPageLetsGoOfEveryPicture) {
  // A chunk extension without end: no cap of the client is ever reached.
  qmtest::RawServer pictures([](std::size_t sent) {
    return sent == 0
               ? std::string("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n1;x=")
               : std::string(64 * 1024, 'a');
  });
  nlohmann::json data = nlohmann::json::array();
  for (int i = 0; i < qm::kContentPageSize; ++i)
    data.push_back(videoItem(i, pictures.base() + "/p/" + std::to_string(i) + ".png"));
  qmtest::LoopbackServer server;
  server.set(kVideoList, 200, listReply(data).dump());
  start(server.base(), 600000);
  QPointer<qm::VideoPage> page = openVideos();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.open() == qm::ThumbnailLoader::kParallel; }, kHungMs));
  QTest::qWait(300);  // they stream in
  QElapsedTimer t;
  t.start();
  app->window().navigator()->popToFirst();
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, kHungMs));
  EXPECT_EQ(app->page().context().http.inFlight(), 0);
  const bool closed = QTest::qWaitFor([&] { return pictures.open() == 0; }, 20000);
  const qint64 closedAfter = t.elapsed();
  const auto cpu = qmtest::appThreadsCpuMs();
  qmtest::idleFor(1000);
  const double idle = qmtest::appCpuMsSince(cpu);
  std::printf("[pages] videos page closed: connections closed after %lld ms, then %.1f ms of CPU in a second\n",
              static_cast<long long>(closedAfter), idle);
  EXPECT_TRUE(closed) << pictures.open() << " connections still open";
  EXPECT_EQ(pictures.accepted(), qm::ThumbnailLoader::kParallel) << "a picture was asked after the page went";
  EXPECT_LT(idle, 50) << "ms of the app's CPU in a second";
}

// A list whose reply cannot be unpacked fails with that reason.
TEST_F(HostilePagesTest, ListThatCannotBeUnpackedFailsWithItsReason) {
  qmtest::LoopbackHttp server;
  server.routes().Get(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + std::string(64, '\xff'),
                    "application/octet-stream");
    res.set_header("Content-Encoding", "gzip");
  });
  server.start();
  start(server.base());
  qm::VideoPage* page = openVideos();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->box()->isLoading(); }, 20000));
  EXPECT_EQ(page->box()->message(), "Failed to load");
  EXPECT_EQ(console.filter("videos page 1: failed (Error: the reply could not be unpacked)").size(), 1)
      << console.join("\n").toStdString();
}

}  // namespace
