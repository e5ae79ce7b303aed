// The console's rules with a clock the test moves and a reader that takes
// what the test lets it: when a line goes, waits, waits its turn, is
// dropped and told, and what the end's bound allows, to the millisecond.
#include <sys/uio.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "widgets/consolerules.h"

namespace {

using namespace std::chrono_literals;
using qm::ConsoleEnd;
using qm::ConsoleRules;
using qm::ConsoleTime;
using Said = ConsoleRules::Said;
using Turn = ConsoleRules::Turn;

const ConsoleTime t0 = ConsoleTime{} + 1h;
ConsoleTime at(std::chrono::milliseconds ms) { return t0 + ms; }

// A reader that takes `room` bytes more, then nothing, or is gone.
struct Reader final : qm::ConsoleSink {
  qm::ConsoleSent send(const struct iovec* v, int n) override {
    if (gone) return {0, true};
    std::size_t took = 0;
    for (int i = 0; i < n && room; ++i) {
      const std::size_t k = std::min(v[i].iov_len, room);
      got.append(static_cast<const char*>(v[i].iov_base), k);
      room -= k;
      took += k;
      if (k < v[i].iov_len) break;
    }
    return {took, false};
  }
  std::size_t room = SIZE_MAX;
  bool gone = false;
  std::string got;
};

std::string note(std::size_t lines) {
  return "console: " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         " dropped; the reader did not keep up\n";
}

// Says `text` at `now` as the front does, where no line waits its turn.
Said sayNow(ConsoleRules& rules, std::string_view text, ConsoleTime now, Reader* reader, ConsoleEnd end = {}) {
  const std::uint64_t ticket = rules.arrive();
  EXPECT_EQ(rules.turn(ticket, text.size(), now, end, reader).turn, Turn::Go);
  const Said said = rules.say(text, now, end, reader);
  rules.leave();
  return said;
}

TEST(ConsoleRules, ALineGoesOutAtOnceAndWhatTheReaderCannotTakeFollowsInOrder) {
  ConsoleRules rules({}, false);
  Reader reader;
  EXPECT_EQ(sayNow(rules, "one\n", t0, &reader), Said::Written);
  reader.room = 3;
  EXPECT_EQ(sayNow(rules, "two\n", at(1ms), &reader), Said::Queued);
  EXPECT_EQ(sayNow(rules, "three\n", at(2ms), &reader), Said::Queued);
  EXPECT_EQ(reader.got, "one\ntwo");
  EXPECT_TRUE(rules.pending());
  reader.room = SIZE_MAX;
  rules.catchUp(at(100ms), {}, &reader);
  EXPECT_EQ(reader.got, "one\ntwo\nthree\n");
  EXPECT_FALSE(rules.pending());
  EXPECT_EQ(rules.dropped(), 0u);
}

// A reader is seen to keep reading while it takes a whole line, or PIPE_BUF
// bytes, within each stall. One that does not loses what waits, and the
// lines said until it takes again; once it does, it hears of the drop
// first, in lines (a line it got part of counted, and ended where it was
// cut), and lines go again.
TEST(ConsoleRules, AReaderNotSeenToTakeForTheStallLosesWhatWaitsAndHearsOfItFirst) {
  struct Case {
    const char* what;
    std::vector<std::string> said;   // at t0, to a reader that takes nothing
    std::size_t takes;               // what it takes at 200 ms
    std::chrono::milliseconds kept;  // when what still waits is dropped
    std::size_t dropped;
    bool cut;  // it got part of a line
  };
  const Case cases[] = {
      {"takes nothing", {"a\n", "b\n", "c\n"}, 0, 250ms, 3, false},
      {"a text of several lines", {"x\ny\nz\n"}, 0, 250ms, 3, false},
      {"a trickle, short of a line", {std::string(100, 't') + "\n", "b\n"}, 10, 250ms, 2, true},
      {"a whole line", {"first line\n", "b\n", "c\n"}, 11, 450ms, 2, false},
      {"PIPE_BUF of a long line", {std::string(10000, 'p') + "\n"}, PIPE_BUF, 450ms, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleRules rules({.stall = 250ms}, false);
    Reader reader;
    reader.room = 0;
    for (const std::string& text : c.said) EXPECT_EQ(sayNow(rules, text, t0, &reader), Said::Queued);
    reader.room = c.takes;
    rules.catchUp(at(200ms), {}, &reader);
    const std::string before = reader.got;
    rules.catchUp(c.kept - 1ms + t0, {}, &reader);
    EXPECT_EQ(rules.dropped(), 0u);
    rules.catchUp(c.kept + t0, {}, &reader);
    EXPECT_EQ(rules.dropped(), c.dropped);

    EXPECT_EQ(sayNow(rules, "said while it was owed\n", c.kept + t0 + 10ms, &reader), Said::Dropped);
    EXPECT_EQ(rules.dropped(), c.dropped + 1);
    reader.room = SIZE_MAX;
    rules.catchUp(c.kept + t0 + 20ms, {}, &reader);
    EXPECT_EQ(reader.got.substr(before.size()), (c.cut ? "\n" : "") + note(c.dropped + 1));
    EXPECT_EQ(sayNow(rules, "after\n", c.kept + t0 + 30ms, &reader), Said::Written);
    EXPECT_TRUE(reader.got.ends_with(note(c.dropped + 1) + "after\n"));
  }
}

// Past the backlog a line waits its turn, in the order lines came, while
// the reader keeps taking; no longer than the stall once it takes nothing,
// nor past the end's cut.
TEST(ConsoleRules, PastTheBacklogALineWaitsItsTurnWhileTheReaderTakes) {
  ConsoleRules rules({.stall = 250ms, .backlog = 100, .end = 1s}, false);
  Reader reader;
  reader.room = 0;
  const std::string sixty = std::string(59, 'a') + "\n";
  EXPECT_EQ(sayNow(rules, sixty, t0, &reader), Said::Queued);
  EXPECT_EQ(sayNow(rules, std::string(29, 'b') + "\n", at(1ms), &reader), Said::Queued);

  const std::uint64_t first = rules.arrive(), second = rules.arrive();
  ConsoleRules::Wait wait = rules.turn(first, 20, at(10ms), {}, &reader);
  EXPECT_EQ(wait.turn, Turn::AwaitReader);
  EXPECT_EQ(wait.until, at(250ms));
  // It would fit, but a line that came earlier waits.
  EXPECT_EQ(rules.turn(second, 5, at(11ms), {}, &reader).turn, Turn::BehindAnother);
  reader.room = 60;
  EXPECT_EQ(rules.turn(first, 20, at(100ms), {}, &reader).turn, Turn::Go);
  EXPECT_EQ(reader.got, sixty);
  EXPECT_EQ(rules.turn(second, 5, at(100ms), {}, &reader).turn, Turn::BehindAnother);
  EXPECT_EQ(rules.say(std::string(19, 'c') + "\n", at(100ms), {}, &reader), Said::Queued);
  rules.leave();
  EXPECT_EQ(rules.turn(second, 5, at(101ms), {}, &reader).turn, Turn::Go);
  EXPECT_EQ(rules.say("ddd\n", at(101ms), {}, &reader), Said::Queued);
  rules.leave();

  // A reader that takes nothing more: the stall, from its last take.
  const std::uint64_t third = rules.arrive();
  wait = rules.turn(third, 100, at(120ms), {}, &reader);
  EXPECT_EQ(wait.turn, Turn::AwaitReader);
  EXPECT_EQ(wait.until, at(350ms));
  EXPECT_EQ(rules.turn(third, 100, at(350ms), {}, &reader).turn, Turn::Go);
  EXPECT_EQ(rules.say(std::string(99, 'e') + "\n", at(350ms), {}, &reader), Said::Dropped);
  rules.leave();
  EXPECT_EQ(rules.dropped(), 4u);

  // The end began at 0.5 s: its cut, at 1.25 s, ends the wait before the
  // stall would (1.35 s).
  reader.room = SIZE_MAX;
  rules.catchUp(at(400ms), {}, &reader);
  reader.room = 0;
  const ConsoleEnd end{at(500ms)};
  EXPECT_EQ(sayNow(rules, sixty, at(1100ms), &reader, end), Said::Queued);
  EXPECT_EQ(sayNow(rules, std::string(29, 'f') + "\n", at(1100ms), &reader, end), Said::Queued);
  const std::uint64_t late = rules.arrive();
  wait = rules.turn(late, 60, at(1200ms), end, &reader);
  EXPECT_EQ(wait.turn, Turn::AwaitReader);
  EXPECT_EQ(wait.until, at(1250ms));
  EXPECT_EQ(rules.turn(late, 60, at(1250ms), end, &reader).turn, Turn::Go);
  EXPECT_EQ(rules.say(sixty, at(1250ms), end, &reader), Said::Dropped);
}

// The front's wait at the end, as it runs it: settle, then wait until the
// time it names or the reader's next take, whichever comes first.
struct EndRun {
  ConsoleTime ended{};
  bool ok = false;
};
EndRun runEnd(ConsoleRules& rules, Reader& reader, ConsoleEnd end, ConsoleTime now,
              const std::vector<std::pair<ConsoleTime, std::size_t>>& takes) {
  auto next = takes.begin();
  for (int steps = 0; steps < 100000; ++steps) {
    const ConsoleRules::Settled settled = rules.settle(now, end, true, ConsoleTime::max(), &reader);
    if (settled.done) return {now, settled.ok};
    EXPECT_GT(settled.until, now);
    now = settled.until;
    if (next != takes.end() && next->first <= now) {
      now = next->first;
      reader.room += next->second;
      ++next;
    }
  }
  ADD_FAILURE() << "the end never ended";
  return {};
}

// The end keeps one bound, from when it began: a reader too slow for what
// waits gets what it took in order, then, in the bound's last stall, the
// cut told in lines; one that takes nothing costs the end the stall; a drop
// owed from before is told once the reader takes again.
TEST(ConsoleRules, TheEndKeepsOneBoundAndGivesTheCutsNoteTheLastStall) {
  const qm::ConsoleLimits limits{.stall = 250ms, .end = 10s};
  const ConsoleEnd end{t0};
  auto line = [](int i) { return "line " + std::to_string(1000 + i) + "\n"; };  // 10 bytes
  // The note is 57 bytes here: one take of the first reader, two of the
  // second's, the second of them past the cut.
  for (const std::size_t each : {60, 30}) {
    SCOPED_TRACE("a reader too slow for what waits: " + std::to_string(each) + " bytes every 100 ms");
    ConsoleRules rules(limits, false);
    Reader reader;
    reader.room = 0;
    std::string all;
    for (int i = 0; i < 2000; ++i) {
      const std::string text = "line " + std::to_string(10000 + i) + "\n";  // 11 bytes
      EXPECT_EQ(sayNow(rules, text, t0, &reader), Said::Queued);
      all += text;
    }
    EXPECT_EQ(rules.deadline(end), at(10s));
    EXPECT_EQ(rules.cut(end), at(9750ms));
    std::vector<std::pair<ConsoleTime, std::size_t>> takes;
    for (int k = 1; k <= 150; ++k) takes.emplace_back(at(k * 100ms), each);
    const EndRun run = runEnd(rules, reader, end, t0, takes);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.ended, at(each == 60 ? 9800ms : 9900ms));
    // 97 takes before the cut, the last of them ending inside a line; then
    // its note, which counts that line.
    const std::size_t took = 97 * each;
    EXPECT_EQ(reader.got.substr(0, took), all.substr(0, took));
    EXPECT_EQ(reader.got.substr(took), "\n" + note(2000 - took / 11));
  }
  {
    SCOPED_TRACE("a reader that takes nothing");
    ConsoleRules rules(limits, false);
    Reader reader;
    reader.room = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sayNow(rules, line(i), t0 - 100ms, &reader), Said::Queued);
    const EndRun run = runEnd(rules, reader, end, t0, {});
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.ended, at(250ms));
    EXPECT_EQ(rules.dropped(), 3u);
  }
  {
    SCOPED_TRACE("a drop owed from before");
    ConsoleRules rules(limits, false);
    Reader reader;
    reader.room = 0;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(sayNow(rules, line(i), t0 - 2s, &reader), Said::Queued);
    rules.catchUp(t0 - 1s, {}, &reader);
    ASSERT_EQ(rules.dropped(), 2u);
    const EndRun run = runEnd(rules, reader, end, t0, {{at(100ms), SIZE_MAX}});
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.ended, at(100ms));
    EXPECT_EQ(reader.got, note(2));
  }
  {
    SCOPED_TRACE("a note begun before the cut");
    ConsoleRules rules(limits, false);
    Reader reader;
    reader.room = 0;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(sayNow(rules, line(i), t0 - 2s, &reader), Said::Queued);
    rules.catchUp(t0 - 1s, end, &reader);
    reader.room = 20;
    rules.catchUp(at(9600ms), end, &reader);
    EXPECT_EQ(reader.got, note(2).substr(0, 20));
    EXPECT_EQ(sayNow(rules, line(2), at(9650ms), &reader, end), Said::Queued);
    // The cut takes the line behind it, not the rest of what the reader
    // began to read.
    rules.catchUp(at(9750ms), end, &reader);
    EXPECT_EQ(rules.dropped(), 3u);
    reader.room = SIZE_MAX;
    rules.catchUp(at(9800ms), end, &reader);
    EXPECT_EQ(reader.got, note(2) + note(1));
  }
  {
    SCOPED_TRACE("a flush: until its time, and nothing dropped");
    ConsoleRules rules(limits, false);
    Reader reader;
    reader.room = 0;
    EXPECT_EQ(sayNow(rules, line(0), t0, &reader), Said::Queued);
    ConsoleRules::Settled settled = rules.settle(t0, {}, false, at(50ms), &reader);
    EXPECT_FALSE(settled.done);
    EXPECT_EQ(settled.until, at(50ms));
    settled = rules.settle(at(50ms), {}, false, at(50ms), &reader);
    EXPECT_TRUE(settled.done);
    EXPECT_FALSE(settled.ok);
    EXPECT_EQ(rules.dropped(), 0u);
  }
}

// A stream of its own thread (a terminal only a thread may write): the
// thread takes pieces of at most kThreadPiece, cut at line feeds where a
// text has them; a write held for the stall holds no caller (a line then is
// dropped) and no flush, and the drop is the next piece once it ends; a
// stream gone takes nothing more.
TEST(ConsoleRules, AStreamOfItsOwnThreadGoesInPiecesAndNoWriteHoldsACaller) {
  const qm::ConsoleLimits limits{.stall = 250ms};
  // A write that ends is the one sign its reader took: a reader that takes
  // a page (4 KiB) at a time ends several.
  EXPECT_LE(ConsoleRules::kThreadPiece, std::size_t{PIPE_BUF} / 4);
  {
    SCOPED_TRACE("pieces");
    ConsoleRules rules(limits, true);
    EXPECT_EQ(sayNow(rules, "one\n", t0, nullptr), Said::Queued);
    EXPECT_EQ(sayNow(rules, "two\n", t0, nullptr), Said::Queued);
    EXPECT_EQ(rules.nextPiece(), "one\ntwo\n");
    EXPECT_TRUE(rules.writing());
    EXPECT_EQ(rules.nextPiece(), "");
    rules.tookOfPiece("one\ntwo\n", at(1ms));
    rules.wrote(8, false);
    EXPECT_FALSE(rules.pending());
    for (const std::string& text : {[] {
                                      std::string lines;
                                      for (int i = 0; i < 30; ++i) lines += std::string(99, 'l') + "\n";
                                      return lines;
                                    }(),
                                    std::string(2500, 'n') + "\n"}) {
      EXPECT_EQ(sayNow(rules, text, at(2ms), nullptr), Said::Queued);
      std::string written;
      for (std::string piece; !(piece = std::string(rules.nextPiece())).empty();) {
        EXPECT_LE(piece.size(), ConsoleRules::kThreadPiece);
        if (text.find('\n') < text.size() - 1) {
          EXPECT_EQ(piece.back(), '\n');
        }
        written += piece;
        rules.tookOfPiece(piece, at(3ms));
        rules.wrote(piece.size(), false);
      }
      EXPECT_EQ(written, text);
    }
  }
  {
    SCOPED_TRACE("a write held for the stall");
    ConsoleRules rules(limits, true);
    EXPECT_EQ(sayNow(rules, "a\n", at(1s), nullptr), Said::Queued);
    EXPECT_EQ(rules.nextPiece(), "a\n");
    EXPECT_FALSE(rules.stuck(at(1249ms)));
    EXPECT_TRUE(rules.stuck(at(1250ms)));
    // Nothing waits behind it, nor is a drop owed: the held write alone
    // drops the line, and no caller waits on it.
    EXPECT_EQ(sayNow(rules, "b\n", at(1250ms), nullptr), Said::Dropped);
    const ConsoleRules::Settled settled = rules.settle(at(1260ms), {}, false, at(5s), nullptr);
    EXPECT_TRUE(settled.done);
    EXPECT_FALSE(settled.ok);
    rules.tookOfPiece("a\n", at(1500ms));
    rules.wrote(2, false);
    EXPECT_EQ(rules.nextPiece(), note(1));
    rules.tookOfPiece(note(1), at(1501ms));
    rules.wrote(note(1).size(), false);
    EXPECT_EQ(sayNow(rules, "d\n", at(1502ms), nullptr), Said::Queued);
    EXPECT_EQ(rules.nextPiece(), "d\n");
    rules.wrote(0, true);
    EXPECT_EQ(sayNow(rules, "e\n", at(1504ms), nullptr), Said::Gone);
    EXPECT_FALSE(rules.pending());
  }
  {
    SCOPED_TRACE("a piece its reader stops taking, and the end's cut");
    ConsoleRules rules(limits, true);
    const std::string text = std::string(99, 'p') + "\n" + std::string(99, 'q') + "\n";
    EXPECT_EQ(sayNow(rules, text, at(1s), nullptr), Said::Queued);
    EXPECT_EQ(sayNow(rules, "behind\n", at(1s), nullptr), Said::Queued);
    EXPECT_EQ(rules.nextPiece(), text + "behind\n");
    // What each write takes counts, a whole line or not.
    rules.tookOfPiece(std::string_view(text).substr(0, 150), at(1100ms));
    EXPECT_TRUE(rules.keepWriting(at(1349ms), {}));
    EXPECT_FALSE(rules.keepWriting(at(1350ms), {}));
    rules.wrote(150, false);
    EXPECT_EQ(rules.dropped(), 2u);
    EXPECT_EQ(rules.nextPiece(), "\n" + note(2));
    // A note goes whole, however long its reader takes.
    EXPECT_TRUE(rules.keepWriting(at(9s), {}));
    rules.tookOfPiece("\n" + note(2), at(9s));
    rules.wrote(note(2).size() + 1, false);
    EXPECT_EQ(sayNow(rules, text, at(9s), nullptr), Said::Queued);
    EXPECT_EQ(rules.nextPiece(), text);
    const ConsoleEnd end{at(9s) - 10s + 500ms};  // its cut at 9.25 s
    EXPECT_TRUE(rules.keepWriting(at(9249ms), end));
    EXPECT_FALSE(rules.keepWriting(at(9250ms), end));
  }
}

}  // namespace
