#pragma once
// Lines for standard descriptors (the console). Where the stream can take a
// line without waiting on its reader, it is written on the caller's thread
// and is on the stream when write returns, so that a line said just before
// an abort is there:
// - a file, /dev/null or another device that is no terminal: directly;
// - a pipe, FIFO or terminal: through a non-blocking description of its own,
//   reopened through /proc/self/fd (or a terminal's name), so the shell's
//   stays as it was; the reopened one is used only when it is the same
//   object, and for a terminal the same terminal (a pty's master side
//   reopened is a new pty);
// - a pipe no such description could be had for (no /proc): once poll says
//   it has room for a piece, a piece of at most PIPE_BUF, which a pipe takes
//   whole;
// - a socket (a journal's): sent without waiting.
// A terminal no description could be had for (another user's, a pty's
// master side, no /proc and no usable name) may hold any write to it, so it
// is written only by a thread of its own: the caller queues its lines and
// never waits on that write, nor holds a lock the write waits under.
//
// No signal a write raises reaches the caller: SIGPIPE (a pipe without a
// reader) and SIGXFSZ (a file at its size limit) are held for the write and
// taken back, and the line is dropped. SIGTTOU is not: a background job on a
// terminal set to `tostop` is stopped, as the terminal's owner asked.
//
// A line that meets a reader that takes nothing now waits in a queue, later
// lines behind it, and a thread of the stream's own, made then, writes it
// once the reader takes again. Descriptors on one object (2>&1, one terminal
// for both) share the queue, so their lines keep the order they were said
// in and never land inside each other. Past the backlog, whoever says the
// next line waits its turn while the reader keeps taking: no longer than
// the stall once it takes nothing, nor past the end's cut (see end()). A
// reader that keeps reading loses nothing, and the memory stays bounded.
//
// The reader keeps reading while it is seen to take a whole line, or
// PIPE_BUF bytes, within each stall. What is seen depends on the stream,
// for it is seen only when the stream takes more: a pipe reports room only
// once its reader has emptied one of its pages (4 KiB), so a reader that
// takes a line every 0.2 s, or 1 KiB every 100 ms, is seen to take nothing;
// a terminal, once its driver has room again, which it makes in pieces as
// its reader takes; a socket, once what waits in it is down to a quarter of
// its send buffer; a terminal written by its own thread, each time a write
// of one queued text (or PIPE_BUF of a long one) ends. One not seen to take
// for the stall loses the lines waiting for it, and those said until it
// takes again; once it does, the drop is told on it first, in lines. Plain
// C++.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace qm {

struct ConsoleLimits {
  // How long a reader may be seen to take nothing before what waits for it
  // is dropped.
  std::chrono::milliseconds stall{250};
  // At most this many bytes wait for the reader of one stream; past it the
  // next line waits its turn (a line alone always fits).
  std::size_t backlog = std::size_t{1} << 20;
  // The end's bound in all: see end().
  std::chrono::milliseconds end{10'000};
};

class ConsoleWriter {
 public:
  // Writes to `fds`, which stay the caller's.
  explicit ConsoleWriter(const std::vector<int>& fds, ConsoleLimits limits = {});
  // Ends the streams' threads; what still waits is not written. A thread in
  // a write to a terminal that holds it is left to end on its own.
  ~ConsoleWriter();
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;

  // Writes `text` (one line, or one message of several) to `fd`, one of the
  // constructor's, whole and after all said before it. Returns at once but
  // past the backlog, while the reader keeps taking. False when it was
  // dropped (its reader has taken nothing for the stall, or the end's bound
  // has come) or its stream is gone.
  bool write(int fd, std::string_view text);
  // Waits until nothing waits for a reader (written, or dropped once it has
  // taken nothing for the stall), but no longer than `limit`; what still
  // waits then keeps waiting. True when all was written and no drop is left
  // untold.
  bool flush(std::chrono::milliseconds limit);
  // The end. The first call starts its bound (`limits.end`); from then on
  // every wait of the console ends within it: this call's, a later one's (an
  // exit handler's), and a line's past the backlog. Waits while the readers
  // keep taking what waits, and tells a drop still owed: a reader that
  // takes nothing costs it at most the stall. What still waits a stall
  // before the bound is dropped, and the last stall is the drop note's.
  // True when nothing waits any more and no drop is left untold.
  bool end();
  // Lines dropped so far.
  std::size_t dropped() const;

 private:
  struct Stream;
  std::vector<std::shared_ptr<Stream>> streams_;  // one per object written to
  std::vector<std::pair<int, Stream*>> byFd_;
  const ConsoleLimits limits_;
  // When the end began, as steady_clock's count; 0 before.
  std::atomic<std::int64_t> endFrom_{0};
};

}  // namespace qm
