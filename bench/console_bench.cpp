// One console line on each route, as the thread that says it pays for it,
// with a reader that keeps up: a file; a pipe, a terminal and a socket,
// each through a description of its own; a terminal only a thread of its
// own may write (a pty's master side). SIGXFSZ is taken as the app takes
// it. The argument is the route.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "widgets/consolewriter.h"

namespace {

enum Route { kFile, kPipe, kTerminal, kSocket, kTerminalOfItsOwnThread };

// Reads `fd` (none: -1) as fast as it comes until told to stop.
class Reader {
 public:
  explicit Reader(int fd)
      : thread_([this, fd] {
          char buf[65536];
          while (!stop_) {
            struct pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 50) == 1 && read(fd, buf, sizeof buf) <= 0) break;
          }
        }) {}
  ~Reader() {
    stop_ = true;
    thread_.join();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void BM_ConsoleLine(benchmark::State& st) {
  struct sigaction taken = {};
  taken.sa_handler = [](int) {};
  sigemptyset(&taken.sa_mask);
  sigaction(SIGXFSZ, &taken, nullptr);
  int written = -1, read = -1;
  char name[] = "/tmp/qm_console_bench.XXXXXX";
  switch (static_cast<Route>(st.range(0))) {
    case kFile:
      written = mkstemp(name);
      unlink(name);
      break;
    case kPipe: {
      int fds[2];
      if (pipe2(fds, O_CLOEXEC) == 0) read = fds[0], written = fds[1];
      break;
    }
    case kSocket: {
      int fds[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) read = fds[1], written = fds[0];
      break;
    }
    case kTerminal:
    case kTerminalOfItsOwnThread: {
      int master = -1, slave = -1;
      if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        struct termios raw = {};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        const bool own = st.range(0) == kTerminalOfItsOwnThread;
        written = own ? master : slave;
        read = own ? slave : master;
      }
      break;
    }
  }
  if (written < 0) {
    st.SkipWithError("no stream");
    return;
  }
  {
    Reader reader(read);
    qm::ConsoleWriter console({written});
    const std::string line = "autosave: saved build code of 1234 bytes, tick 56789\n";
    for (auto _ : st) benchmark::DoNotOptimize(console.write(written, line));
    console.flush(std::chrono::seconds(10));
    st.counters["dropped"] = static_cast<double>(console.dropped());
  }
  for (int fd : {written, read})
    if (fd >= 0) close(fd);
}
BENCHMARK(BM_ConsoleLine)->DenseRange(kFile, kTerminalOfItsOwnThread)->Unit(benchmark::kMicrosecond);

}  // namespace
