// The app's one HTTP client asking a loopback server (on a thread of its own)
// for a small reply: the first request of the process (the network library
// loaded and its thread started on the way), the first request of a new
// client (the library loaded already) and a request of a client that has
// asked before.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

namespace {

void ensureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "qm_bench";
  static char* argv[] = {name, nullptr};
  QStandardPaths::setTestModeEnabled(true);
  new QCoreApplication(argc, argv);
}

// Answers every request on every connection with "{}", keeping connections open.
class TinyServer {
 public:
  TinyServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    thread_ = std::thread([this] {
      while (true) {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        std::thread([fd] { serve(fd); }).detach();
      }
    });
  }
  ~TinyServer() {
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  QString url() const { return QString::fromStdString(url_); }

 private:
  static void serve(int fd) {
    static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    std::string in;
    char buf[4096];
    while (true) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, static_cast<std::size_t>(n));
      for (std::size_t end; (end = in.find("\r\n\r\n")) != std::string::npos;) {
        in.erase(0, end + 4);
        if (::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) break;
      }
    }
    ::close(fd);
  }

  int listener_ = -1;
  std::string url_;
  std::thread thread_;
};

TinyServer& server() {
  static TinyServer s;
  return s;
}

// One request, in seconds; negative when it failed.
double ask(qm::HttpClient& client) {
  QObject context;
  QEventLoop loop;
  std::optional<qm::HttpReply> got;
  QElapsedTimer t;
  t.start();
  client.get(server().url(), &context, [&](const qm::HttpReply& r) {
    got = r;
    loop.quit();
  });
  if (!got) loop.exec();
  const double seconds = static_cast<double>(t.nsecsElapsed()) / 1e9;
  return got && got->status == 200 ? seconds : -1;
}

bool networkLibraryMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return all.find("libquellmark-net") != std::string::npos;
}

// Times one request an iteration: of a new client each time (`fresh`), else
// of one client that asked once before the timing.
void timeRequests(benchmark::State& st, bool fresh) {
  std::optional<qm::HttpClient> kept;
  if (!fresh && ask(kept.emplace(60000, "Quellmark/bench")) < 0) st.SkipWithError("the request failed");
  for (auto _ : st) {
    std::optional<qm::HttpClient> made;
    const double seconds = ask(fresh ? made.emplace(60000, "Quellmark/bench") : *kept);
    if (seconds < 0) {
      st.SkipWithError("the request failed");
      break;
    }
    st.SetIterationTime(seconds);
  }
}

// Once per process: run it alone (--benchmark_filter=BM_FirstRequestOfTheProcess).
void BM_FirstRequestOfTheProcess(benchmark::State& st) {
  ensureApp();
  (void)server();
  if (networkLibraryMapped()) {
    st.SkipWithError("the network library was loaded already: run this benchmark alone");
    for (auto _ : st) {
    }
    return;
  }
  timeRequests(st, true);
}
BENCHMARK(BM_FirstRequestOfTheProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstRequestOfAClient(benchmark::State& st) {
  ensureApp();
  timeRequests(st, true);
}
BENCHMARK(BM_FirstRequestOfAClient)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RequestOfAWarmClient(benchmark::State& st) {
  ensureApp();
  timeRequests(st, false);
}
BENCHMARK(BM_RequestOfAWarmClient)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
