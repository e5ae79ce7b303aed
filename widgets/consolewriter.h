#pragma once
// Lines for a standard descriptor (the console), written by a thread of
// their own: whoever hands one over never waits for the reader. A terminal
// paused with Ctrl+S, a pipe whose reader has stopped reading (a stalled log
// collector) or a slow file holds that thread alone; what it has not taken
// waits, up to a bound, and what comes past the bound is dropped. Plain C++.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace qm {

class ConsoleWriter {
 public:
  // Writes to `fd`, which stays the caller's; at most `backlog` bytes wait.
  explicit ConsoleWriter(int fd, std::size_t backlog = 64 * 1024);
  // Lets the thread go: it ends once all is written, or with the process.
  ~ConsoleWriter();
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;

  // Hands `text` over and returns at once; false when it was dropped,
  // since the backlog is full.
  bool write(std::string text);
  // Waits until all that was handed over is written (or lost to a reader
  // that is gone), but no longer than `stall` once a write waits on a
  // reader that takes nothing (a full pipe), nor than `limit` in all. True
  // when nothing is left to write.
  bool flush(std::chrono::milliseconds stall, std::chrono::milliseconds limit);
  // What was dropped so far.
  std::size_t dropped() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace qm
