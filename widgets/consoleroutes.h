#pragma once
// How a console line reaches its stream: one route for each kind of stream,
// each of which sends without waiting on the reader and says how much the
// reader took, and which descriptors are one object. Where the stream can
// take a line without waiting, it is written on the caller's thread:
// - Direct: a file, /dev/null or another device that is no terminal.
// - Reopened: a pipe, FIFO or terminal, through a non-blocking description
//   of its own, reopened through /proc/self/fd (or a terminal's name), so
//   that the shell's stays as it was; used only when it is the same object,
//   and for a terminal the same terminal by its own word (a pty's master
//   side reopened is a new pty).
// - Polled: a pipe no such description could be had for (no /proc): once
//   poll says it has room for a piece, a piece of at most PIPE_BUF, which a
//   pipe takes whole, so the write can wait only on another writer.
// - Socket (a journal's): sent without waiting.
// - Threaded: a terminal no description could be had for (another user's,
//   a pty's master side, no /proc and no usable name) may hold any write to
//   it, so only a thread of the stream's own writes it (writeSome).
// A pipe without a reader raises SIGPIPE at the writing thread: held for
// the write and taken back, and the write fails. A file at its size limit
// raises SIGXFSZ, which the process takes with a handler that does nothing
// (settleStandardStreams): the write fails with EFBIG.
//
// When the reader is seen to take, per route: a pipe reports room only once
// its reader has emptied one of its pages (4 KiB), so a reader that takes a
// line every 0.2 s, or 1 KiB every 100 ms, is seen to take nothing; a
// terminal, once its driver has room again, which it makes in pieces as its
// reader takes; a socket, each time a try (every retry(): it reports room
// only once what waits in it is down to a quarter of its buffer) takes
// some, which it can as soon as its reader has taken a whole send, so each
// text goes in a send of its own; a terminal written by its own thread,
// each time one of its writes takes some: a tick every 50 ms ends a write
// that waits with what it has taken so far. A terminal makes room in its
// own lumps, so a reader that takes a page every 0.2 s is at times seen to
// take nothing for the stall.
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

#include <sys/types.h>

#include "widgets/consolerules.h"

namespace qm {

// What a descriptor writes to, as far as it can be asked.
struct ConsoleObject {
  bool known = false;  // an open descriptor
  dev_t dev = 0;
  ino_t ino = 0;
  mode_t mode = 0;
  // A pty's master side: every master is the inode of /dev/ptmx, and only
  // its number tells one from another. -1: no master; -2: a master whose
  // number cannot be asked.
  int master = -1;

  static ConsoleObject of(int fd);
  // Descriptors of one object share one stream (2>&1, one terminal for
  // both); one that cannot be told apart from another is an object of its
  // own.
  bool same(const ConsoleObject& other) const;
};

// Whether two descriptors of one terminal device reach one terminal, by the
// device numbers each says it is (TIOCGDEV): one that cannot say is never
// taken for another.
bool sameTerminal(std::optional<unsigned> a, std::optional<unsigned> b);

class ConsoleRoute : public ConsoleSink {
 public:
  enum class Kind { Direct, Reopened, Polled, Socket, Threaded, Closed };
  // The route for `fd`, which stays the caller's.
  static std::unique_ptr<ConsoleRoute> open(int fd, const ConsoleObject& object);
  // One that takes nothing more: its stream is gone.
  static std::unique_ptr<ConsoleRoute> closed();
  virtual ~ConsoleRoute() = default;
  ConsoleRoute(const ConsoleRoute&) = delete;
  ConsoleRoute& operator=(const ConsoleRoute&) = delete;

  Kind kind() const { return kind_; }
  // What to poll for room while its reader is awaited, or -1.
  virtual int readyFd() const { return -1; }
  // How long such a wait lasts at most before the next try, or 0 for as
  // long as poll says no room.
  virtual std::chrono::milliseconds retry() const { return {}; }
  // Threaded: one write of `bytes`, which may wait, from its thread: what
  // it took, all or, where a signal ended the wait, a part or nothing.
  virtual ConsoleSent writeSome(std::string_view bytes);

 protected:
  explicit ConsoleRoute(Kind kind) : kind_(kind) {}

 private:
  const Kind kind_;
};

}  // namespace qm
