#include "widgets/consolerules.h"

#include <algorithm>
#include <climits>

#include <sys/uio.h>

namespace qm {

namespace {

// What a pipe takes in one piece: a write of at most this much is neither
// cut nor mixed with another writer's.
constexpr std::size_t kWhole = PIPE_BUF;
constexpr int kMostPieces = 64;

// Lines in a text, a cut one too.
std::size_t linesIn(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + (text.back() != '\n' ? 1 : 0);
}

}  // namespace

ConsoleRules::ConsoleRules(ConsoleLimits limits, bool ownThread) : limits_(limits), ownThread_(ownThread) {}

ConsoleTime ConsoleRules::deadline(ConsoleEnd end) const {
  return end.begun() ? end.from + limits_.end : ConsoleTime::max();
}

ConsoleTime ConsoleRules::cut(ConsoleEnd end) const {
  return end.begun() ? end.from + limits_.end - limits_.stall : ConsoleTime::max();
}

// The reader took `bytes`, the last of them `last`. It is seen to keep
// reading while it takes a whole line, or a pipe's piece, within each
// stall: one that trickles a byte at a time (a reader all but stopped)
// holds neither the lines behind it nor the end.
void ConsoleRules::took(std::size_t bytes, char last, bool wholeLine, ConsoleTime now) {
  if (!bytes) return;
  taken_ += bytes;
  midLine_ = last != '\n';
  takenSince_ += bytes;
  if (wholeLine || takenSince_ >= kWhole) {
    since_ = now;
    takenSince_ = 0;
  }
}

void ConsoleRules::enqueue(std::string_view text, ConsoleTime now) {
  if (!busy()) {
    since_ = now;
    takenSince_ = 0;
  }
  queue_.emplace_back(text);
  queued_ += text.size();
}

// The rest of `text`, past what the reader took of it, waits for the
// reader, and later lines behind it; the stall counts from now.
void ConsoleRules::beginQueue(std::string text, std::size_t taken, ConsoleTime now) {
  queued_ = text.size() - taken;
  at_ = taken;
  queue_.push_back(std::move(text));
  since_ = now;
  takenSince_ = 0;
}

void ConsoleRules::clearQueue() {
  queue_.clear();
  at_ = 0;
  queued_ = 0;
  noteWaits_ = false;
}

void ConsoleRules::owe(std::size_t lines) {
  owed_ += lines;
  dropped_ += lines;
}

void ConsoleRules::dropWaiting(bool keepNote) {
  const std::size_t kept = keepNote && noteWaits_ ? 1 : 0;
  std::size_t lines = 0;
  for (std::size_t i = kept; i < queue_.size(); ++i) {
    lines += linesIn(std::string_view(queue_[i]).substr(i == 0 ? at_ : 0));
    queued_ -= queue_[i].size() - (i == 0 ? at_ : 0);
  }
  owe(lines);
  queue_.resize(kept);
  if (!kept) clearQueue();
}

std::string ConsoleRules::dropNote() const {
  // A line the reader got part of ends where it was cut.
  return std::string(midLine_ ? "\n" : "") + "console: " + std::to_string(owed_) + (owed_ == 1 ? " line" : " lines") +
         " dropped; the reader did not keep up\n";
}

// Writes what waits, then tells a drop, as far as the reader takes them now.
void ConsoleRules::pump(ConsoleTime now, ConsoleSink& sink) {
  for (;;) {
    if (queue_.empty()) {
      if (!owed_) return;
      std::string note = dropNote();
      const struct iovec v = {note.data(), note.size()};
      const ConsoleSent sent = sink.send(&v, 1);
      if (sent.gone) owed_ = 0;  // there is no one to tell
      if (sent.gone || !sent.bytes) return;
      owed_ = 0;
      took(sent.bytes, note[sent.bytes - 1], sent.bytes == note.size(), now);
      if (sent.bytes < note.size()) {
        beginQueue(std::move(note), sent.bytes, now);
        noteWaits_ = true;
      }
      continue;
    }
    struct iovec v[kMostPieces];
    int n = 0;
    std::size_t total = 0;
    for (auto it = queue_.begin(); it != queue_.end() && n < kMostPieces; ++it) {
      const std::size_t from = n == 0 ? at_ : 0;
      const std::size_t size = it->size() - from;
      if (n > 0 && total + size > kWhole) break;
      v[n++] = {it->data() + from, size};
      total += size;
    }
    const ConsoleSent sent = sink.send(v, n);
    if (sent.gone) {
      // Lost, as a line written straight to it would be.
      clearQueue();
      return;
    }
    if (!sent.bytes) return;
    std::size_t left = sent.bytes;
    char last = '\n';
    bool wholeLine = false;
    while (left) {
      const std::size_t rest = queue_.front().size() - at_;
      const std::size_t here = std::min(rest, left);
      last = queue_.front()[at_ + here - 1];
      at_ += here;
      left -= here;
      queued_ -= here;
      if (at_ == queue_.front().size()) {
        queue_.pop_front();
        at_ = 0;
        wholeLine = true;
        noteWaits_ = false;
      }
    }
    took(sent.bytes, last, wholeLine, now);
  }
}

void ConsoleRules::catchUp(ConsoleTime now, ConsoleEnd end, ConsoleSink* sink) {
  if (!ownThread_ && sink && pending()) pump(now, *sink);
  const bool stalled = !queue_.empty() && now - since_ >= limits_.stall;
  // At the end's cut, what waits goes but the rest of the note of a drop:
  // the last stall is the note's.
  const bool cutNow = now >= cut(end) && queue_.size() > (noteWaits_ ? 1u : 0u);
  if (stalled || cutNow) {
    dropWaiting(!stalled);
    // At the cut the reader may still take: it hears of it at once.
    if (!ownThread_ && sink) pump(now, *sink);
  }
}

ConsoleTime ConsoleRules::lookAgain(ConsoleTime now, ConsoleEnd end) const {
  if (queue_.empty()) return ConsoleTime::max();
  const ConsoleTime stalled = since_ + limits_.stall;
  return now < cut(end) ? std::min(stalled, cut(end)) : stalled;
}

ConsoleRules::Wait ConsoleRules::turn(std::uint64_t ticket, std::size_t size, ConsoleTime now, ConsoleEnd end,
                                      ConsoleSink* sink) {
  catchUp(now, end, sink);
  if (served_ != ticket) return {Turn::BehindAnother};
  if (owed_ || gone_ || stuck(now) || now >= cut(end) || queue_.empty() || queued_ + size <= limits_.backlog)
    return {Turn::Go};
  // Past the backlog: while the reader keeps taking, however slowly; no
  // longer once it takes nothing, nor past the end's cut.
  return {Turn::AwaitReader, std::min(since_ + limits_.stall, cut(end))};
}

ConsoleRules::Said ConsoleRules::say(std::string_view text, ConsoleTime now, ConsoleEnd end, ConsoleSink* sink) {
  if (!ownThread_ && queue_.empty() && !owed_ && sink && !text.empty()) return sayAtOnce(text, now, *sink);
  if (gone_) return Said::Gone;
  if (owed_ || stuck(now) || (busy() && now >= cut(end))) {
    // Its reader has not taken the drop's note yet, or has taken nothing
    // for the stall, or the end's cut has come with its reader behind:
    // this goes too.
    owe(linesIn(text));
    return Said::Dropped;
  }
  if (text.empty()) return Said::Written;
  enqueue(text, now);
  return Said::Queued;
}

ConsoleRules::Said ConsoleRules::sayRest(std::string_view text, std::size_t taken, ConsoleTime now) {
  if (taken) midLine_ = text[taken - 1] != '\n';
  if (taken == text.size()) return Said::Written;
  beginQueue(std::string(text), taken, now);
  return Said::Queued;
}

std::string_view ConsoleRules::nextPiece() {
  if (inFlight_ || gone_) return {};
  flight_.clear();
  flightIsNote_ = queue_.empty();
  if (flightIsNote_) {
    if (!owed_) return {};
    flight_ = dropNote();
    owed_ = 0;
  } else {
    // Whole texts while they fit; a longer one in pieces that end at its
    // line feeds where it has them.
    while (!queue_.empty()) {
      const std::string& front = queue_.front();
      std::size_t n = front.size() - at_;
      if (!flight_.empty() && flight_.size() + n > kThreadPiece) break;
      if (n > kThreadPiece) {
        n = kThreadPiece;
        const std::size_t feed = front.rfind('\n', at_ + n - 1);
        if (feed != std::string::npos && feed >= at_) n = feed + 1 - at_;
      }
      flight_.append(front, at_, n);
      at_ += n;
      queued_ -= n;
      if (at_ < front.size()) break;
      queue_.pop_front();
      at_ = 0;
    }
  }
  inFlight_ = true;
  return flight_;
}

void ConsoleRules::tookOfPiece(std::string_view bytes, ConsoleTime now) {
  if (bytes.empty()) return;
  took(bytes.size(), bytes.back(), bytes.find('\n') != std::string_view::npos, now);
}

bool ConsoleRules::keepWriting(ConsoleTime now, ConsoleEnd end) const {
  return flightIsNote_ || (now - since_ < limits_.stall && now < cut(end));
}

void ConsoleRules::wrote(std::size_t bytes, bool gone) {
  inFlight_ = false;
  if (gone) {
    // A terminal hung up: lost, as a line written to it would be.
    gone_ = true;
    clearQueue();
    owed_ = 0;
    return;
  }
  // What it did not write goes as what waits goes: its lines are told.
  if (bytes < flight_.size()) owe(linesIn(std::string_view(flight_).substr(bytes)));
}

ConsoleRules::Settled ConsoleRules::settle(ConsoleTime now, ConsoleEnd end, bool ending, ConsoleTime flushUntil,
                                           ConsoleSink* sink) {
  catchUp(now, end, sink);
  if (!busy() && (!ending || !owed_)) return {true, owed_ == 0};
  // A write its reader holds: nothing to drop, and a flush's wait is over.
  if (!ending && queue_.empty() && stuck(now)) return {true, false};
  ConsoleTime until = std::min(ending ? ConsoleTime::max() : flushUntil, deadline(end));
  // A reader that takes nothing costs the end at most the stall.
  if (ending) until = std::min(until, std::max(since_, end.from) + limits_.stall);
  if (now >= until) return {true, false};
  if (busy() && since_ + limits_.stall > now) until = std::min(until, since_ + limits_.stall);
  if (!queue_.empty() && now < cut(end)) until = std::min(until, cut(end));
  return {false, false, until};
}

}  // namespace qm
