// The app's one HTTP client asking a loopback server (on a thread of its own)
// for a small reply: the first request of the process (the network library
// loaded and its thread started on the way), the first request of a new
// client (the library loaded already) and a request of a client that has
// asked before. Also how long the get() call itself holds its caller, the
// first of the process (the library is loaded on the transport's thread, not
// in the call), also with the transport held as the app holds it until its
// first paint, and the first of a new client.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QStandardPaths>

#include "app/http.h"
#include "bench/loopback_server.h"

namespace {

void ensureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qm_bench";
  static char* argv[] = {name, nullptr};
  QStandardPaths::setTestModeEnabled(true);
  new QCoreApplication(argc, argv);
}

// Answers every request with "{}"; its one address.
QString url() {
  // Never freed: its connections' threads may outlive the run.
  static const auto* server = new qm::bench::LoopbackServer([](const std::string&) { return std::string("{}"); });
  return QString::fromStdString(server->base() + "/x");
}

// One request, in seconds; negative when it failed. `call`: the seconds the
// get() call took. `held`: asked with the transport held, let go after the call.
double ask(qm::HttpClient& client, double* call = nullptr, bool held = false) {
  QObject context;
  QEventLoop loop;
  std::optional<qm::HttpReply> got;
  if (held) client.holdTransport();
  QElapsedTimer t;
  t.start();
  client.get(url(), &context, [&](const qm::HttpReply& r) {
    got = r;
    loop.quit();
  });
  if (call) *call = static_cast<double>(t.nsecsElapsed()) / 1e9;
  if (held) client.releaseTransport();
  if (!got) loop.exec();
  const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
  return got && got->status == 200 ? seconds : -1;
}

bool networkLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return all.find("libquellmark-net") != std::string::npos;
}

// Times one request an iteration (or with `callOnly` its get() call): of a
// new client each time (`fresh`), else of one client that asked once before
// the timing.
void timeRequests(benchmark::State& st, bool fresh, bool callOnly = false, bool held = false) {
  std::optional<qm::HttpClient> kept;
  if (!fresh && ask(kept.emplace(60000, "Quellmark/bench")) < 0) st.SkipWithError("the request failed");
  for (auto _ : st) {
    std::optional<qm::HttpClient> made;
    double call = 0;
    const double seconds = ask(fresh ? made.emplace(60000, "Quellmark/bench") : *kept, &call, held);
    if (seconds < 0) {
      st.SkipWithError("the request failed");
      break;
    }
    st.SetIterationTime(callOnly ? call : seconds);
  }
}

// Once per process, as the library is: run each alone
// (--benchmark_filter=BM_FirstRequestOfTheProcess$, and so on).
void firstOfTheProcess(benchmark::State& st, bool callOnly, bool held = false) {
  ensureApp();
  (void)url();
  if (networkLibraryMapped()) {
    st.SkipWithError("the network library was loaded already: run this benchmark alone");
    for (auto _ : st) {
    }
    return;
  }
  timeRequests(st, true, callOnly, held);
}

void BM_FirstRequestOfTheProcess(benchmark::State& st) { firstOfTheProcess(st, false); }
BENCHMARK(BM_FirstRequestOfTheProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstGetCallOfTheProcess(benchmark::State& st) { firstOfTheProcess(st, true); }
BENCHMARK(BM_FirstGetCallOfTheProcess)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_FirstGetCallOfTheProcessHeld(benchmark::State& st) { firstOfTheProcess(st, true, true); }
BENCHMARK(BM_FirstGetCallOfTheProcessHeld)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

void BM_FirstRequestOfAClient(benchmark::State& st) {
  ensureApp();
  timeRequests(st, true);
}
BENCHMARK(BM_FirstRequestOfAClient)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FirstGetCallOfAClient(benchmark::State& st) {
  ensureApp();
  timeRequests(st, true, true);
}
BENCHMARK(BM_FirstGetCallOfAClient)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RequestOfAWarmClient(benchmark::State& st) {
  ensureApp();
  timeRequests(st, false);
}
BENCHMARK(BM_RequestOfAWarmClient)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
