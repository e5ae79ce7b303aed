#include "widgets/consolewriter.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <unistd.h>

namespace qm {

namespace {
// A write at a time is at most what a pipe takes at once: a write that
// waits then waits on the reader alone, not on a long text it is halfway
// through.
constexpr std::size_t kChunk = 4096;

// A write to a pipe without a reader raises SIGPIPE at the writing thread,
// which blocks it: taken back here, it neither ends the app nor waits.
void takeBackPipeSignal() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  const struct timespec now = {};
  while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
  }
}
}  // namespace

struct ConsoleWriter::Shared {
  using Clock = std::chrono::steady_clock;

  Shared(int f, std::size_t b) : fd(f), backlog(b) {}

  // The writer's loop: takes what waits, writes it, until told to close
  // with nothing left.
  void run() {
    std::string batch;
    std::unique_lock lock(m);
    for (;;) {
      wake.wait(lock, [&] { return !pending.empty() || closing; });
      if (pending.empty()) return;
      batch.swap(pending);
      pending.clear();
      inFlight = batch.size();
      for (std::size_t at = 0; at < batch.size();) {
        const std::size_t n = std::min(kChunk, batch.size() - at);
        writingSince = Clock::now();
        lock.unlock();
        const ssize_t w = ::write(fd, batch.data() + at, n);
        const int why = errno;
        lock.lock();
        writingSince.reset();
        if (w > 0) {
          at += static_cast<std::size_t>(w);
          inFlight -= static_cast<std::size_t>(w);
          continue;
        }
        if (w < 0 && why == EINTR) continue;
        // Its reader is gone or it is closed: the rest is lost.
        if (why == EPIPE) takeBackPipeSignal();
        break;
      }
      inFlight = 0;
      batch.clear();
      done.notify_all();
    }
  }

  const int fd;
  const std::size_t backlog;
  std::mutex m;
  std::condition_variable wake;  // for the writer: something to write, or close
  std::condition_variable done;  // for flush: the writer took all it had
  std::string pending;
  std::size_t inFlight = 0;
  std::optional<Clock::time_point> writingSince;  // when the write under way began
  std::size_t dropped = 0;
  bool closing = false;
  bool threadless = false;
};

ConsoleWriter::ConsoleWriter(int fd, std::size_t backlog) : shared_(std::make_shared<Shared>(fd, backlog)) {
  // No signal reaches the writer: an end signal is handled on another
  // thread, and SIGPIPE waits for it to take it back.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    std::thread([s = shared_] { s->run(); }).detach();
  } catch (const std::system_error&) {
    shared_->threadless = true;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

ConsoleWriter::~ConsoleWriter() {
  const std::lock_guard lock(shared_->m);
  shared_->closing = true;
  shared_->wake.notify_one();
}

bool ConsoleWriter::write(std::string text) {
  Shared& s = *shared_;
  if (s.threadless) {
    // No thread could be had: written here, as best it goes.
    for (std::size_t at = 0; at < text.size();) {
      const ssize_t w = ::write(s.fd, text.data() + at, text.size() - at);
      if (w <= 0 && !(w < 0 && errno == EINTR)) return false;
      if (w > 0) at += static_cast<std::size_t>(w);
    }
    return true;
  }
  const std::lock_guard lock(s.m);
  if (s.pending.size() + s.inFlight + text.size() > s.backlog) {
    ++s.dropped;
    return false;
  }
  if (s.pending.empty())
    s.pending = std::move(text);
  else
    s.pending += text;
  s.wake.notify_one();
  return true;
}

bool ConsoleWriter::flush(std::chrono::milliseconds stall, std::chrono::milliseconds limit) {
  Shared& s = *shared_;
  std::unique_lock lock(s.m);
  const auto end = Shared::Clock::now() + limit;
  for (;;) {
    if (s.pending.empty() && s.inFlight == 0) return true;
    const auto now = Shared::Clock::now();
    if (now >= end || (s.writingSince && now - *s.writingSince >= stall)) return false;
    s.done.wait_until(lock, s.writingSince ? std::min(end, *s.writingSince + stall) : end);
  }
}

std::size_t ConsoleWriter::dropped() const {
  const std::lock_guard lock(shared_->m);
  return shared_->dropped;
}

}  // namespace qm
