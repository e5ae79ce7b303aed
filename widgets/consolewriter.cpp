#include "widgets/consolewriter.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include "widgets/consoleroutes.h"

namespace qm {

namespace {

using namespace std::chrono_literals;
using Clock = ConsoleClock;

int millisUntil(ConsoleTime from, ConsoleTime to) {
  if (to == ConsoleTime::max()) return 60'000;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(to - from).count();
  return static_cast<int>(std::clamp<decltype(ms)>(ms, 1, 60'000));
}

void drainEvents(int fd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t r = ::read(fd, &count, sizeof count);
}

void signalEvent(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t w = ::write(fd, &one, sizeof one);
}

// The signal of a write tick: one nobody else sends.
int tickSignal() { return SIGRTMIN + 7; }

// Ticks every 50 ms at the thread that made it, while started: a write
// they meet ends with what it took, or with EINTR, for the signal is taken
// by a handler that does nothing and asks for no restart. Where no timer
// can be had, a write waits until it is whole.
class WriteTicks {
 public:
  WriteTicks() {
    static std::once_flag taken;
    std::call_once(taken, [] {
      struct sigaction action = {};
      action.sa_handler = [](int) {};
      sigemptyset(&action.sa_mask);
      sigaction(tickSignal(), &action, nullptr);
    });
    struct sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = tickSignal();
    event._sigev_un._tid = gettid();
    made_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
  }
  ~WriteTicks() {
    if (made_) timer_delete(timer_);
  }
  WriteTicks(const WriteTicks&) = delete;
  WriteTicks& operator=(const WriteTicks&) = delete;
  void start() { set(std::chrono::milliseconds(50)); }
  void stop() { set({}); }

 private:
  void set(std::chrono::milliseconds every) {
    if (!made_) return;
    const struct timespec each = {0, static_cast<long>(std::chrono::nanoseconds(every).count())};
    const struct itimerspec ticks = {each, each};
    timer_settime(timer_, 0, &ticks, nullptr);
  }
  timer_t timer_{};
  bool made_ = false;
};

}  // namespace

// What the front and the streams' threads share, and a thread left in a
// write keeps after the front has gone.
struct ConsoleWriter::Shared {
  explicit Shared(ConsoleLimits l) : limits(l), progress(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~Shared() {
    if (progress >= 0) close(progress);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  ConsoleEnd end() const {
    const std::int64_t from = endFrom.load();
    return from ? ConsoleEnd{ConsoleTime(Clock::duration(from))} : ConsoleEnd{};
  }

  const ConsoleLimits limits;
  // When the end began, as steady_clock's count; 0 before.
  std::atomic<std::int64_t> endFrom{0};
  // A thread of a stream's own wrote a piece: wakes the end's wait.
  const int progress;
};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

struct ConsoleWriter::Stream : std::enable_shared_from_this<Stream> {
  Stream(int f, ConsoleObject o, std::shared_ptr<Shared> s) : fd(f), object(o), shared(std::move(s)) {}
  ~Stream() {
    if (poke >= 0) close(poke);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bool ownThread() const { return kind == ConsoleRoute::Kind::Threaded; }
  // What the rules send through; none where only its thread writes.
  ConsoleSink* sink() const { return ownThread() ? nullptr : route.get(); }

  // The route is found at the first line: a stream that is never written
  // costs nothing.
  void open() {
    route = ConsoleRoute::open(fd, object);
    kind = route->kind();
    rules.emplace(shared->limits, ownThread());
  }

  bool say(std::unique_lock<std::mutex>& lock, std::string_view text) {
    if (!route) open();
    if (text.empty()) return true;
    switch (kind) {
      case ConsoleRoute::Kind::Direct: return sayDirect(text);
      case ConsoleRoute::Kind::Closed: return false;
      default: break;
    }
    if (rules->idle()) {
      // The way of most lines: nothing waits for this reader, and the end's
      // cut drops only what meets a reader behind.
      const ConsoleRules::Said said = ownThread() ? rules->say(text, Clock::now(), ConsoleEnd{}, nullptr)
                                                  : rules->sayAtOnce(text, Clock::now(), *route);
      if (rules->pending()) {
        startThread();
        wake.notify_one();
        publish();
      }
      return said == ConsoleRules::Said::Written || said == ConsoleRules::Said::Queued;
    }
    auto now = Clock::now();
    ConsoleRules::Said said;
    if (!rules->waitsItsTurn(text.size())) {
      rules->catchUp(now, shared->end(), sink());
      said = rules->say(text, now, shared->end(), sink());
    } else {
      const std::uint64_t ticket = rules->arrive();
      for (;;) {
        const ConsoleRules::Wait wait = rules->turn(ticket, text.size(), now, shared->end(), sink());
        if (wait.turn == ConsoleRules::Turn::Go) break;
        if (wait.turn == ConsoleRules::Turn::BehindAnother) {
          ++behind;
          turn.wait(lock);
          --behind;
        } else {
          awaitReader(lock, now, wait.until);
        }
        now = Clock::now();
      }
      said = rules->say(text, now, shared->end(), sink());
      rules->leave();
      if (behind) turn.notify_all();
    }
    if (rules->pending()) {
      startThread();
      wake.notify_one();
    }
    publish();
    return said == ConsoleRules::Said::Written || said == ConsoleRules::Said::Queued;
  }

  // No reader to wait on: whole, or not at all.
  bool sayDirect(std::string_view text) const {
    for (std::size_t from = 0; from < text.size();) {
      const struct iovec v = {const_cast<char*>(text.data() + from), text.size() - from};
      const ConsoleSent sent = route->send(&v, 1);
      if (sent.gone || !sent.bytes) return false;
      from += sent.bytes;
    }
    return true;
  }

  // Lets the lock go until the reader may have taken, or `until`.
  void awaitReader(std::unique_lock<std::mutex>& lock, ConsoleTime now, ConsoleTime until) {
    if (ownThread()) {
      progressed.wait_until(lock, until);
      return;
    }
    int timeout = millisUntil(now, until);
    if (route->retry().count()) timeout = std::min(timeout, static_cast<int>(route->retry().count()));
    struct pollfd p = {route->readyFd(), POLLOUT, 0};
    lock.unlock();
    ::poll(&p, 1, timeout);
    lock.lock();
  }

  // For a handler of a dying process: whether the thread has work.
  void publish() { hasWork.store(rules->pending(), std::memory_order_relaxed); }

  // A flush's or the end's wait, for this stream.
  ConsoleRules::Settled settle(ConsoleTime now, ConsoleEnd end, bool ending, ConsoleTime flushUntil) {
    if (!route || kind == ConsoleRoute::Kind::Direct || kind == ConsoleRoute::Kind::Closed) return {true, true};
    const ConsoleRules::Settled settled = rules->settle(now, end, ending, flushUntil, sink());
    publish();
    return settled;
  }

  // The stream's thread where its reader is behind: writes what waits once
  // the reader takes again, and tells the drop once it has taken nothing for
  // the stall.
  void drain() {
    std::unique_lock lock(m);
    bool saidItTakes = false;
    while (!closing) {
      if (!rules->pending()) {
        wake.wait(lock, [&] { return closing || rules->pending(); });
        continue;
      }
      const auto now = Clock::now();
      const std::uint64_t before = rules->taken();
      rules->catchUp(now, shared->end(), route.get());
      publish();
      if (!rules->pending()) continue;
      if (saidItTakes && rules->taken() == before) {
        // It says it takes, yet took nothing: not at once again.
        lock.unlock();
        std::this_thread::sleep_for(10ms);
        lock.lock();
        saidItTakes = false;
        continue;
      }
      // Until the reader takes again, or the stall is over; a drop waits to
      // be told for as long as it takes.
      const ConsoleTime until = rules->lookAgain(now, shared->end());
      int timeout = until == ConsoleTime::max() ? -1 : millisUntil(now, until);
      if (const int retry = static_cast<int>(route->retry().count()))
        timeout = timeout < 0 ? retry : std::min(timeout, retry);
      if (poke < 0 && (timeout < 0 || timeout > 100)) timeout = 100;
      struct pollfd p[2] = {{route->readyFd(), POLLOUT, 0}, {poke, POLLIN, 0}};
      lock.unlock();
      const int ready = ::poll(p, 2, timeout);
      if (p[1].revents & POLLIN) drainEvents(poke);
      lock.lock();
      saidItTakes = ready > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP));
    }
  }

  // A terminal's own thread, its only writer: a piece at a time, without
  // the lock, so that a write the terminal holds holds no caller. A tick
  // ends a write that waits with what it took so far, so that a reader who
  // takes is seen to, and one who does not loses the rest of the piece.
  void writePieces() {
    WriteTicks ticks;
    std::unique_lock lock(m);
    while (!closing) {
      const std::string_view piece = rules->nextPiece();
      publish();
      if (piece.empty()) {
        wake.wait(lock, [&] { return closing || rules->pending(); });
        continue;
      }
      std::size_t at = 0;
      bool gone = false;
      ticks.start();
      while (at < piece.size()) {
        lock.unlock();
        const ConsoleSent sent = route->writeSome(piece.substr(at));
        lock.lock();
        const auto now = Clock::now();
        if (sent.gone) {
          gone = true;
          break;
        }
        if (sent.bytes) {
          rules->tookOfPiece(piece.substr(at, sent.bytes), now);
          at += sent.bytes;
          progressed.notify_all();
        }
        if (at < piece.size() && !rules->keepWriting(now, shared->end())) {
          // What waits behind it goes with it, and its note comes next.
          rules->catchUp(now, shared->end(), nullptr);
          break;
        }
      }
      ticks.stop();
      rules->wrote(at, gone);
      publish();
      progressed.notify_all();
      signalEvent(shared->progress);
    }
  }

  void startThread() {
    if (thread.joinable() || threadless) return;
    const bool own = ownThread();
    if (!own) poke = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // No signal reaches it but SIGTTOU and its write ticks: an end signal
    // is handled on another thread, and a background job's write to a
    // `tostop` terminal stops the job as the terminal's owner asked.
    sigset_t all, before;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    // A terminal's own thread takes its write ticks.
    if (own) sigdelset(&all, tickSignal());
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      thread = std::thread([self = shared_from_this(), own] { own ? self->writePieces() : self->drain(); });
      runs.store(true);
    } catch (const std::system_error&) {
      // Then the next line and the end write what waits; a terminal's has
      // no other writer, and is lost.
      threadless = true;
      if (own) {
        route = ConsoleRoute::closed();
        kind = ConsoleRoute::Kind::Closed;
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // Ends the stream's thread; one in a write that the terminal holds is
  // left to end once the write does.
  void stop() {
    bool inWrite = false;
    {
      const std::lock_guard lock(m);
      closing = true;
      inWrite = rules && rules->writing();
    }
    wake.notify_all();
    if (poke >= 0) signalEvent(poke);
    if (!thread.joinable()) return;
    if (inWrite)
      thread.detach();
    else
      thread.join();
  }

  const int fd;
  const ConsoleObject object;
  const std::shared_ptr<Shared> shared;

  std::mutex m;
  std::unique_ptr<ConsoleRoute> route;
  ConsoleRoute::Kind kind = ConsoleRoute::Kind::Closed;
  std::optional<ConsoleRules> rules;
  std::condition_variable wake;        // its thread: something to write, or end
  std::condition_variable turn;        // a line past the backlog: whose turn it is
  std::condition_variable progressed;  // a terminal's own thread wrote a piece
  int behind = 0;                      // lines waiting behind another's turn
  std::thread thread;
  int poke = -1;  // wakes the thread from its poll to end
  bool closing = false;
  bool threadless = false;
  std::atomic<bool> runs{false};     // it has a thread
  std::atomic<bool> hasWork{false};  // and that thread has something to write
};

ConsoleWriter::ConsoleWriter(const std::vector<int>& fds, ConsoleLimits limits)
    : shared_(std::make_shared<Shared>(limits)) {
  for (int fd : fds) {
    const ConsoleObject object = ConsoleObject::of(fd);
    Stream* same = nullptr;
    for (const auto& s : streams_)
      if (object.same(s->object)) same = s.get();
    if (!same) {
      streams_.push_back(std::make_shared<Stream>(fd, object, shared_));
      same = streams_.back().get();
    }
    byFd_.emplace_back(fd, same);
  }
}

ConsoleWriter::~ConsoleWriter() {
  for (const auto& s : streams_) s->stop();
}

bool ConsoleWriter::write(int fd, std::string_view text) {
  for (const auto& [f, s] : byFd_)
    if (f == fd) {
      std::unique_lock lock(s->m);
      return s->say(lock, text);
    }
  return false;
}

void ConsoleWriter::beginEnd(ConsoleTime at) noexcept {
  std::int64_t none = 0;
  shared_->endFrom.compare_exchange_strong(none, std::max<std::int64_t>(1, at.time_since_epoch().count()));
}

bool ConsoleWriter::flush(std::chrono::milliseconds limit) { return settleAll(false, Clock::now() + limit); }

bool ConsoleWriter::end() {
  beginEnd();
  return settleAll(true, ConsoleTime::max());
}

// Every stream side by side: each is done on its own (all written and told,
// or given up on), and the wait is for whichever looks again first.
bool ConsoleWriter::settleAll(bool ending, ConsoleTime flushUntil) {
  std::vector<bool> done(streams_.size());
  bool all = true;
  std::uint64_t takenBefore = 0;
  bool saidItTakes = false;
  for (;;) {
    const auto now = Clock::now();
    const ConsoleEnd end = shared_->end();
    std::vector<struct pollfd> ready = {{shared_->progress, POLLIN, 0}};
    ConsoleTime until = ConsoleTime::max();
    std::uint64_t taken = 0;
    bool waiting = false;
    for (std::size_t i = 0; i < streams_.size(); ++i) {
      if (done[i]) continue;
      Stream& s = *streams_[i];
      const std::lock_guard lock(s.m);
      const ConsoleRules::Settled settled = s.settle(now, end, ending, flushUntil);
      if (settled.done) {
        done[i] = true;
        all = settled.ok && all;
        continue;
      }
      waiting = true;
      taken += s.rules->taken();
      until = std::min(until, settled.until);
      if (const int fd = s.route->readyFd(); fd >= 0) ready.push_back({fd, POLLOUT, 0});
      if (s.route->retry().count()) until = std::min(until, now + s.route->retry());
    }
    if (!waiting) return all;
    if (saidItTakes && taken == takenBefore) {
      // A reader said to have room took nothing: not at once again.
      std::this_thread::sleep_for(10ms);
      saidItTakes = false;
      continue;
    }
    takenBefore = taken;
    const int got = ::poll(ready.data(), ready.size(), millisUntil(now, until));
    if (ready[0].revents & POLLIN) drainEvents(shared_->progress);
    saidItTakes = got > 0 && std::any_of(ready.begin() + 1, ready.end(), [](const struct pollfd& p) {
                    return p.revents & (POLLOUT | POLLERR | POLLHUP);
                  });
  }
}

void ConsoleWriter::letThreadsWrite() const noexcept {
  struct timespec start = {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const auto stall = std::chrono::nanoseconds(shared_->limits.stall).count();
  for (;;) {
    bool work = false;
    for (const auto& s : streams_)
      work = work || (s->runs.load(std::memory_order_relaxed) && s->hasWork.load(std::memory_order_relaxed));
    if (!work) return;
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if ((now.tv_sec - start.tv_sec) * 1'000'000'000LL + (now.tv_nsec - start.tv_nsec) >= stall) return;
    const struct timespec pause = {0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

bool ConsoleWriter::oneObject(int a, int b) const {
  const Stream *sa = nullptr, *sb = nullptr;
  for (const auto& [f, s] : byFd_) {
    if (f == a) sa = s;
    if (f == b) sb = s;
  }
  return sa && sa == sb;
}

std::size_t ConsoleWriter::dropped() const {
  std::size_t n = 0;
  for (const auto& s : streams_) {
    const std::lock_guard lock(s->m);
    if (s->rules) n += s->rules->dropped();
  }
  return n;
}

}  // namespace qm
