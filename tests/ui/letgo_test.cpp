// A request that ends, for whatever reason (its context going included), lets
// go of its server: the connection is closed, nothing more is read, the
// process's memory stays bounded and its CPU falls idle within a second. Each
// server here writes for as long as the client reads. Also the replies that
// end inside their framing, and a transfer whose safety options did not take.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QThread>

#include "appcore/reply.h"
#include "app/http.h"
#include "app/transport.h"
#include "tests/ui/process_figures.h"
#include "tests/ui/raw_server.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/zeros_stream.h"

namespace {

using qm::HttpFailure;

constexpr char kChunkedHead[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n";

std::string repeat(const std::string& piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() < bytes) out += piece;
  return out;
}

// Sends `head` once, then `body` for ever.
qmtest::RawServer::Writer endless(std::string head, std::string body) {
  return [head = std::move(head), body = std::move(body)](std::size_t sent) {
    return sent == 0 && !head.empty() ? head : body;
  };
}

// Endless zeros, compressed (gzip or zlib's deflate), in chunks.
qmtest::RawServer::Writer compressedZeros(bool gzip) {
  auto zeros = std::make_shared<qmtest::ZerosStream>(gzip);
  const std::string head = std::string(kChunkedHead) + "Content-Encoding: " + (gzip ? "gzip" : "deflate") + "\r\n\r\n";
  return [zeros, head](std::size_t sent) -> std::string {
    if (sent == 0) return head;
    const std::string piece = zeros->next();
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    return size + piece + "\r\n";
  };
}

struct Mode {
  const char* name;  // also the test's name
  const char* label;
  std::function<qmtest::RawServer::Writer()> writer;
  HttpFailure failure;
  // Ends at the time-out, not sooner: no limit of the client is passed.
  bool atTimeout = false;
};

// Each mode as a server writes it, and how the client refuses it.
const Mode kModes[] = {
    {"HugeChunk", "chunk claiming 2^60 bytes, then spaces",
     [] { return endless(std::string(kChunkedHead) + "\r\nfffffffffffffff\r\n", std::string(64 * 1024, ' ')); },
     HttpFailure::TooLarge},
    {"OneByteChunks", "one-byte chunks",
     [] { return endless(std::string(kChunkedHead) + "\r\n", repeat("1\r\n \r\n", 60000)); }, HttpFailure::TooLarge},
    {"EndlessHeaders", "endless header section",
     [] { return endless("HTTP/1.1 200 OK\r\nX-Pad: ", std::string(64 * 1024, 'a')); }, HttpFailure::TooLarge},
    {"ContinueFlood", "flood of 100 Continue",
     [] { return endless("", repeat("HTTP/1.1 100 Continue\r\n\r\n", 60000)); }, HttpFailure::TooLarge},
    {"EarlyHintsFlood", "flood of 103 Early Hints",
     [] { return endless("", repeat("HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n", 30000)); },
     HttpFailure::TooLarge},
    {"EndlessStatusLine", "endless status line", [] { return endless("HTTP/1.1 200 ", std::string(64 * 1024, 'a')); },
     HttpFailure::TooLarge},
    {"EndlessChunkSize", "endless chunk-size line",
     [] { return endless(std::string(kChunkedHead) + "\r\n1", std::string(64 * 1024, '0')); }, HttpFailure::Network},
    {"EndlessChunkExtension", "endless chunk extension",
     [] { return endless(std::string(kChunkedHead) + "\r\n1;x=", std::string(64 * 1024, 'a')); }, HttpFailure::TimedOut,
     true},
    {"GzipBomb", "gzip bomb, chunked", [] { return compressedZeros(true); }, HttpFailure::TooLarge},
    {"DeflateBomb", "deflate bomb, chunked", [] { return compressedZeros(false); }, HttpFailure::TooLarge},
    {"EndlessUnframedBody", "endless body without a length",
     [] { return endless("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", std::string(1024 * 1024, 'q')); },
     HttpFailure::TooLarge},
    {"RedirectElsewhere", "redirect elsewhere with an endless body",
     [] {
       return endless("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.2:9/x\r\nTransfer-Encoding: chunked\r\n\r\n",
                      repeat("1\r\n \r\n", 60000));
     },
     HttpFailure::Redirect},
    {"Drip", "drip of a byte at a time",
     [] {
       return [](std::size_t sent) -> std::string {
         if (sent == 0) return std::string(kChunkedHead) + "\r\n";
         QThread::msleep(20);
         return "1\r\n \r\n";
       };
     },
     HttpFailure::TimedOut, true},
};

// The time-out of a mode that only the time-out ends; every other mode runs
// under one that nothing reaches, so its failure shows the limit that ended it.
constexpr int kTimeoutMs = 1500;
constexpr int kNoTimeoutMs = 600000;
constexpr qint64 kMaxBytes = 1024 * 1024;
// How long a test waits before it calls a request hung: no bound on the app,
// which is held to what it spends, not to how fast a busy machine runs it.
constexpr int kHungMs = 60000;

struct Figures {
  qint64 refusedAfterMs = -1;
  long peakMb = 0;
  double idleCpuMs = 0;
  bool closed = false;
};

// One request against `server` with `client`; with `closeTheClient` the client
// goes while the reply streams in, instead of waiting for the reply.
Figures measure(std::unique_ptr<qm::HttpClient>& client, qmtest::RawServer& server, std::optional<qm::HttpReply>& got,
                bool closeTheClient = false) {
  Figures f;
  qmtest::resetPeakMemory();
  const long before = qmtest::memoryMb("VmRSS:");
  QObject context;
  qm::HttpOptions options;
  options.maxBytes = kMaxBytes;
  QElapsedTimer t;
  t.start();
  client->get(
      QString::fromStdString(server.base() + "/x"), &context, [&](const qm::HttpReply& r) { got = r; }, options);
  if (closeTheClient) {
    // The app closes while the reply streams in.
    (void)QTest::qWaitFor([&] { return server.accepted() > 0; }, kHungMs);
    QTest::qWait(200);
    client.reset();
  } else {
    // Gives up early on a process that grows: the test must end by itself.
    (void)QTest::qWaitFor([&] { return got.has_value() || qmtest::memoryMb("VmRSS:") > before + 1000; }, kHungMs);
  }
  f.refusedAfterMs = got || closeTheClient ? t.elapsed() : -1;
  // Idle within a second of the refusal: the next half second costs the app's
  // own threads next to nothing.
  qmtest::idleFor(1000);
  const auto cpu0 = qmtest::appThreadsCpuMs();
  qmtest::idleFor(500);
  f.idleCpuMs = qmtest::appCpuMsSince(cpu0);
  f.peakMb = qmtest::memoryMb("VmHWM:") - before;
  // The server notes a hang-up when its next write fails: a busy machine may
  // take a moment to run it.
  (void)QTest::qWaitFor([&] { return server.open() == 0; }, 5000);
  f.closed = server.open() == 0;
  return f;
}

void report(const char* what, const Figures& f) {
  std::printf("[letgo] %-42s ended after %5lld ms  peak +%4ld MB  CPU %6.1f ms in 500 ms  %s\n", what,
              static_cast<long long>(f.refusedAfterMs), f.peakMb, f.idleCpuMs, f.closed ? "closed" : "STILL OPEN");
}

// The bounds every ending keeps.
void expectLetGo(const Figures& f) {
  EXPECT_LT(f.peakMb, 250 + qmtest::kHeldFreedMb) << "MB more at the peak";
  EXPECT_LT(f.idleCpuMs, 50) << "ms of CPU in half a second, a second after the end";
  EXPECT_TRUE(f.closed) << "the connection is still open";
}

class LettingGo : public testing::TestWithParam<Mode> {};

TEST_P(LettingGo, ARefusedRequestClosesItsConnectionWithMemoryAndCpuBounded) {
  const Mode& m = GetParam();
  qmtest::RawServer server(m.writer());
  auto client = std::make_unique<qm::HttpClient>(m.atTimeout ? kTimeoutMs : kNoTimeoutMs, "Quellmark/test");
  std::optional<qm::HttpReply> got;
  const Figures f = measure(client, server, got);
  report(m.label, f);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->status, 0);
  EXPECT_EQ(got->body, "");
  EXPECT_EQ(got->failure, m.failure) << got->error;
  expectLetGo(f);
}

INSTANTIATE_TEST_SUITE_P(Modes, LettingGo, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<Mode>& p) { return std::string(p.param.name); });

// The app closing ends what its client still reads: each reply that only a
// time-out would end.
TEST(LettingGoOnClose, AClientThatGoesClosesWhatItStillReads) {
  for (const Mode& m : kModes) {
    if (!m.atTimeout) continue;
    SCOPED_TRACE(m.label);
    qmtest::RawServer server(m.writer());
    auto client = std::make_unique<qm::HttpClient>(kNoTimeoutMs, "Quellmark/test");
    std::optional<qm::HttpReply> got;
    const Figures f = measure(client, server, got, true);
    report((std::string("closing during: ") + m.label).c_str(), f);
    EXPECT_FALSE(got.has_value()) << "a callback ran after its client went";
    expectLetGo(f);
  }
}

// ---- A request ends with the object that asked for it --------------------------------------

// Whatever only a time-out would end ends when the request's context goes:
// its connection is closed long before any time-out, nothing more is read,
// and the app falls idle.
TEST(LettingGoWithItsContext, AContextThatGoesClosesItsRequestsConnection) {
  for (const Mode& m : kModes) {
    if (!m.atTimeout) continue;
    SCOPED_TRACE(m.label);
    qmtest::RawServer server(m.writer());
    qm::HttpClient client(kNoTimeoutMs, "Quellmark/test");
    std::optional<qm::HttpReply> got;
    auto context = std::make_unique<QObject>();
    client.get(QString::fromStdString(server.base() + "/x"), context.get(), [&](const qm::HttpReply& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.accepted() > 0; }, kHungMs));
    QTest::qWait(200);  // the reply streams in
    QElapsedTimer t;
    t.start();
    context.reset();
    EXPECT_EQ(client.inFlight(), 0);
    // The server writes for a minute, the client would wait ten: only the
    // context's going ends it sooner.
    const bool closed = QTest::qWaitFor([&] { return server.open() == 0; }, 20000);
    const qint64 closedAfter = t.elapsed();
    qmtest::idleFor(1000);
    const auto cpu = qmtest::appThreadsCpuMs();
    qmtest::idleFor(1000);
    const double idle = qmtest::appCpuMsSince(cpu);
    std::printf("[letgo] context gone during %-28s closed after %5lld ms  CPU %6.1f ms in a second\n", m.label,
                static_cast<long long>(closedAfter), idle);
    EXPECT_TRUE(closed) << "the connection is still open";
    EXPECT_EQ(server.hungUp(), 1);
    EXPECT_LT(idle, 50) << "ms of the app's CPU in a second";
    EXPECT_FALSE(got.has_value()) << "a callback ran after its context went";
  }
}

// A redirect that came for a context that went is not followed.
TEST(LettingGoWithItsContext, NoRedirectIsFollowedForAContextThatWent) {
  qmtest::LoopbackHttp server;
  std::atomic<bool> redirected{false};
  std::atomic<int> followed{0};
  server.routes().Get("/old", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/new", 302);
    redirected = true;
  });
  server.routes().Get("/new", [&](const httplib::Request&, httplib::Response& res) {
    ++followed;
    res.set_content("{}", "application/json");
  });
  server.start();
  qm::HttpClient client(kNoTimeoutMs, "Quellmark/test");
  std::optional<qm::HttpReply> got;
  auto context = std::make_unique<QObject>();
  client.get(QString::fromStdString(server.base() + "/old"), context.get(), [&](const qm::HttpReply& r) { got = r; });
  // The redirect reaches the client while its thread is busy elsewhere; then
  // the context goes, before the client looks at what came.
  for (int i = 0; i < kHungMs && !redirected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(redirected);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  context.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.inFlight() == 0; }, kHungMs));
  QTest::qWait(200);
  EXPECT_EQ(followed, 0);
  EXPECT_FALSE(got.has_value());
}

// What a caller's callback holds is freed on the thread that asked, however
// its request ends: never on the transport's.
TEST(LettingGoWithItsContext, ACallbackIsFreedOnTheThreadThatAsked) {
  enum class Ending { Reply, ContextGoes, Deadline, ClientGoes };
  const std::pair<Ending, const char*> endings[] = {{Ending::Reply, "a reply"},
                                                    {Ending::ContextGoes, "its context going"},
                                                    {Ending::Deadline, "its deadline"},
                                                    {Ending::ClientGoes, "the client going"}};
  const std::thread::id asker = std::this_thread::get_id();
  for (const auto& [ending, label] : endings) {
    SCOPED_TRACE(label);
    const bool replies = ending == Ending::Reply;
    // A reply at once, or a drip that only an ending stops.
    qmtest::RawServer server([replies](std::size_t sent) -> std::string {
      if (replies) return sent == 0 ? "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}" : "";
      if (sent == 0) return std::string(kChunkedHead) + "\r\n";
      QThread::msleep(20);
      return "1\r\n \r\n";
    });
    auto client =
        std::make_unique<qm::HttpClient>(ending == Ending::Deadline ? kTimeoutMs : kNoTimeoutMs, "Quellmark/test");
    auto context = std::make_unique<QObject>();
    std::atomic<bool> freed{false};
    std::thread::id freedOn;
    {
      std::shared_ptr<int> held(new int(0), [&](int* p) {
        delete p;
        freedOn = std::this_thread::get_id();
        freed = true;
      });
      client->get(QString::fromStdString(server.base() + "/x"), context.get(), [held](const qm::HttpReply&) {});
    }
    if (ending == Ending::ContextGoes || ending == Ending::ClientGoes) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return server.accepted() > 0; }, kHungMs));
      QTest::qWait(200);  // the reply streams in
      if (ending == Ending::ContextGoes)
        context.reset();
      else
        client.reset();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return freed.load(); }, kHungMs)) << "the callback was never freed";
    EXPECT_EQ(freedOn, asker) << "freed on another thread";
  }
}

// ---- Replies that end inside their framing ------------------------------------------------

// Client sockets connected to `port` in a TCP state (as /proc/net/tcp writes it).
int clientSocketsTo(int port, const char* tcpState) {
  int n = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string slot, local, remote, state;
      f >> slot >> local >> remote >> state;
      const int remotePort = std::stoi(remote.substr(remote.find(':') + 1), nullptr, 16);
      if (remotePort == port && state == tcpState) ++n;
    }
  }
  return n;
}

int portOf(const qmtest::RawServer& server) { return std::stoi(server.base().substr(server.base().rfind(':') + 1)); }

// Connections the peer closed and this process has not: left half-closed.
int halfClosedTo(int port) { return clientSocketsTo(port, "08"); }  // CLOSE_WAIT
// Connections this process still holds open.
int openTo(int port) { return clientSocketsTo(port, "01"); }  // ESTABLISHED

// A server that closes inside its header section gave no reply: the failure
// says so, and its connection is closed, not kept half-closed for reuse.
TEST(CutReplies, AReplyCutInsideItsHeaderSectionIsNamedAndItsSocketClosed) {
  const std::string cuts[] = {"HTTP/1.1 200 OK\r\nContent-Type: appl", "HTTP/1.1 200 OK\r\n",
                              "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"};
  qm::HttpClient client(kNoTimeoutMs, "Quellmark/test");
  for (const std::string& cut : cuts) {
    SCOPED_TRACE(cut);
    qmtest::RawServer server([cut](std::size_t sent) { return sent == 0 ? cut : std::string(); });
    QObject context;
    std::optional<qm::HttpReply> got;
    client.get(QString::fromStdString(server.base() + "/x"), &context, [&](const qm::HttpReply& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->failure, HttpFailure::Incomplete);
    EXPECT_EQ(qm::failureReason(*got), "Error: the server closed the connection before its reply was whole");
    EXPECT_EQ(halfClosedTo(portOf(server)), 0);
  }
}

// How a status line, and the informational replies before it, are read: each
// 1xx but a switch of protocols is read past, and the status is libcurl's own
// reading of the line.
struct StatusCase {
  const char* label;
  std::string sent;
  bool thenHold;  // then the server holds the connection, sending nothing (else it closes)
  HttpFailure failure;
  std::string reason;  // of a failure; the body of a reply
  int status = 0;
};

// Sends `head`, then holds the connection without a byte more until released.
qmtest::RawServer::Writer thenSilence(std::string head, std::shared_ptr<std::atomic<bool>> released) {
  return [head = std::move(head), released](std::size_t sent) -> std::string {
    if (sent == 0) return head;
    while (!*released) QThread::msleep(10);
    return {};
  };
}

// Releases a silent server as it goes out of scope: made after the server, so
// before the server goes, however the test ends.
struct Release {
  std::shared_ptr<std::atomic<bool>> released;
  ~Release() { *released = true; }
};

TEST(CutReplies, InformationalRepliesAreReadPastAndOnlyASwitchOfProtocolsIsRefused) {
  const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}";
  const std::string notHttp = "The reply is not HTTP";
  const std::string cut = "Error: the server closed the connection before its reply was whole";
  const std::string switched = std::string(qm::kInterimReplyLead) + "101";
  const StatusCase cases[] = {
      {"Early Hints, then the reply", "HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n" + reply,
       true, HttpFailure::None, "{}", 200},
      {"several informational replies, then the reply",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
       "HTTP/1.1 199 Other\r\n\r\n" +
           reply,
       true, HttpFailure::None, "{}", 200},
      {"a switch of protocols nobody asked for",
       "HTTP/1.1 101 Switching Protocols\r\nUpgrade: other\r\nConnection: upgrade\r\n\r\n", true,
       HttpFailure::InterimReply, switched},
      {"a switch of protocols with two spaces before its status", "HTTP/1.1  101 X\r\nUpgrade: other\r\n\r\n", true,
       HttpFailure::InterimReply, switched},
      {"a lower-case status line of a switch", "http/1.1 101 X\r\nUpgrade: other\r\n\r\n", true, HttpFailure::Network,
       notHttp},
      {"a lower-case status line, then a close", "http/1.1 200 OK\r\n", false, HttpFailure::Network, notHttp},
      {"a close inside the status line", "HTTP/1.1 20", false, HttpFailure::Incomplete, cut},
      {"a close before any byte of a reply", "", false, HttpFailure::Network, "Connection closed"},
      {"an informational reply, then a close", "HTTP/1.1 103 Early Hints\r\n\r\n", false, HttpFailure::Incomplete, cut},
      {"an informational reply, then nothing", "HTTP/1.1 103 Early Hints\r\n\r\n", true, HttpFailure::TimedOut,
       "Error: the server did not answer in time"},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.label);
    auto released = std::make_shared<std::atomic<bool>>(false);
    qmtest::RawServer server(
        c.thenHold ? thenSilence(c.sent, released)
                   : qmtest::RawServer::Writer([c](std::size_t sent) { return sent == 0 ? c.sent : std::string(); }));
    const Release release{released};
    // Only the case that waits for nothing meets its deadline; every other
    // one ends long before, or the test calls it hung.
    qm::HttpClient client(c.failure == HttpFailure::TimedOut ? kTimeoutMs : kNoTimeoutMs, "Quellmark/test");
    QObject context;
    std::optional<qm::HttpReply> got;
    client.get(QString::fromStdString(server.base() + "/x"), &context, [&](const qm::HttpReply& r) { got = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, kHungMs));
    EXPECT_EQ(got->failure, c.failure) << got->error;
    EXPECT_EQ(got->status, c.status);
    if (c.failure == HttpFailure::None) {
      EXPECT_EQ(got->body, c.reason);
    } else {
      EXPECT_EQ(qm::failureReason(*got), c.reason);
      EXPECT_TRUE(QTest::qWaitFor([&] { return openTo(portOf(server)) == 0; }, kHungMs))
          << "the connection is still open";
    }
  }
}

// A transfer whose safety options do not all take is never run: here a size
// cap the network library cannot hold.
TEST(CutReplies, ATransferWhoseSafetyOptionsDidNotTakeIsNotRun) {
  qmtest::RawServer server([](std::size_t sent) {
    return sent == 0 ? std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}") : std::string();
  });
  std::unique_ptr<qm::Transport> transport = qm::openTransport();
  qm::TransferRequest request;
  request.url = server.base() + "/x";
  request.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kNoTimeoutMs);
  request.maxBytes = std::numeric_limits<std::size_t>::max();
  std::mutex mutex;
  std::optional<qm::TransferResult> result;
  transport->start(request, [&](qm::TransferResult r) {
    std::lock_guard lock(mutex);
    result = std::move(r);
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        std::lock_guard lock(mutex);
        return result.has_value();
      },
      kHungMs));
  EXPECT_EQ(result->end, qm::TransferResult::End::Failed);
  EXPECT_EQ(result->error, "The network library refused a safety setting");
  transport.reset();
  EXPECT_EQ(server.accepted(), 0);
}

}  // namespace
