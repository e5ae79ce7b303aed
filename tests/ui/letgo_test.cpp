// A request that ends, for whatever reason, lets go of its server: the
// connection is closed, nothing more is read, the process's memory stays
// bounded and its CPU falls idle within a second. Each server here writes
// for as long as the client reads.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QThread>

#include "appcore/reply.h"
#include "app/http.h"
#include "tests/ui/process_figures.h"
#include "tests/ui/raw_server.h"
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
  QTest::qWait(1000);
  const auto cpu0 = qmtest::appThreadsCpuMs();
  QTest::qWait(500);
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

}  // namespace
