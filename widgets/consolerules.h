#pragma once
// The console's rules for one stream (one object: a file, a pipe, a
// terminal, a socket; both standard streams where they are one), as plain
// logic: what waits for its reader, when it is written, dropped and told,
// when a caller waits its turn, and the end's bound. It has no thread, lock,
// clock or descriptor of its own: each call is given the time, and a sink
// that takes what its reader takes now, so every rule of console.h is tested
// with a clock a test moves. ConsoleWriter runs it over the real streams.
//
// Seen to take: the reader keeps reading while it is seen to take a whole
// line, or PIPE_BUF bytes, within each stall. A reader not seen to take for
// the stall loses what waits for it, and the lines said until it takes
// again; once it takes, the drop is told to it first, in lines.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include <sys/uio.h>

namespace qm {

using ConsoleClock = std::chrono::steady_clock;
using ConsoleTime = ConsoleClock::time_point;

struct ConsoleLimits {
  // How long a reader may be seen to take nothing before what waits for it
  // is dropped.
  std::chrono::milliseconds stall{250};
  // At most this many bytes wait for the reader of one stream; past it the
  // next line waits its turn (a line alone always fits).
  std::size_t backlog = std::size_t{1} << 20;
  // The end's bound in all, from when the end began to the exit.
  std::chrono::milliseconds end{10'000};
};

// What one try at sending took.
struct ConsoleSent {
  std::size_t bytes = 0;
  bool gone = false;  // its reader closed it, or it broke: nothing more goes
};

// Where the rules write: one try, which never waits on the reader, at
// `pieces` in order; it takes a prefix of them.
class ConsoleSink {
 public:
  virtual ConsoleSent send(const struct iovec* pieces, int count) = 0;

 protected:
  ~ConsoleSink() = default;
};

// When the console's end began; not yet by default.
struct ConsoleEnd {
  ConsoleTime from = ConsoleTime::max();
  bool begun() const { return from != ConsoleTime::max(); }
};

class ConsoleRules {
 public:
  // What a thread of the stream's own writes at most at once, cut at a line
  // feed where the text has one: a write that ends is the sign that its
  // reader took, so it ends several times as the reader takes a page.
  static constexpr std::size_t kThreadPiece = 1024;

  // `ownThread`: the stream is written only by a thread of its own, which
  // takes its pieces (nextPiece) and says what became of them (wrote); the
  // calls that send are then given no sink. Otherwise each call that may
  // send is given the stream's sink.
  ConsoleRules(ConsoleLimits limits, bool ownThread);

  // A line said: it takes a ticket, waits its turn while turn() says so,
  // is said, and leaves, so that lines past the backlog go in the order
  // they came.
  std::uint64_t arrive() { return tickets_++; }
  enum class Turn {
    Go,             // say it now (say() drops it if its reader is stalled)
    BehindAnother,  // a line that came earlier waits: until it has gone
    AwaitReader,    // past the backlog: until the reader takes, or `until`
  };
  struct Wait {
    Turn turn = Turn::Go;
    ConsoleTime until = ConsoleTime::max();
  };
  Wait turn(std::uint64_t ticket, std::size_t size, ConsoleTime now, ConsoleEnd end, ConsoleSink* sink);
  enum class Said { Written, Queued, Dropped, Gone };
  Said say(std::string_view text, ConsoleTime now, ConsoleEnd end, ConsoleSink* sink);
  void leave() { ++served_; }
  // The way of most lines, where idle() and a sink sends: `text` (not
  // empty) sent at once, what the reader does not take left waiting.
  Said sayAtOnce(std::string_view text, ConsoleTime now, ConsoleSink& sink) {
    const struct iovec v = {const_cast<char*>(text.data()), text.size()};
    const ConsoleSent sent = sink.send(&v, 1);
    if (sent.gone) return Said::Gone;
    taken_ += sent.bytes;
    if (sent.bytes == text.size()) {
      midLine_ = false;
      return text.back() == '\n' ? Said::Written : sayRest(text, sent.bytes, now);
    }
    return sayRest(text, sent.bytes, now);
  }

  // Writes what the reader takes now, and drops what waits once it has
  // taken nothing for the stall or the end's cut has come.
  void catchUp(ConsoleTime now, ConsoleEnd end, ConsoleSink* sink);
  // Until when a thread that waits for the reader waits before it looks
  // again by itself (the stall, the end's cut), or max: a drop waits to be
  // told for as long as the reader takes to take again.
  ConsoleTime lookAgain(ConsoleTime now, ConsoleEnd end) const;

  // A stream of its own thread: the next piece it writes, out of what waits
  // (a drop's note once nothing does), or empty; the piece is then in
  // flight until wrote() says what became of it. Its thread says what each
  // write took of it (took), and asks, while the rest waits, whether to go
  // on: not once its reader has taken nothing for the stall, nor past the
  // end's cut, when the rest goes as what waits goes, and the drop's note
  // comes next. A note is written whole.
  std::string_view nextPiece();
  void tookOfPiece(std::string_view bytes, ConsoleTime now);
  bool keepWriting(ConsoleTime now, ConsoleEnd end) const;
  void wrote(std::size_t bytes, bool gone);

  // Waits of flush and of the end, for this stream: done (and whether all
  // was written and told) or a wait until `until`, or until its reader
  // takes. `ending`: the end's wait, within its bound, which tells a drop
  // owed and costs at most the stall for a reader that takes nothing;
  // otherwise a flush's, until `flushUntil`.
  struct Settled {
    bool done = false;
    bool ok = false;
    ConsoleTime until = ConsoleTime::max();
  };
  Settled settle(ConsoleTime now, ConsoleEnd end, bool ending, ConsoleTime flushUntil, ConsoleSink* sink);

  // The end's bound, and its cut a stall before it: what still waits then
  // is dropped, and the last stall is the drop note's.
  ConsoleTime deadline(ConsoleEnd end) const;
  ConsoleTime cut(ConsoleEnd end) const;

  // Something waits for the reader (queued, or in a write of its thread),
  // or a drop waits to be told: its thread has work.
  bool pending() const { return busy() || owed_ > 0; }
  // Nothing waits and no line waits its turn: a line said now goes at
  // once, as turn() would say, without a turn.
  bool idle() const { return !pending() && tickets_ == served_; }
  // A line of `size` bytes would wait its turn: one came earlier and waits,
  // or it is past the backlog. Otherwise it is said at once, after a catchUp.
  bool waitsItsTurn(std::size_t size) const {
    return tickets_ != served_ || (!queue_.empty() && queued_ + size > limits_.backlog);
  }
  // A write of its thread has been held for the stall.
  bool stuck(ConsoleTime now) const { return inFlight_ && now - since_ >= limits_.stall; }
  // A piece of its own thread's is in a write.
  bool writing() const { return inFlight_; }
  std::size_t dropped() const { return dropped_; }
  // Bytes its reader has taken so far.
  std::uint64_t taken() const { return taken_; }

 private:
  bool busy() const { return !queue_.empty() || inFlight_; }
  void took(std::size_t bytes, char last, bool wholeLine, ConsoleTime now);
  void enqueue(std::string_view text, ConsoleTime now);
  void beginQueue(std::string text, std::size_t taken, ConsoleTime now);
  Said sayRest(std::string_view text, std::size_t taken, ConsoleTime now);
  void clearQueue();
  void owe(std::size_t lines);
  void dropWaiting(bool keepNote);
  std::string dropNote() const;
  void pump(ConsoleTime now, ConsoleSink& sink);

  const ConsoleLimits limits_;
  const bool ownThread_;
  std::deque<std::string> queue_;  // what waits for the reader, a text a piece
  std::size_t at_ = 0;             // how much of the first piece it took
  std::size_t queued_ = 0;         // bytes waiting
  ConsoleTime since_{};            // when the reader last took, or what waits began to wait
  std::size_t takenSince_ = 0;     // bytes taken since `since_`, short of a line or PIPE_BUF
  bool midLine_ = false;           // the reader got part of a line, not its end
  bool noteWaits_ = false;         // the first piece is the rest of a drop's note
  bool inFlight_ = false;          // a piece of its own thread's is in a write
  std::string flight_;             // that piece
  bool flightIsNote_ = false;      // it tells a drop
  bool gone_ = false;              // its own thread's stream is gone
  std::size_t owed_ = 0;           // lines dropped and not told yet
  std::size_t dropped_ = 0;
  std::uint64_t taken_ = 0;
  std::uint64_t tickets_ = 0, served_ = 0;
};

}  // namespace qm
