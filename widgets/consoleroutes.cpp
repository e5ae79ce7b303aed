#include "widgets/consoleroutes.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <unistd.h>

namespace qm {

namespace {

using namespace std::chrono_literals;

// A write to a pipe without a reader raises SIGPIPE at the writing thread,
// whatever the signal is at: held for the write, and taken back, so that it
// neither ends the process nor reaches a handler.
class PipeSignalHeld {
 public:
  explicit PipeSignalHeld(bool pipe) : held_(pipe) {
    if (held_) pthread_sigmask(SIG_BLOCK, &only(), &before_);
  }
  ~PipeSignalHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
  // After the write failed with `why`.
  void takeBack(int why) const {
    if (!held_ || why != EPIPE) return;
    const struct timespec now = {};
    while (sigtimedwait(&only(), nullptr, &now) == SIGPIPE) {
    }
  }

 private:
  static const sigset_t& only() {
    static const sigset_t set = [] {
      sigset_t s;
      sigemptyset(&s);
      sigaddset(&s, SIGPIPE);
      return s;
    }();
    return set;
  }
  const bool held_;
  sigset_t before_{};
};

// One write's outcome: taken, nothing now, or gone.
ConsoleSent outcome(ssize_t written, int why) {
  if (written >= 0) return {static_cast<std::size_t>(written), false};
  if (why == EAGAIN || why == EWOULDBLOCK) return {};
  return {0, true};
}

// One write that never leaves SIGPIPE to a handler where it is a pipe's.
ConsoleSent writeHeld(int fd, const struct iovec* v, int n, bool pipe) {
  for (;;) {
    const PipeSignalHeld held(pipe);
    const ssize_t w = ::writev(fd, v, n);
    const int why = errno;
    if (w < 0) held.takeBack(why);
    if (w < 0 && why == EINTR) continue;
    return outcome(w, why);
  }
}

std::optional<unsigned> terminalDevice(int fd) {
  unsigned int dev = 0;
  if (ioctl(fd, TIOCGDEV, &dev) != 0) return std::nullopt;
  return dev;
}

class Direct final : public ConsoleRoute {
 public:
  explicit Direct(int fd) : ConsoleRoute(Kind::Direct), fd_(fd) {}
  ConsoleSent send(const struct iovec* v, int n) override {
    for (;;) {
      const ssize_t w = ::writev(fd_, v, n);
      if (w < 0 && errno == EINTR) continue;
      return outcome(w, errno);
    }
  }

 private:
  const int fd_;
};

// Through a non-blocking description of its own, closed with it.
class Reopened final : public ConsoleRoute {
 public:
  Reopened(int own, bool pipe) : ConsoleRoute(Kind::Reopened), own_(own), pipe_(pipe) {}
  ~Reopened() override { close(own_); }
  ConsoleSent send(const struct iovec* v, int n) override { return writeHeld(own_, v, n, pipe_); }
  int readyFd() const override { return own_; }

 private:
  const int own_;
  const bool pipe_;
};

class Polled final : public ConsoleRoute {
 public:
  explicit Polled(int fd) : ConsoleRoute(Kind::Polled), fd_(fd) {}
  ConsoleSent send(const struct iovec* v, int) override {
    // Only a piece a pipe takes whole once poll says it has room for one:
    // the write can then wait only on another writer of the pipe.
    struct pollfd p = {fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) < 1) return {};
    if (p.revents & POLLNVAL) return {0, true};
    const struct iovec piece = {v[0].iov_base, std::min<std::size_t>(v[0].iov_len, PIPE_BUF)};
    return writeHeld(fd_, &piece, 1, true);
  }
  int readyFd() const override { return fd_; }

 private:
  const int fd_;
};

class Socket final : public ConsoleRoute {
 public:
  explicit Socket(int fd) : ConsoleRoute(Kind::Socket), fd_(fd) {}
  // A text a send: a stream socket frees what its reader took only a whole
  // send at a time, so a reader that takes a line at a time is seen to
  // take as it does.
  ConsoleSent send(const struct iovec* v, int) override {
    struct msghdr message = {};
    message.msg_iov = const_cast<struct iovec*>(v);
    message.msg_iovlen = 1;
    for (;;) {
      const ssize_t w = ::sendmsg(fd_, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
      if (w < 0 && errno == EINTR) continue;
      return outcome(w, errno);
    }
  }
  int readyFd() const override { return fd_; }
  // A stream socket takes more as soon as its reader takes some, but says
  // so only once a quarter of its buffer is left waiting: a journal that
  // reads a line at a time would never be heard.
  std::chrono::milliseconds retry() const override { return 20ms; }

 private:
  const int fd_;
};

// Written by the stream's thread alone, through a descriptor of its own
// (the description stays the shell's): the caller may close and reuse its
// number while the thread writes.
class Threaded final : public ConsoleRoute {
 public:
  explicit Threaded(int own) : ConsoleRoute(Kind::Threaded), own_(own) {}
  ~Threaded() override { close(own_); }
  ConsoleSent send(const struct iovec*, int) override { return {}; }
  ConsoleSent writeSome(std::string_view bytes) override {
    const ssize_t w = ::write(own_, bytes.data(), bytes.size());
    if (w >= 0) return {static_cast<std::size_t>(w), false};
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Someone made the shared description non-blocking: wait as a
      // blocking write would.
      struct pollfd p = {own_, POLLOUT, 0};
      ::poll(&p, 1, 100);
      return {};
    }
    return {0, errno != EINTR};
  }

 private:
  const int own_;
};

class Closed final : public ConsoleRoute {
 public:
  Closed() : ConsoleRoute(Kind::Closed) {}
  ConsoleSent send(const struct iovec*, int) override { return {0, true}; }
};

// A description of its own for `fd`'s object, non-blocking: O_NONBLOCK on
// the one the shell shares would reach the shell and every program that
// shares it. Only one of the same object, and for a terminal of the same
// terminal, is kept.
int reopen(const char* path, int fd, const ConsoleObject& object, bool terminal) {
  const int d = ::open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (d < 0) return -1;
  if (!object.same(ConsoleObject::of(d)) || (terminal && !sameTerminal(terminalDevice(fd), terminalDevice(d)))) {
    close(d);
    return -1;
  }
  return d;
}

}  // namespace

ConsoleObject ConsoleObject::of(int fd) {
  ConsoleObject o;
  struct stat st = {};
  if (fstat(fd, &st) != 0) return o;
  o.known = true;
  o.dev = st.st_dev;
  o.ino = st.st_ino;
  o.mode = st.st_mode;
  if (S_ISCHR(st.st_mode)) {
    int number = 0;
    if (ioctl(fd, TIOCGPTN, &number) == 0)
      o.master = number;
    else if (major(st.st_rdev) == 5 && minor(st.st_rdev) == 2)
      o.master = -2;  // /dev/ptmx's device, yet it will not say which pty
  }
  return o;
}

bool ConsoleObject::same(const ConsoleObject& other) const {
  return known && other.known && dev == other.dev && ino == other.ino && master == other.master && master != -2;
}

bool sameTerminal(std::optional<unsigned> a, std::optional<unsigned> b) { return a && b && *a == *b; }

ConsoleSent ConsoleRoute::writeSome(std::string_view) { return {0, true}; }

std::unique_ptr<ConsoleRoute> ConsoleRoute::closed() { return std::make_unique<Closed>(); }

std::unique_ptr<ConsoleRoute> ConsoleRoute::open(int fd, const ConsoleObject& object) {
  if (!object.known) return std::make_unique<Closed>();
  if (S_ISSOCK(object.mode)) return std::make_unique<Socket>(fd);
  const bool terminal = S_ISCHR(object.mode) && isatty(fd);
  const bool pipe = S_ISFIFO(object.mode);
  if (!pipe && !terminal) return std::make_unique<Direct>(fd);
  int own = reopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), fd, object, terminal);
  char name[256];
  if (own < 0 && terminal && ttyname_r(fd, name, sizeof name) == 0) own = reopen(name, fd, object, terminal);
  if (own >= 0) return std::make_unique<Reopened>(own, pipe);
  if (pipe) return std::make_unique<Polled>(fd);
  own = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (own < 0) return std::make_unique<Closed>();
  return std::make_unique<Threaded>(own);
}

}  // namespace qm
