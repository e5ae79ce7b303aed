#include "widgets/consolewriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// What a pipe takes in one piece: a write of at most this much is neither
// cut nor mixed with another writer's.
constexpr std::size_t kWhole = PIPE_BUF;
constexpr int kMostPieces = 64;

// How a stream is written without waiting on its reader.
enum class Way {
  Direct,  // a file, or a device that is no terminal: no reader to wait on
  Own,     // a pipe, FIFO or terminal, through a non-blocking description of its own
  Socket,  // sent without waiting
  Polled,  // a pipe or terminal no description could be had for (no /proc): written once poll says it takes a piece
  Closed,
};

// A write to a pipe without a reader raises SIGPIPE at the writing thread,
// whatever it is at: held for the write, and taken back, so that it neither
// ends a process that leaves it at its default nor reaches a handler.
class PipeSignalHeld {
 public:
  explicit PipeSignalHeld(bool pipe) : pipe_(pipe) {
    if (!pipe_) return;
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &only, &before_);
  }
  ~PipeSignalHeld() {
    if (pipe_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  void takeBack() const {
    if (!pipe_) return;
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGPIPE);
    const struct timespec now = {};
    while (sigtimedwait(&only, nullptr, &now) == SIGPIPE) {
    }
  }

 private:
  const bool pipe_;
  sigset_t before_{};
};

struct Sent {
  std::size_t bytes = 0;
  bool failed = false;  // the stream is gone (its reader closed it) or broken
};

int millisUntil(Clock::time_point from, Clock::time_point to) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(to - from).count();
  return static_cast<int>(std::clamp<decltype(ms)>(ms, 1, 60'000));
}

}  // namespace

struct ConsoleWriter::Stream {
  Stream(int f, const struct stat* st, ConsoleLimits l) : fd(f), limits(l) {
    if (st) {
      known = true;
      dev = st->st_dev;
      ino = st->st_ino;
      mode = st->st_mode;
    }
  }
  ~Stream() {
    if (own >= 0) close(own);
    if (poke >= 0) close(poke);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bool is(const struct stat& st) const { return known && st.st_dev == dev && st.st_ino == ino; }

  // Picks the way at the first line: a stream that is never written costs
  // nothing.
  void open() {
    opened = true;
    if (!known) {
      way = Way::Closed;
      return;
    }
    if (S_ISSOCK(mode)) {
      way = Way::Socket;
      return;
    }
    const bool terminal = S_ISCHR(mode) && isatty(fd);
    if (!S_ISFIFO(mode) && !terminal) {
      way = Way::Direct;
      return;
    }
    // A description of its own: O_NONBLOCK on the one the shell shares
    // would reach the shell and every program that shares it.
    own = reopen(("/proc/self/fd/" + std::to_string(fd)).c_str());
    char name[256];
    if (own < 0 && terminal && ttyname_r(fd, name, sizeof name) == 0) own = reopen(name);
    way = own >= 0 ? Way::Own : Way::Polled;
  }
  int reopen(const char* path) const {
    const int d = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st = {};
    if (d >= 0 && (fstat(d, &st) != 0 || !is(st))) {
      close(d);
      return -1;
    }
    return d;
  }
  int pollFd() const { return own >= 0 ? own : fd; }

  // One try at writing `v`, which never waits on a reader.
  Sent send(const struct iovec* v, int n) {
    for (;;) {
      ssize_t w = -1;
      int why = 0;
      switch (way) {
        case Way::Direct:
          w = ::writev(fd, v, n);
          why = errno;
          break;
        case Way::Own: {
          const PipeSignalHeld held(S_ISFIFO(mode));
          w = ::writev(own, v, n);
          why = errno;
          if (w < 0 && why == EPIPE) held.takeBack();
          break;
        }
        case Way::Socket: {
          struct msghdr message = {};
          message.msg_iov = const_cast<struct iovec*>(v);
          message.msg_iovlen = static_cast<std::size_t>(n);
          w = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
          why = errno;
          break;
        }
        case Way::Polled: {
          // Only a piece the pipe takes whole once poll says it has room:
          // a write that waits could then wait only on another writer.
          struct pollfd p = {fd, POLLOUT, 0};
          if (::poll(&p, 1, 0) < 1) return {};
          if (p.revents & POLLNVAL) return {0, true};
          const struct iovec piece = {v[0].iov_base, std::min(v[0].iov_len, kWhole)};
          const PipeSignalHeld held(S_ISFIFO(mode));
          w = ::writev(fd, &piece, 1);
          why = errno;
          if (w < 0 && why == EPIPE) held.takeBack();
          break;
        }
        case Way::Closed: return {0, true};
      }
      if (w >= 0) return {static_cast<std::size_t>(w), false};
      if (why == EINTR) continue;
      if (why == EAGAIN || why == EWOULDBLOCK) return {};
      return {0, true};
    }
  }

  // The reader took `bytes`, the last of them `last`. It keeps reading
  // while it takes a line, or a pipe's piece, within each stall: one that
  // trickles a byte at a time (a pipe's or terminal's reader that is all
  // but stopped) holds neither the lines behind it nor the end.
  void took(std::size_t bytes, char last, bool wholeLine, Clock::time_point now) {
    if (!bytes) return;
    midLine = last != '\n';
    ++progress;
    takenSince += bytes;
    if (wholeLine || takenSince >= kWhole) {
      since = now;
      takenSince = 0;
    }
  }

  void clearQueue() {
    queue.clear();
    at = 0;
    queued = 0;
  }
  // The reader took nothing for the stall: what waits is dropped, and
  // what is said until it reads again.
  void dropWaiting() {
    owed += queue.size();
    dropped += queue.size();
    clearQueue();
  }
  std::string dropNote() const {
    // A line the reader got half of ends where it was cut.
    return std::string(midLine ? "\n" : "") + "console: " + std::to_string(owed) + (owed == 1 ? " line" : " lines") +
           " dropped; the reader did not keep up\n";
  }

  // Writes what waits, then tells a drop, as far as the stream takes them
  // now.
  void pump(Clock::time_point now) {
    for (;;) {
      if (queue.empty()) {
        if (!owed) return;
        std::string note = dropNote();
        const struct iovec v = {note.data(), note.size()};
        const Sent sent = send(&v, 1);
        if (sent.failed) owed = 0;  // gone: there is no one to tell
        if (sent.failed || !sent.bytes) return;
        owed = 0;
        took(sent.bytes, note[sent.bytes - 1], sent.bytes == note.size(), now);
        if (sent.bytes < note.size()) beginQueue(std::move(note), sent.bytes, now);
        continue;
      }
      struct iovec v[kMostPieces];
      int n = 0;
      std::size_t total = 0;
      for (auto it = queue.begin(); it != queue.end() && n < kMostPieces; ++it) {
        const std::size_t from = n == 0 ? at : 0;
        const std::size_t size = it->size() - from;
        if (n > 0 && total + size > kWhole) break;
        v[n++] = {it->data() + from, size};
        total += size;
      }
      const Sent sent = send(v, n);
      if (sent.failed) {
        // Gone: lost, as a line written straight to it would be.
        clearQueue();
        return;
      }
      if (!sent.bytes) return;
      std::size_t left = sent.bytes;
      char last = '\n';
      bool wholeLine = false;
      while (left) {
        const std::size_t rest = queue.front().size() - at;
        const std::size_t here = std::min(rest, left);
        last = queue.front()[at + here - 1];
        at += here;
        left -= here;
        queued -= here;
        if (at == queue.front().size()) {
          queue.pop_front();
          at = 0;
          wholeLine = true;
        }
      }
      took(sent.bytes, last, wholeLine, now);
    }
  }

  // Writes what the reader takes now, and drops what waits once it has
  // taken nothing for the stall.
  void catchUp(Clock::time_point now) {
    pump(now);
    if (!queue.empty() && now - since >= limits.stall) dropWaiting();
  }
  // Lets the lock go until the reader may take again, or `until`.
  void awaitReader(std::unique_lock<std::mutex>& lock, Clock::time_point now, Clock::time_point until) {
    struct pollfd p = {pollFd(), POLLOUT, 0};
    const int timeout = millisUntil(now, until);
    lock.unlock();
    ::poll(&p, 1, timeout);
    lock.lock();
  }

  // Past the backlog, the line waits its turn, in the order the lines came,
  // while the reader keeps taking: a reader that reads, however slowly,
  // loses nothing, and the memory stays bounded. One that stalls ends the
  // wait with the drop.
  void waitTurn(std::unique_lock<std::mutex>& lock, std::size_t size) {
    const std::uint64_t mine = tickets++;
    for (;;) {
      const auto now = Clock::now();
      catchUp(now);
      if (owed || (served == mine && (queue.empty() || queued + size <= limits.backlog))) break;
      if (served != mine) {
        turn.wait(lock);
        continue;
      }
      awaitReader(lock, now, since + limits.stall);
    }
    ++served;
    turn.notify_all();
  }

  bool write(std::unique_lock<std::mutex>& lock, std::string_view text) {
    if (!opened) open();
    if (text.empty()) return true;
    if (way == Way::Direct) {
      for (std::size_t from = 0; from < text.size();) {
        const struct iovec v = {const_cast<char*>(text.data() + from), text.size() - from};
        const Sent sent = send(&v, 1);
        if (sent.failed || !sent.bytes) return false;
        from += sent.bytes;
      }
      return true;
    }
    const auto now = Clock::now();
    if (!queue.empty() || owed) catchUp(now);
    if (!owed && (tickets != served || (!queue.empty() && queued + text.size() > limits.backlog)))
      waitTurn(lock, text.size());
    if (owed) {
      // Its reader has not taken the drop's note yet: this goes too.
      ++owed;
      ++dropped;
      return false;
    }
    if (!queue.empty()) {
      queue.emplace_back(text);
      queued += text.size();
      return true;
    }
    const struct iovec v = {const_cast<char*>(text.data()), text.size()};
    const Sent sent = send(&v, 1);
    if (sent.failed) return false;
    if (sent.bytes) midLine = text[sent.bytes - 1] != '\n';
    if (sent.bytes == text.size()) return true;
    beginQueue(std::string(text), sent.bytes, Clock::now());
    return true;
  }

  // The rest of `piece`, past what the reader took of it, waits for the
  // reader, and later lines behind it; the stall counts from now.
  void beginQueue(std::string piece, std::size_t taken, Clock::time_point now) {
    queued = piece.size() - taken;
    at = taken;
    queue.push_back(std::move(piece));
    since = now;
    takenSince = 0;
    startDrainer();
    wake.notify_one();
  }

  // The stream's thread: writes what waits once the reader reads again, and
  // drops it once it has taken nothing for the stall.
  void drain() {
    std::unique_lock lock(m);
    bool saidItTakes = false;
    while (!closing) {
      if (queue.empty() && !owed) {
        wake.wait(lock, [&] { return closing || !queue.empty() || owed; });
        continue;
      }
      const auto now = Clock::now();
      const std::uint64_t before = progress;
      catchUp(now);
      if (queue.empty() && !owed) continue;
      if (saidItTakes && progress == before) {
        // It says it takes, yet took nothing: not at once again.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lock.lock();
        saidItTakes = false;
        continue;
      }
      // Until the reader takes again, or the stall is over; a drop waits to
      // be told for as long as it takes.
      int timeout = queue.empty() ? -1 : millisUntil(now, since + limits.stall);
      if (poke < 0 && (timeout < 0 || timeout > 100)) timeout = 100;
      struct pollfd p[2] = {{pollFd(), POLLOUT, 0}, {poke, POLLIN, 0}};
      lock.unlock();
      const int ready = ::poll(p, 2, timeout);
      if (p[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = ::read(poke, &count, sizeof count);
      }
      lock.lock();
      saidItTakes = ready > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP));
    }
  }
  void startDrainer() {
    if (drainer.joinable() || threadless) return;
    poke = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // No signal reaches it: an end signal is handled on another thread.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      drainer = std::thread([this] { drain(); });
    } catch (const std::system_error&) {
      // Then the next line and the end's flush write what waits.
      threadless = true;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // Waits until nothing waits, or `deadline`.
  bool flushUntil(Clock::time_point deadline) {
    std::unique_lock lock(m);
    for (;;) {
      const auto now = Clock::now();
      catchUp(now);
      if (queue.empty()) return owed == 0;
      if (now >= deadline) return false;
      awaitReader(lock, now, std::min(deadline, since + limits.stall));
    }
  }

  void end() {
    {
      const std::lock_guard lock(m);
      closing = true;
    }
    wake.notify_all();
    if (poke >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t w = ::write(poke, &one, sizeof one);
    }
    if (drainer.joinable()) drainer.join();
  }

  const int fd;
  const ConsoleLimits limits;
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;

  std::mutex m;
  bool opened = false;
  Way way = Way::Closed;
  int own = -1;
  std::deque<std::string> queue;  // what waits for the reader, a line a piece
  std::size_t at = 0;             // how much of the first piece it took
  std::size_t queued = 0;         // bytes waiting
  Clock::time_point since;        // when the reader last took, or the first piece began to wait
  std::size_t takenSince = 0;     // bytes taken since `since`, short of a line or a piece
  std::uint64_t progress = 0;
  bool midLine = false;
  std::size_t owed = 0;  // dropped, and not told yet
  std::size_t dropped = 0;

  std::condition_variable wake;  // the thread: something to write, or end
  std::condition_variable turn;  // a line past the backlog: whose turn it is
  std::uint64_t tickets = 0, served = 0;
  std::thread drainer;
  int poke = -1;  // wakes the thread from its poll to end
  bool closing = false;
  bool threadless = false;
};

ConsoleWriter::ConsoleWriter(const std::vector<int>& fds, ConsoleLimits limits) {
  for (int fd : fds) {
    struct stat st = {};
    const bool open = fstat(fd, &st) == 0;
    Stream* same = nullptr;
    for (const auto& s : streams_)
      if (open && s->is(st)) same = s.get();
    if (!same) {
      streams_.push_back(std::make_unique<Stream>(fd, open ? &st : nullptr, limits));
      same = streams_.back().get();
    }
    byFd_.emplace_back(fd, same);
  }
}

ConsoleWriter::~ConsoleWriter() {
  for (const auto& s : streams_) s->end();
}

bool ConsoleWriter::write(int fd, std::string_view text) {
  for (const auto& [f, s] : byFd_)
    if (f == fd) {
      std::unique_lock lock(s->m);
      return s->write(lock, text);
    }
  return false;
}

bool ConsoleWriter::flush(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  bool all = true;
  for (const auto& s : streams_) all = s->flushUntil(deadline) && all;
  return all;
}

std::size_t ConsoleWriter::dropped() const {
  std::size_t n = 0;
  for (const auto& s : streams_) {
    const std::lock_guard lock(s->m);
    n += s->dropped;
  }
  return n;
}

}  // namespace qm
