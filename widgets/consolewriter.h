#pragma once
// Lines for standard descriptors (the console), written on the caller's
// thread: a line is on its stream when write returns, whenever the stream
// can take it then, so that a line said just before an abort is there.
// Nothing here ever waits for a reader: a pipe, FIFO or terminal is written
// through a non-blocking description of its own (the shell's stays as it
// was), a socket without waiting, a file or /dev/null directly.
//
// A line that meets a reader that takes nothing now waits in a queue,
// behind which later lines keep their order; a thread of the stream's own,
// made then, writes it as soon as the reader reads again. Descriptors on
// one object (2>&1, one terminal for both) share that queue, so their lines
// keep the order they were said in and never land inside each other. Past
// the backlog, whoever says the next line waits its turn while the reader
// keeps taking: a reader that reads, however slowly, loses nothing. One
// that takes nothing for `stall` loses the lines waiting for it, and those
// said until it reads again; the drop is then told on it once. Plain C++.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace qm {

struct ConsoleLimits {
  // How long a reader may take nothing before what waits for it is dropped.
  std::chrono::milliseconds stall{250};
  // At most this many bytes wait for the reader of one stream; past it the
  // next line waits its turn (a line alone always fits).
  std::size_t backlog = std::size_t{1} << 20;
};

class ConsoleWriter {
 public:
  // Writes to `fds`, which stay the caller's.
  explicit ConsoleWriter(const std::vector<int>& fds, ConsoleLimits limits = {});
  // Ends the streams' threads; what still waits is not written.
  ~ConsoleWriter();
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;

  // Writes `text` (one line, or one message of several) to `fd`, one of the
  // constructor's, whole and after all said before it. Returns at once but
  // past the backlog, while the reader keeps taking. False when it was
  // dropped (its reader has taken nothing for the stall) or its stream is
  // gone.
  bool write(int fd, std::string_view text);
  // Waits until nothing waits for a reader any more (written, or dropped
  // after the stall), but no longer than `limit`. True when all was written
  // and no drop is left untold.
  bool flush(std::chrono::milliseconds limit);
  // Lines dropped so far.
  std::size_t dropped() const;

 private:
  struct Stream;
  std::vector<std::unique_ptr<Stream>> streams_;  // one per object written to
  std::vector<std::pair<int, Stream*>> byFd_;
};

}  // namespace qm
