#pragma once
// Lines for standard descriptors (the console): the front. It finds each
// descriptor's stream once, at its first line (one stream for descriptors
// of one object: 2>&1, one terminal for both), and its route
// (consoleroutes.h); runs each stream's rules (consolerules.h) under a
// lock of that stream alone, so that a line to one object never waits on
// another's reader; gives a stream a thread of its own where its reader is
// behind, or where only a thread may write it; and keeps the end's one
// bound, within which it settles every stream side by side.
//
// Where the stream can take a line without waiting on its reader, the line
// is written on the caller's thread and is on the stream when write
// returns, so that a line said just before an abort is there. A line that
// meets a reader that takes nothing now waits in the stream's queue, later
// lines behind it, and the stream's thread writes it once the reader takes
// again; on a terminal only a thread may write, every line waits for that
// thread, and letThreadsWrite gives it the stall when the process is about
// to die. Past the backlog, whoever says the next line waits its turn while
// the reader keeps taking: no longer than the stall once it takes nothing,
// nor past the end's cut. A reader that keeps reading loses nothing, and
// the memory stays bounded. Plain C++.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "widgets/consolerules.h"

namespace qm {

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
  // dropped (its reader has taken nothing for the stall, or the end's cut
  // has come) or its stream is gone.
  bool write(int fd, std::string_view text);
  // Waits until nothing waits for a reader (written, or dropped once it has
  // taken nothing for the stall), but no longer than `limit` nor past the
  // end's bound; what still waits then keeps waiting. True when all was
  // written and no drop is left untold.
  bool flush(std::chrono::milliseconds limit);
  // The end: begins its bound (beginEnd), then waits, every stream side by
  // side, while the readers keep taking what waits, and tells a drop still
  // owed: a reader that takes nothing costs it at most the stall. What
  // still waits a stall before the bound is dropped, and the last stall is
  // the drop note's. True when nothing waits any more and no drop is left
  // untold.
  bool end();
  // Begins the end's bound at `at`, unless it has begun: from then on every
  // wait of the console ends within it, a line's past the backlog too.
  // Async-signal-safe.
  void beginEnd(ConsoleTime at = ConsoleClock::now()) noexcept;
  // For a handler of a signal that ends the process: waits until no
  // stream's thread has anything left to write, but no longer than the
  // stall. Async-signal-safe.
  void letThreadsWrite() const noexcept;
  // Whether `a` and `b`, two of the constructor's, write to one object.
  bool oneObject(int a, int b) const;
  // Lines dropped so far.
  std::size_t dropped() const;

 private:
  struct Shared;
  struct Stream;
  bool settleAll(bool ending, ConsoleTime flushUntil);

  std::shared_ptr<Shared> shared_;
  std::vector<std::shared_ptr<Stream>> streams_;  // one per object written to
  std::vector<std::pair<int, Stream*>> byFd_;
};

}  // namespace qm
