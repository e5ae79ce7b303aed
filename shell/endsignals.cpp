#include "shell/endsignals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "widgets/console.h"

namespace qm {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may do next to nothing: the first signal notes when it came and
// writes its number where the event loop reads it; a later one within
// kOneRequest of it is the same request, and any later still ends the
// process.
int pipeFds[2] = {-1, -1};
// When the first came, on the monotonic clock, in nanoseconds; 0 before.
std::atomic<std::int64_t> firstAt{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

std::int64_t nowNs() {
  // Async-signal-safe; never 0, which means "none yet".
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::max<std::int64_t>(1, std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec);
}

void onSignal(int sig) {
  const int saved = errno;
  const std::int64_t at = nowNs();
  std::int64_t first = 0;
  if (firstAt.compare_exchange_strong(first, at)) {
    // The end has begun: the console keeps its bound from here, however
    // the lines said as the app tears down meet a slow reader.
    beginConsoleEnd();
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
  } else if (at - first >= std::chrono::nanoseconds(EndSignals::kOneRequest).count()) {
    // Async-signal-safe calls only: the default action again, unblocked, now.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, sig);
    pthread_sigmask(SIG_UNBLOCK, &self, nullptr);
    raise(sig);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  // Made once and never closed: the handler may write to it at any time.
  if (pipeFds[0] < 0 && pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    consoleLine("end signals not taken: no pipe");
    return;
  }
  firstAt = 0;
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::received);
  struct sigaction action = {};
  action.sa_handler = onSignal;
  // One handler at a time in a thread: a later signal finds the first noted.
  sigemptyset(&action.sa_mask);
  for (int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) {
    struct sigaction before = {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

// The handler stays: after the loop has gone the process is still ending
// (its libraries unload, its display closes), and a signal of the same
// request must not kill it then. One with no loop to wake has nothing to do:
// the end under way is the end it asks for.
EndSignals::~EndSignals() = default;

void EndSignals::tellEnd() const {
  if (endedBy_) consoleLine(QStringLiteral("ending on SIG%1").arg(QString::fromLatin1(sigabbrev_np(endedBy_))));
}

void EndSignals::received() {
  unsigned char byte = 0;
  while (read(pipeFds[0], &byte, 1) == 1)
    if (!endedBy_) endedBy_ = byte;
  QCoreApplication::exit(0);
}

}  // namespace qm
