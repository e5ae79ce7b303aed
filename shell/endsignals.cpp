#include "shell/endsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include "widgets/console.h"

namespace qm {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may do next to nothing: the first signal writes its number where
// the event loop reads it; any later one ends the process.
int pipeFds[2] = {-1, -1};
std::atomic<bool> endAsked{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

void onSignal(int sig) {
  const int saved = errno;
  if (endAsked.exchange(true)) {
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
  } else {
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    consoleLine("end signals not taken: no pipe");
    return;
  }
  endAsked = false;
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::received);
  struct sigaction action = {};
  action.sa_handler = onSignal;
  // One handler at a time in a thread: the second signal finds the first done.
  sigemptyset(&action.sa_mask);
  for (int sig : kEndSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndSignals) {
    struct sigaction before = {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }
}

EndSignals::~EndSignals() {
  if (!notifier_) return;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndSignals) {
    struct sigaction now = {};
    if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == onSignal) sigaction(sig, &action, nullptr);
  }
  delete notifier_;
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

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
