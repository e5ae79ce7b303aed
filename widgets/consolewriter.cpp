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
#include <sys/ioctl.h>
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

// How a stream is written.
enum class Way {
  Direct,    // a file, or a device that is no terminal: no reader to wait on
  Own,       // a pipe, FIFO or terminal, through a non-blocking description of its own
  Socket,    // sent without waiting
  Polled,    // a pipe no description could be had for (no /proc): a piece once poll says it has room
  Threaded,  // a terminal no description could be had for: written by the stream's thread alone
  Closed,
};

// A write raises SIGPIPE (a pipe without a reader) or SIGXFSZ (a file at
// its size limit) at the writing thread, whatever the signal is at: held
// for the write, and taken back, so that it neither ends the process nor
// reaches a handler. The write fails instead, and its line is dropped.
class WriteSignalHeld {
 public:
  // `sig`: the one the write may raise, or 0.
  explicit WriteSignalHeld(int sig) : sig_(sig) {
    if (!sig_) return;
    const sigset_t only = just(sig_);
    pthread_sigmask(SIG_BLOCK, &only, &before_);
  }
  ~WriteSignalHeld() {
    if (sig_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  WriteSignalHeld(const WriteSignalHeld&) = delete;
  WriteSignalHeld& operator=(const WriteSignalHeld&) = delete;
  // After the write failed with `why`.
  void takeBack(int why) const {
    if (!sig_ || why != (sig_ == SIGPIPE ? EPIPE : EFBIG)) return;
    const sigset_t only = just(sig_);
    const struct timespec now = {};
    while (sigtimedwait(&only, nullptr, &now) == sig_) {
    }
  }

 private:
  static sigset_t just(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    return set;
  }
  const int sig_;
  sigset_t before_{};
};

struct Sent {
  std::size_t bytes = 0;
  bool failed = false;  // the stream is gone (its reader closed it) or broken
};

// Lines in a text, a cut one too.
std::size_t linesIn(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n' ? 1 : 0);
}

// Whether two descriptors of one terminal device reach one terminal: the
// name of a pty's master side opens a new pty.
bool sameTerminal(int a, int b) {
  unsigned int devA = 0, devB = 0;
  const bool knownA = ioctl(a, TIOCGDEV, &devA) == 0, knownB = ioctl(b, TIOCGDEV, &devB) == 0;
  return knownA == knownB && devA == devB;
}

int millisUntil(Clock::time_point from, Clock::time_point to) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(to - from).count();
  return static_cast<int>(std::clamp<decltype(ms)>(ms, 1, 60'000));
}

}  // namespace

struct ConsoleWriter::Stream : std::enable_shared_from_this<Stream> {
  Stream(int f, const struct stat* st, ConsoleLimits l, const std::atomic<std::int64_t>& e)
      : fd(f), limits(l), endFrom(e) {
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
    terminal = S_ISCHR(mode) && isatty(fd);
    if (!S_ISFIFO(mode) && !terminal) {
      way = Way::Direct;
      return;
    }
    // A description of its own: O_NONBLOCK on the one the shell shares
    // would reach the shell and every program that shares it.
    own = reopen(("/proc/self/fd/" + std::to_string(fd)).c_str());
    char name[256];
    if (own < 0 && terminal && ttyname_r(fd, name, sizeof name) == 0) own = reopen(name);
    if (own >= 0) {
      way = Way::Own;
    } else if (!terminal) {
      way = Way::Polled;
    } else {
      // A descriptor of its own (the description stays the shell's): the
      // caller may close and reuse its number while the thread writes.
      own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
      way = own >= 0 ? Way::Threaded : Way::Closed;
    }
  }
  int reopen(const char* path) const {
    const int d = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (d < 0) return -1;
    struct stat st = {};
    if (fstat(d, &st) != 0 || !is(st) || (terminal && !sameTerminal(fd, d))) {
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
        case Way::Direct: {
          const WriteSignalHeld held(S_ISREG(mode) ? SIGXFSZ : 0);
          w = ::writev(fd, v, n);
          why = errno;
          if (w < 0) held.takeBack(why);
          break;
        }
        case Way::Own: {
          const WriteSignalHeld held(S_ISFIFO(mode) ? SIGPIPE : 0);
          w = ::writev(own, v, n);
          why = errno;
          if (w < 0) held.takeBack(why);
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
          // Only a piece a pipe takes whole once poll says it has room for
          // one: the write can then wait only on another writer of the pipe.
          struct pollfd p = {fd, POLLOUT, 0};
          if (::poll(&p, 1, 0) < 1) return {};
          if (p.revents & POLLNVAL) return {0, true};
          const struct iovec piece = {v[0].iov_base, std::min(v[0].iov_len, kWhole)};
          const WriteSignalHeld held(SIGPIPE);
          w = ::writev(fd, &piece, 1);
          why = errno;
          if (w < 0) held.takeBack(why);
          break;
        }
        case Way::Threaded:  // written by its thread alone
        case Way::Closed: return {0, true};
      }
      if (w >= 0) return {static_cast<std::size_t>(w), false};
      if (why == EINTR) continue;
      if (why == EAGAIN || why == EWOULDBLOCK) return {};
      return {0, true};
    }
  }

  // The reader took `bytes`, the last of them `last`. It is seen to keep
  // reading while it takes a whole line, or a pipe's piece, within each
  // stall: one that trickles a byte at a time (a pipe's or terminal's
  // reader that is all but stopped) holds neither the lines behind it nor
  // the end.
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

  // Something waits for the reader: queued, or in a write of the stream's
  // thread.
  bool busy() const { return !queue.empty() || writing; }
  // A write of the stream's thread has been held for the stall.
  bool stuck(Clock::time_point now) const { return writing && now - since >= limits.stall; }

  void clearQueue() {
    queue.clear();
    at = 0;
    queued = 0;
  }
  void owe(std::size_t lines) {
    owed += lines;
    dropped += lines;
  }
  // The reader took nothing for the stall, or the end's bound has come:
  // what waits is dropped, and the stream's thread tells it as soon as the
  // reader takes again.
  void dropWaiting() {
    std::size_t lines = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) lines += linesIn(std::string_view(queue[i]).substr(i == 0 ? at : 0));
    owe(lines);
    clearQueue();
    wake.notify_one();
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

  // Writes what the reader takes now (the stream's thread writes a
  // threaded one), and drops what waits once it has taken nothing for the
  // stall.
  void catchUp(Clock::time_point now) {
    if (way != Way::Threaded) pump(now);
    if (!queue.empty() && now - since >= limits.stall) dropWaiting();
  }
  // Lets the lock go until the reader may take again, or `until`.
  void awaitReader(std::unique_lock<std::mutex>& lock, Clock::time_point now, Clock::time_point until) {
    if (way == Way::Threaded) {
      progressed.wait_until(lock, until);
      return;
    }
    struct pollfd p = {pollFd(), POLLOUT, 0};
    const int timeout = millisUntil(now, until);
    lock.unlock();
    ::poll(&p, 1, timeout);
    lock.lock();
  }
  // Once the end has begun: when what still waits is dropped, a stall
  // before its bound, so that the drop's note has the last stall.
  Clock::time_point cutAt() const {
    const std::int64_t from = endFrom.load();
    if (!from) return Clock::time_point::max();
    return Clock::time_point(Clock::duration(from)) + limits.end - limits.stall;
  }

  // Past the backlog, the line waits its turn, in the order the lines came,
  // while the reader keeps taking: a reader that reads, however slowly,
  // loses nothing, and the memory stays bounded. One that stalls ends the
  // wait with the drop, and so does the end's cut.
  void waitTurn(std::unique_lock<std::mutex>& lock, std::size_t size) {
    const std::uint64_t mine = tickets++;
    for (;;) {
      const auto now = Clock::now();
      catchUp(now);
      const auto cut = cutAt();
      if (!queue.empty() && now >= cut) dropWaiting();
      if (owed || stuck(now) || (served == mine && (queue.empty() || queued + size <= limits.backlog))) break;
      if (served != mine) {
        turn.wait(lock);
        continue;
      }
      awaitReader(lock, now, std::min(since + limits.stall, cut));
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
    if (way == Way::Closed) return false;
    auto now = Clock::now();
    if (busy() || owed) catchUp(now);
    if (!owed && !stuck(now) && (tickets != served || (!queue.empty() && queued + text.size() > limits.backlog))) {
      waitTurn(lock, text.size());
      now = Clock::now();
    }
    if (owed || stuck(now)) {
      // Its reader has not taken the drop's note yet, or has taken nothing
      // for the stall: this goes too.
      owe(linesIn(text));
      return false;
    }
    if (way == Way::Threaded) {
      if (!busy()) since = now;
      queue.emplace_back(text);
      queued += text.size();
      startThread();
      wake.notify_one();
      return way != Way::Closed;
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
    startThread();
    wake.notify_one();
  }

  // The stream's thread, but for a threaded one: writes what waits once the
  // reader reads again, and drops it once it has taken nothing for the
  // stall.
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

  // A threaded stream's thread, its only writer: writes what waits, one
  // text (or a PIPE_BUF piece of a long one) a write, then a drop's note,
  // without the lock, so that a write the terminal holds holds no caller.
  void writeQueued() {
    std::unique_lock lock(m);
    while (!closing) {
      if (queue.empty() && !owed) {
        wake.wait(lock, [&] { return closing || !queue.empty() || owed; });
        continue;
      }
      std::string piece;
      bool endsText = true;
      if (queue.empty()) {
        piece = dropNote();
        owed = 0;
      } else {
        const std::string& front = queue.front();
        std::size_t n = std::min(front.size() - at, kWhole);
        if (at + n < front.size()) {
          // A long text goes in pieces that end at its line feeds where it has them.
          const std::size_t feed = front.rfind('\n', at + n - 1);
          if (feed != std::string::npos && feed >= at) n = feed + 1 - at;
        }
        piece.assign(front, at, n);
        at += n;
        queued -= n;
        endsText = at == front.size();
        if (endsText) {
          queue.pop_front();
          at = 0;
        }
      }
      writing = true;
      lock.unlock();
      const Sent sent = writeAll(piece);
      lock.lock();
      writing = false;
      if (sent.failed) {
        // Gone (a terminal hung up): lost, as a line written to it would be.
        clearQueue();
        owed = 0;
        way = Way::Closed;
      } else {
        took(sent.bytes, piece.back(), endsText, Clock::now());
      }
      progressed.notify_all();
    }
  }
  Sent writeAll(const std::string& piece) const {
    std::size_t from = 0;
    while (from < piece.size()) {
      const ssize_t w = ::write(own, piece.data() + from, piece.size() - from);
      if (w > 0) {
        from += static_cast<std::size_t>(w);
      } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // Someone made the shared description non-blocking: wait as a
        // blocking write would.
        struct pollfd p = {own, POLLOUT, 0};
        ::poll(&p, 1, 100);
      } else if (w < 0 && errno != EINTR) {
        return {from, true};
      }
    }
    return {from, false};
  }

  void startThread() {
    if (thread.joinable() || threadless) return;
    const bool threaded = way == Way::Threaded;
    if (!threaded) poke = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // No signal reaches it but SIGTTOU: an end signal is handled on another
    // thread, and a background job's write to a `tostop` terminal stops
    // the job as the terminal's owner asked.
    sigset_t all, before;
    sigfillset(&all);
    sigdelset(&all, SIGTTOU);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      thread = std::thread([self = shared_from_this(), threaded] { threaded ? self->writeQueued() : self->drain(); });
    } catch (const std::system_error&) {
      // Then the next line and the end write what waits; a threaded stream
      // has no other writer, and is lost.
      threadless = true;
      if (threaded) {
        clearQueue();
        way = Way::Closed;
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // Waits until nothing waits for the reader, or `deadline`. For the end
  // (`from`: when it began), a reader that takes nothing costs it at most
  // the stall from then, what still waits a stall before `deadline` is
  // dropped, and a drop owed is told within the time left.
  bool settle(Clock::time_point deadline, const Clock::time_point* from) {
    std::unique_lock lock(m);
    for (;;) {
      const auto now = Clock::now();
      catchUp(now);
      if (from && !queue.empty() && now >= deadline - limits.stall) {
        dropWaiting();
        if (way != Way::Threaded) pump(now);
      }
      if (!busy() && (!from || !owed)) return owed == 0;
      // A write the terminal holds: nothing to drop, and the wait is over.
      if (!from && queue.empty() && stuck(now)) return false;
      auto until = deadline;
      if (from) until = std::min(until, std::max(since, *from) + limits.stall);
      if (now >= until) return false;
      if (busy() && since + limits.stall > now) until = std::min(until, since + limits.stall);
      if (from && !queue.empty()) until = std::min(until, deadline - limits.stall);
      awaitReader(lock, now, until);
    }
  }

  // Ends the stream's thread; one in a write that the terminal holds is
  // left to end once the write does.
  void stop() {
    bool inWrite = false;
    {
      const std::lock_guard lock(m);
      closing = true;
      inWrite = writing;
    }
    wake.notify_all();
    if (poke >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t w = ::write(poke, &one, sizeof one);
    }
    if (!thread.joinable()) return;
    if (inWrite)
      thread.detach();
    else
      thread.join();
  }

  const int fd;
  const ConsoleLimits limits;
  const std::atomic<std::int64_t>& endFrom;
  bool known = false;
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;

  std::mutex m;
  bool opened = false;
  bool terminal = false;
  Way way = Way::Closed;
  int own = -1;
  std::deque<std::string> queue;  // what waits for the reader, a text a piece
  std::size_t at = 0;             // how much of the first piece it took
  std::size_t queued = 0;         // bytes waiting
  Clock::time_point since;        // when the reader last took, or the first piece began to wait
  std::size_t takenSince = 0;     // bytes taken since `since`, short of a line or a piece
  std::uint64_t progress = 0;
  bool midLine = false;
  bool writing = false;  // the thread of a threaded stream is in a write
  std::size_t owed = 0;  // lines dropped, and not told yet
  std::size_t dropped = 0;

  std::condition_variable wake;        // the thread: something to write, or end
  std::condition_variable turn;        // a line past the backlog: whose turn it is
  std::condition_variable progressed;  // a threaded stream's write ended
  std::uint64_t tickets = 0, served = 0;
  std::thread thread;
  int poke = -1;  // wakes the thread from its poll to end
  bool closing = false;
  bool threadless = false;
};

ConsoleWriter::ConsoleWriter(const std::vector<int>& fds, ConsoleLimits limits) : limits_(limits) {
  for (int fd : fds) {
    struct stat st = {};
    const bool open = fstat(fd, &st) == 0;
    Stream* same = nullptr;
    for (const auto& s : streams_)
      if (open && s->is(st)) same = s.get();
    if (!same) {
      streams_.push_back(std::make_shared<Stream>(fd, open ? &st : nullptr, limits, endFrom_));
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
      return s->write(lock, text);
    }
  return false;
}

bool ConsoleWriter::flush(std::chrono::milliseconds limit) {
  auto deadline = Clock::now() + limit;
  if (const std::int64_t from = endFrom_.load())
    deadline = std::min(deadline, Clock::time_point(Clock::duration(from)) + limits_.end);
  bool all = true;
  for (const auto& s : streams_) all = s->settle(deadline, nullptr) && all;
  return all;
}

bool ConsoleWriter::end() {
  std::int64_t none = 0;
  endFrom_.compare_exchange_strong(none, std::max<std::int64_t>(1, Clock::now().time_since_epoch().count()));
  const Clock::time_point from{Clock::duration(endFrom_.load())};
  const auto deadline = from + limits_.end;
  bool all = true;
  for (const auto& s : streams_) all = s->settle(deadline, &from) && all;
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
