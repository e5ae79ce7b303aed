// The console's writer writes on the caller's thread and never waits for a
// reader: a reader that takes nothing (a full pipe) or is gone holds no
// caller; what waits for it comes out whole and in order once it reads
// again, across both streams where they are one pipe; a reader that keeps
// reading, however slowly, gets every line; one that takes nothing for the
// stall loses what waits, and is told so once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "shell/standardstreams.h"
#include "tests/ui/test_pipe.h"
#include "widgets/consoleroutes.h"
#include "widgets/consolewriter.h"

namespace {

using namespace std::chrono_literals;

// Whether `call` returns at all: a call held by the reader never does, and
// the test goes on without it.
bool returns(std::function<void()> call) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> returned = done->get_future();
  std::thread([call = std::move(call), done] {
    call();
    done->set_value();
  }).detach();
  return returned.wait_for(30s) == std::future_status::ready;
}

// All `fd` holds now, and what comes within `wait` after.
std::string drainFd(int fd, std::chrono::milliseconds wait) {
  std::string got;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + wait;
  char buf[65536];
  while (std::chrono::steady_clock::now() < end) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0)
      got.append(buf, static_cast<std::size_t>(n));
    else
      std::this_thread::sleep_for(5ms);
  }
  return got;
}
std::string drain(const qmtest::Pipe& out, std::chrono::milliseconds wait) { return drainFd(out.reader, wait); }

// What came after the bytes that filled the pipe.
std::string afterFill(std::string got) {
  got.erase(0, got.find_first_not_of('x'));
  return got;
}

// Waits for `fd` to have something to read; false when nothing came within
// a time no healthy run nears, so that a line that never comes fails the
// test instead of holding it.
bool readable(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 20000) == 1;
}

// A reader of its own thread: reads `fd` until `bytes` have come, at most
// `chunk` at a time with `pause` after each.
std::thread readInto(std::string& got, int fd, std::size_t bytes, std::size_t chunk, std::chrono::milliseconds pause) {
  return std::thread([&got, fd, bytes, chunk, pause] {
    std::vector<char> buf(chunk);
    for (ssize_t n; got.size() < bytes && readable(fd) && (n = read(fd, buf.data(), chunk)) > 0;) {
      got.append(buf.data(), static_cast<std::size_t>(n));
      std::this_thread::sleep_for(pause);
    }
  });
}
std::thread readInto(std::string& got, const qmtest::Pipe& out, std::size_t bytes, std::size_t chunk,
                     std::chrono::milliseconds pause) {
  return readInto(got, out.reader, bytes, chunk, pause);
}

std::string dropNote(int lines) {
  return "console: " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         " dropped; the reader did not keep up\n";
}

TEST(ConsoleWriter, AReaderThatTakesNothingHoldsNoCallerAndGetsWhatFitsOnceItReads) {
  qmtest::Pipe out;
  ASSERT_TRUE(out.fill());
  qm::ConsoleWriter console({out.writer}, {.stall = 30s});
  const std::string first = "first line\n", second = std::string(900, 'b') + "\n", third = std::string(200, 'c') + "\n";
  bool taken[3] = {};
  ASSERT_TRUE(returns([&] {
    taken[0] = console.write(out.writer, first);
    taken[1] = console.write(out.writer, second);
    taken[2] = console.write(out.writer, third);
  }));
  EXPECT_TRUE(taken[0] && taken[1] && taken[2]);
  EXPECT_EQ(console.dropped(), 0u);
  // The end's wait gives up on a reader that takes nothing.
  bool flushed = true;
  ASSERT_TRUE(returns([&] { flushed = console.flush(50ms); }));
  EXPECT_FALSE(flushed);

  // The reader reads again: the lines follow what filled it, in order.
  EXPECT_EQ(afterFill(drain(out, 500ms)), first + second + third);
  EXPECT_TRUE(console.flush(10s));
  EXPECT_TRUE(console.write(out.writer, "fourth\n"));
  EXPECT_TRUE(console.flush(10s));
  EXPECT_EQ(drain(out, 100ms), "fourth\n");
}

// A reader that takes nothing for the stall costs the lines that wait for
// it and those said until it reads again; neither the end's wait nor a line
// past the backlog waits longer than the stall; the drop is told once,
// before the next line.
TEST(ConsoleWriter, AReaderThatTakesNothingForTheStallLosesWhatWaitsAndIsToldOnce) {
  qmtest::Pipe out;
  qm::ConsoleWriter console({out.writer}, {.stall = 100ms, .backlog = 4});
  auto within5s = [](std::function<bool()> call) {
    const auto before = std::chrono::steady_clock::now();
    const bool result = call();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
    return result;
  };
  {
    SCOPED_TRACE("the end's wait");
    ASSERT_TRUE(out.fill());
    EXPECT_TRUE(console.write(out.writer, "a\n"));
    EXPECT_TRUE(console.write(out.writer, "b\n"));
    EXPECT_FALSE(within5s([&] { return console.flush(20s); }));
    EXPECT_EQ(console.dropped(), 2u);
    EXPECT_EQ(afterFill(drain(out, 300ms)), dropNote(2));
  }
  {
    SCOPED_TRACE("a line past the backlog");
    ASSERT_TRUE(out.fill());
    EXPECT_TRUE(console.write(out.writer, "a\n"));
    EXPECT_TRUE(console.write(out.writer, "b\n"));
    EXPECT_FALSE(within5s([&] { return console.write(out.writer, "past\n"); }));
    EXPECT_EQ(console.dropped(), 5u);
    EXPECT_FALSE(within5s([&] { return console.flush(20s); }));
    EXPECT_FALSE(console.write(out.writer, "c\n"));
    EXPECT_EQ(console.dropped(), 6u);
    EXPECT_EQ(afterFill(drain(out, 300ms)), dropNote(4));
  }
  EXPECT_TRUE(console.write(out.writer, "d\n"));
  EXPECT_TRUE(console.flush(1s));
  EXPECT_EQ(drain(out, 100ms), "d\n");
}

// SIGPIPE is at its default in this process: a write to a pipe without a
// reader that raised it here would end the test.
TEST(ConsoleWriter, AReaderThatIsGoneEndsNeitherTheWriterNorTheProcess) {
  for (bool goneBeforeTheFirstLine : {true, false}) {
    SCOPED_TRACE(goneBeforeTheFirstLine ? "gone before the first line" : "gone after the first line");
    qmtest::Pipe out;
    qm::ConsoleWriter console({out.writer});
    if (!goneBeforeTheFirstLine) {
      EXPECT_TRUE(console.write(out.writer, "read\n"));
      EXPECT_EQ(drain(out, 50ms), "read\n");
    }
    qmtest::Pipe::closeEnd(out.reader);
    ASSERT_TRUE(returns([&] {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(console.write(out.writer, "into nothing\n"));
        EXPECT_TRUE(console.flush(10s));
      }
    }));
    EXPECT_EQ(console.dropped(), 0u);
  }
}

// A socket (a journal's, as a service manager hands it over) is written
// without waiting: a reader that takes nothing holds no caller, and gets
// the lines whole and in order once it reads; one that is gone ends
// neither the writer nor the process.
TEST(ConsoleWriter, ASocketLikeAJournalsIsWrittenWithoutWaiting) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const int small = 4096;
  setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  qm::ConsoleWriter console({ends[0]}, {.stall = 30s});
  std::string all;
  ASSERT_TRUE(returns([&] {
    for (int i = 0; i < 2000; ++i) {
      const std::string line = "line " + std::to_string(i) + " " + std::string(100, 's') + "\n";
      EXPECT_TRUE(console.write(ends[0], line));
      all += line;
    }
  }));
  EXPECT_FALSE(console.flush(50ms)) << "the socket took it all at once";
  std::string got;
  std::thread reader = readInto(got, ends[1], all.size(), 4096, 0ms);
  EXPECT_TRUE(console.flush(30s));
  reader.join();
  EXPECT_EQ(got, all);

  close(ends[1]);
  ASSERT_TRUE(returns([&] {
    EXPECT_FALSE(console.write(ends[0], "into nothing\n"));
    EXPECT_TRUE(console.flush(10s));
  }));
  EXPECT_EQ(console.dropped(), 0u);
  close(ends[0]);
}

// A long text is written a piece at a time; a reader that reads it slowly
// gets it whole, and the end waits for it while it is taken.
TEST(ConsoleWriter, ASlowReaderGetsALongTextWhole) {
  qmtest::Pipe out;
  qm::ConsoleWriter console({out.writer});
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
  ASSERT_GT(text.size(), 65536u);  // more than the pipe holds
  ASSERT_TRUE(console.write(out.writer, text));
  std::string got;
  std::thread reader = readInto(got, out, text.size(), 512, 1ms);
  EXPECT_TRUE(console.flush(30s));
  reader.join();
  EXPECT_EQ(got, text);
}

// A burst far past what the pipe holds, to a reader that takes 4 KiB every
// 50 ms (a log collector that wakes now and then): every line arrives, in
// order, and the end waits while it takes them.
TEST(ConsoleWriter, AReaderThatReadsSlowlyGetsEveryLine) {
  qmtest::Pipe out;
  qm::ConsoleWriter console({out.writer});
  std::vector<std::string> lines;
  std::string all;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("line " + std::to_string(i) + " " +
                    std::string(static_cast<std::size_t>(40 + i % 80), 'a' + i % 26) + "\n");
    all += lines.back();
  }
  ASSERT_GT(all.size(), 2 * 65536u);
  std::string got;
  std::thread reader = readInto(got, out, all.size(), 4096, 50ms);
  bool taken = true;
  ASSERT_TRUE(returns([&] {
    for (const std::string& line : lines) taken = console.write(out.writer, line) && taken;
  }));
  EXPECT_TRUE(taken);
  EXPECT_TRUE(console.flush(60s));
  reader.join();
  EXPECT_EQ(console.dropped(), 0u);
  EXPECT_EQ(got, all);
}

// Standard output and error on one pipe (2>&1), said from two threads at
// once, each alternating between them, with lines longer than a pipe takes
// in one piece and a reader slow enough that lines wait, past the backlog
// too: each line arrives whole, and each thread's lines in the order it
// said them.
TEST(ConsoleWriter, BothStreamsOnOnePipeKeepTheirOrderAndEveryLineWhole) {
  qmtest::Pipe out;
  const int error = dup(out.writer);
  ASSERT_GE(error, 0);
  qm::ConsoleWriter console({out.writer, error}, {.stall = 30s, .backlog = 8192});
  constexpr int kLines = 1500;
  auto lineOf = [](int thread, int i) {
    return "t" + std::to_string(thread) + " " + std::to_string(i) + " " +
           std::string(static_cast<std::size_t>(i % 7 == 0 ? 6000 : 30 + i % 200), 'a' + (thread * 7 + i) % 26) + "\n";
  };
  std::size_t expected = 0;
  for (int t = 0; t < 2; ++t)
    for (int i = 0; i < kLines; ++i) expected += lineOf(t, i).size();
  std::string got;
  std::thread reader = readInto(got, out, expected, 8192, 1ms);
  std::vector<std::thread> sayers;
  for (int t = 0; t < 2; ++t)
    sayers.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) console.write(i % 2 ? error : out.writer, lineOf(t, i));
    });
  for (std::thread& s : sayers) s.join();
  EXPECT_TRUE(console.flush(60s));
  reader.join();
  close(error);

  int next[2] = {0, 0};
  std::size_t at = 0;
  while (at < got.size()) {
    const std::size_t end = got.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "a cut line at byte " << at;
    const std::string line = got.substr(at, end + 1 - at);
    at = end + 1;
    const int thread = line.size() > 1 && (line[1] == '0' || line[1] == '1') ? line[1] - '0' : -1;
    ASSERT_GE(thread, 0) << "not a line of either: " << line.substr(0, 80);
    ASSERT_LT(next[thread], kLines) << line.substr(0, 80);
    ASSERT_EQ(line, lineOf(thread, next[thread])) << "thread " << thread << ", line " << next[thread];
    ++next[thread];
  }
  EXPECT_EQ(next[0], kLines);
  EXPECT_EQ(next[1], kLines);
}

// A file at its size limit (a user's `ulimit -f`, a service's LimitFSIZE)
// takes no more: with SIGXFSZ taken as the app takes it, the line is
// dropped and the app goes on. Lines go again once the limit is lifted.
TEST(ConsoleWriter, AFileAtItsSizeLimitDropsTheLineAndEndsNothing) {
  struct sigaction xfsz = {};
  ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &xfsz), 0);
  qm::settleStandardStreams();
  QTemporaryDir dir;
  const std::string path = dir.filePath("log").toStdString();
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "before\n", 7), 7);
  struct rlimit before = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  qm::ConsoleWriter console({file});
  bool taken = true;
  {
    struct rlimit atSeven = before;
    atSeven.rlim_cur = 7;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &atSeven), 0);
    taken = console.write(file, "past the limit\n");
    setrlimit(RLIMIT_FSIZE, &before);
  }
  EXPECT_FALSE(taken);
  EXPECT_TRUE(console.write(file, "after\n"));
  close(file);
  sigaction(SIGXFSZ, &xfsz, nullptr);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "before\nafter\n");
}

// A pty's master side as the stream (a program that runs the app on a
// terminal of its making): its name opens a new pty that nobody reads, so
// the lines go where they went without the app, to the slave's reader.
// Every master is /dev/ptmx's inode, yet two masters are two terminals, and
// a master twice is one.
TEST(ConsoleWriter, APtysMasterSideIsWrittenToItsSlavesReader) {
  qmtest::Pty first, second;
  ASSERT_TRUE(first.ok() && second.ok());
  const int again = dup(first.master);
  ASSERT_GE(again, 0);
  qm::ConsoleWriter console({first.master, second.master, again});
  EXPECT_FALSE(console.oneObject(first.master, second.master));
  EXPECT_TRUE(console.oneObject(first.master, again));
  std::string toFirst, toSecond;
  for (int i = 0; i < 300; ++i) {
    const std::string line =
        "line " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 90), 'p') + "\n";
    const int fd = i % 3 == 0 ? second.master : i % 3 == 1 ? first.master : again;
    EXPECT_TRUE(console.write(fd, line));
    (fd == second.master ? toSecond : toFirst) += line;
  }
  std::string gotFirst, gotSecond;
  std::thread readFirst = readInto(gotFirst, first.slave, toFirst.size(), 4096, 0ms);
  std::thread readSecond = readInto(gotSecond, second.slave, toSecond.size(), 4096, 0ms);
  EXPECT_TRUE(console.flush(30s));
  readFirst.join();
  readSecond.join();
  close(again);
  EXPECT_TRUE(gotFirst == toFirst) << gotFirst.substr(0, 200);
  EXPECT_TRUE(gotSecond == toSecond) << gotSecond.substr(0, 200);
  // A terminal reopened is kept only where both say which they are and
  // say the same: a master whose device cannot be asked (an older kernel,
  // a sandbox) reopens as a new pty.
  EXPECT_TRUE(qm::sameTerminal(0x8801u, 0x8801u));
  EXPECT_FALSE(qm::sameTerminal(0x8801u, 0x8802u));
  EXPECT_FALSE(qm::sameTerminal(std::nullopt, 0x8801u));
  EXPECT_FALSE(qm::sameTerminal(std::nullopt, std::nullopt));
}

// A terminal only its own thread may write, read 4 KiB every 50 ms by a
// reader that never stops (an emulator busy with other work): every line
// of a flood far past what the terminal holds and the backlog comes, in
// order, and the callers past the backlog wait their turn on that thread.
TEST(ConsoleWriter, ATerminalOfItsOwnThreadGivesAReaderThatKeepsReadingEveryLine) {
  qmtest::Pty pty;
  ASSERT_TRUE(pty.ok());
  // A stall four times the app's: this reader's pace, not the machine's
  // load, is what is tested.
  qm::ConsoleWriter console({pty.master}, {.stall = 1s, .backlog = 32 * 1024});
  std::string all;
  std::vector<std::string> lines;
  for (int i = 0; i < 600; ++i) {
    // Every tenth as long as a line of Qt's with a long message pattern.
    const std::size_t size = i % 10 == 9 ? 5000 : static_cast<std::size_t>(40 + i % 120);
    lines.push_back("line " + std::to_string(i) + " " + std::string(size, static_cast<char>('a' + i % 26)) + "\n");
    all += lines.back();
  }
  std::string got;
  std::thread reader = readInto(got, pty.slave, all.size(), 4096, 50ms);
  bool taken = true;
  ASSERT_TRUE(returns([&] {
    for (const std::string& line : lines) taken = console.write(pty.master, line) && taken;
  }));
  EXPECT_TRUE(console.flush(60s));
  reader.join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(console.dropped(), 0u);
  EXPECT_TRUE(got == all) << got.size() << " bytes of " << all.size();
}

// The writer ended while its terminal's thread is held in a write (the
// terminal's reader stopped): it returns at once, and the thread is left
// to end on its own.
TEST(ConsoleWriter, AnEndedWriterLeavesBehindAThreadItsTerminalHolds) {
  qmtest::Pty pty;
  ASSERT_TRUE(pty.ok());
  auto console = std::make_unique<qm::ConsoleWriter>(std::vector<int>{pty.master},
                                                     qm::ConsoleLimits{.stall = 100ms, .backlog = 4096});
  const std::string line = std::string(1000, 'h') + "\n";
  ASSERT_TRUE(returns([&] {
    for (int i = 0; i < 1000 && console->dropped() == 0; ++i) console->write(pty.master, line);
  }));
  ASSERT_GT(console->dropped(), 0u) << "the terminal took it all";
  EXPECT_TRUE(returns([&] { console.reset(); }));
}

// A drop owed is told as soon as its reader takes again, with no other
// line said to carry it.
TEST(ConsoleWriter, ADropIsToldOnceItsReaderTakesAgain) {
  qmtest::Pipe out;
  ASSERT_TRUE(out.fill());
  qm::ConsoleWriter console({out.writer}, {.stall = 100ms});
  EXPECT_TRUE(console.write(out.writer, "a\n"));
  EXPECT_TRUE(console.write(out.writer, "b\n"));
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (console.dropped() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(console.dropped(), 2u);
  std::string got;
  while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until)
    got += afterFill(drain(out, 100ms));
  EXPECT_EQ(got, dropNote(2));
}

// A journal-like socket read a line every 10 ms (it says it has room only
// once a quarter of its buffer is left, which a reader this slow seldom
// reaches): it takes as it reads, and at the end it hears of its cut.
TEST(ConsoleWriter, ASocketReadALineAtATimeKeepsTakingAndHearsOfItsCut) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  std::atomic<bool> atOnce{false};
  std::string got;
  std::thread reader([&] {
    char buf[65536];
    for (ssize_t n; readable(ends[1]) && (n = read(ends[1], buf, atOnce ? sizeof buf : 128)) > 0;) {
      got.append(buf, static_cast<std::size_t>(n));
      if (!atOnce) std::this_thread::sleep_for(10ms);
    }
  });
  constexpr int kLines = 5000;
  std::string all;
  {
    qm::ConsoleWriter console({ends[0]}, {.stall = 1s, .end = 3s});
    for (int i = 0; i < kLines; ++i) {
      const std::string line = "line " + std::to_string(i) + " " + std::string(90, 'j') + "\n";
      EXPECT_TRUE(console.write(ends[0], line));
      all += line;
    }
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(console.end()) << "the cut was not told";
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_GT(console.dropped(), 0u);
  }
  atOnce = true;
  shutdown(ends[0], SHUT_WR);
  reader.join();
  close(ends[0]);
  close(ends[1]);
  const std::size_t noteAt = got.find("console: ");
  ASSERT_NE(noteAt, std::string::npos);
  const std::string lines = got.substr(0, noteAt);
  EXPECT_TRUE(lines == all.substr(0, lines.size()));
  const auto received = static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
  EXPECT_EQ(got.substr(noteAt), dropNote(kLines - received));
}

// A stream socket frees its room only as a whole send is read: each text
// goes in a send of its own, so that a reader that takes a line at a time
// makes room a line at a time.
TEST(ConsoleWriter, ASocketTakesATextASend) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const auto route = qm::ConsoleRoute::open(ends[0], qm::ConsoleObject::of(ends[0]));
  ASSERT_EQ(route->kind(), qm::ConsoleRoute::Kind::Socket);
  std::string first = "first\n", second = "second\n";
  const struct iovec texts[] = {{first.data(), first.size()}, {second.data(), second.size()}};
  const qm::ConsoleSent sent = route->send(texts, 2);
  EXPECT_FALSE(sent.gone);
  EXPECT_EQ(sent.bytes, first.size());
  EXPECT_EQ(drainFd(ends[1], 100ms), first);
  close(ends[0]);
  close(ends[1]);
}

// Two streams whose readers are too slow for what waits for them, at the
// end: each is settled on its own, side by side, within the one bound, and
// each hears of its own cut.
TEST(ConsoleWriter, TheEndSettlesEveryStreamSideBySide) {
  qmtest::Pipe out, err;
  std::string gotOut, gotErr;
  std::thread readOut, readErr;
  {
    qm::ConsoleWriter console({out.writer, err.writer}, {.stall = 1s, .end = 4s});
    for (int i = 0; i < 3000; ++i) {
      const std::string line = "line " + std::to_string(i) + " " + std::string(100, 's') + "\n";
      EXPECT_TRUE(console.write(out.writer, line));
      EXPECT_TRUE(console.write(err.writer, line));
    }
    readOut = readInto(gotOut, out, std::string::npos, 4096, 100ms);
    readErr = readInto(gotErr, err, std::string::npos, 4096, 100ms);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(console.end()) << "a cut was not told";
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  }
  qmtest::Pipe::closeEnd(out.writer);
  qmtest::Pipe::closeEnd(err.writer);
  readOut.join();
  readErr.join();
  EXPECT_NE(gotOut.find("console: "), std::string::npos);
  EXPECT_NE(gotErr.find("console: "), std::string::npos);
}

// A terminal the app cannot open a description of its own for (a pty's
// master side; another user's terminal) may hold any write to it: its own
// thread writes it. When its reader stops, a line said returns within the
// stall, past the backlog too, and the end within the stall; once the
// reader reads again, what was written comes in order, then the drop, in
// lines.
TEST(ConsoleWriter, ATerminalItCannotReopenHoldsNoCallerWhenItsReaderStops) {
  qmtest::Pty pty;
  ASSERT_TRUE(pty.ok());
  constexpr auto kStall = 250ms;
  qm::ConsoleWriter console({pty.master}, {.stall = kStall, .backlog = 16 * 1024});
  // Far more than a pty holds (some 12 KB) and the backlog; two lines a text.
  constexpr int kTexts = 3000;
  std::vector<std::string> lines;
  std::chrono::steady_clock::duration longest{};
  for (int i = 0; i < kTexts; ++i) {
    const std::string text = "text " + std::to_string(i) + " first\ntext " + std::to_string(i) + " second\n";
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(returns([&] { console.write(pty.master, text); }));
    longest = std::max(longest, std::chrono::steady_clock::now() - before);
    lines.push_back("text " + std::to_string(i) + " first");
    lines.push_back("text " + std::to_string(i) + " second");
  }
  // A held write would hold it for good: the stall and a loaded
  // machine's delay are all it may take.
  EXPECT_LT(longest, kStall + 3s);
  EXPECT_GT(console.dropped(), 0u);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(console.end());
  EXPECT_LT(std::chrono::steady_clock::now() - before, kStall + 3s);

  // What it took, in order; a line its thread stopped writing at the stall
  // ends where it was cut; then the drops, counting that line too: one told
  // as soon as the thread stopped, and those said while it waited to be.
  const std::string got = drainFd(pty.slave, 1s);
  std::size_t at = 0, next = 0;
  for (std::size_t end; (end = got.find('\n', at)) != std::string::npos && next < lines.size(); at = end + 1) {
    const std::string line = got.substr(at, end - at);
    if (line.starts_with("console: ")) break;
    if (line != lines[next]) {
      ASSERT_TRUE(lines[next].starts_with(line)) << "line " << next << ": " << line;
      at = end + 1;
      break;
    }
    ++next;
  }
  ASSERT_GT(next, 0u);
  ASSERT_LT(next, lines.size());
  std::size_t told = 0;
  std::string notes = got.substr(at);
  for (std::size_t end; (end = notes.find('\n')) != std::string::npos; notes.erase(0, end + 1)) {
    const std::string note = notes.substr(0, end + 1);
    const std::size_t count = std::strtoul(note.c_str() + std::strlen("console: "), nullptr, 10);
    ASSERT_EQ(note, dropNote(static_cast<int>(count)));
    told += count;
  }
  EXPECT_EQ(notes, "");
  EXPECT_EQ(told, lines.size() - next);
}

// The end waits within one bound in all, from its first wait: a reader too
// slow to take what waits within it gets what it took in order, then what
// was cut, told in lines, in the bound's last stall; a drop owed from before
// the end is told, once its reader takes again within the stall; a reader
// that takes nothing costs the end the stall.
TEST(ConsoleWriter, TheEndWaitsWithinOneBoundAndTellsWhatItDrops) {
  using Clock = std::chrono::steady_clock;
  auto texts = [](int n, std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      std::string text;
      for (int k = 0; k < 3; ++k) {
        lines.push_back("text " + std::to_string(i) + " line " + std::to_string(k) + " " +
                        std::string(static_cast<std::size_t>(40 + i % 50), 'e'));
        text += lines.back() + "\n";
      }
      out.push_back(text);
    }
    return out;
  };
  // What came: the lines said, in order, then a note of the rest.
  auto check = [](const std::string& got, const std::vector<std::string>& lines) {
    std::size_t at = 0, next = 0;
    for (std::size_t end; next < lines.size() && (end = got.find('\n', at)) != std::string::npos; at = end + 1) {
      if (got.compare(at, end - at, lines[next]) != 0) break;
      ++next;
    }
    std::string rest = got.substr(at);
    if (!rest.empty() && !rest.starts_with("console: ")) {
      // The line the reader got the first part of ends where it was cut.
      const std::size_t feed = rest.find('\n');
      ASSERT_NE(feed, std::string::npos) << rest;
      ASSERT_LT(next, lines.size()) << rest;
      ASSERT_TRUE(lines[next].starts_with(rest.substr(0, feed))) << rest.substr(0, 200);
      rest.erase(0, feed + 1);
    }
    EXPECT_EQ(rest, next == lines.size() ? "" : dropNote(static_cast<int>(lines.size() - next)));
  };
  {
    SCOPED_TRACE("a reader too slow for what waits");
    qmtest::Pipe out;
    std::vector<std::string> lines;
    std::string got;
    std::thread reader;
    {
      qm::ConsoleWriter console({out.writer}, {.stall = 1s, .end = 3s});
      std::size_t bytes = 0;
      for (const std::string& text : texts(3000, lines)) {
        EXPECT_TRUE(console.write(out.writer, text));
        bytes += text.size();
      }
      reader = readInto(got, out, bytes + 100, 4096, 100ms);
      const auto before = Clock::now();
      EXPECT_TRUE(console.end()) << "the note was not told";
      // Its cut comes at 2 s.
      EXPECT_GE(Clock::now() - before, 1900ms);
      EXPECT_LT(Clock::now() - before, 6s);
      EXPECT_GT(console.dropped(), 0u);
      // Its bound is spent: a later end, an exit handler's, waits no more.
      const auto later = Clock::now();
      console.end();
      EXPECT_LT(Clock::now() - later, 1s);
    }
    qmtest::Pipe::closeEnd(out.writer);
    reader.join();
    check(got, lines);
  }
  {
    SCOPED_TRACE("a drop owed from before");
    qmtest::Pipe out;
    ASSERT_TRUE(out.fill());
    qm::ConsoleWriter console({out.writer}, {.stall = 2s});
    std::vector<std::string> lines;
    for (const std::string& text : texts(2, lines)) EXPECT_TRUE(console.write(out.writer, text));
    EXPECT_FALSE(console.flush(5s));
    EXPECT_EQ(console.dropped(), 6u);
    std::string got;
    std::thread reader([&] {
      std::this_thread::sleep_for(300ms);
      got = drainFd(out.reader, 500ms);
    });
    const auto before = Clock::now();
    EXPECT_TRUE(console.end());
    EXPECT_LT(Clock::now() - before, 2s);
    reader.join();
    EXPECT_EQ(afterFill(got), dropNote(6));
  }
  {
    SCOPED_TRACE("a reader that takes nothing");
    qmtest::Pipe out;
    ASSERT_TRUE(out.fill());
    qm::ConsoleWriter console({out.writer}, {.stall = 2s});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(console.write(out.writer, "waits\n"));
    const auto before = Clock::now();
    EXPECT_FALSE(console.end());
    EXPECT_GE(Clock::now() - before, 1900ms);
    EXPECT_LT(Clock::now() - before, 5s);
    EXPECT_EQ(console.dropped(), 3u);
    // The stall was the end's, from its start: an exit handler's end after
    // it waits no more for the same reader.
    const auto later = Clock::now();
    EXPECT_FALSE(console.end());
    EXPECT_LT(Clock::now() - later, 1s);
  }
  {
    SCOPED_TRACE("lines past the backlog said as the app tears down");
    qmtest::Pipe out;
    std::string got;
    std::thread reader;
    {
      qm::ConsoleWriter console({out.writer}, {.stall = 500ms, .backlog = 8192, .end = 3s});
      reader = readInto(got, out, std::string::npos, 4096, 100ms);
      const auto from = Clock::now();
      std::thread ending([&] { console.end(); });
      // Each line waits its turn while the reader keeps taking, but none
      // past the end's cut, a stall before its bound.
      const Clock::duration cut = 2500ms;
      Clock::duration worst{};
      for (int said = 0; Clock::now() - from < 4s; ++said) {
        const Clock::duration start = Clock::now() - from;
        console.write(out.writer, "torn down " + std::to_string(said) + " " + std::string(200, 't') + "\n");
        const Clock::duration end = Clock::now() - from;
        worst = std::max(worst, end - std::max(start, cut));
        std::this_thread::sleep_for(1ms);
      }
      EXPECT_LT(worst, 1s) << "a line past the cut";
      ending.join();
      EXPECT_LT(Clock::now() - from, 5s);
      EXPECT_GT(console.dropped(), 0u);
    }
    qmtest::Pipe::closeEnd(out.writer);
    reader.join();
    EXPECT_NE(got.find("console: "), std::string::npos);
  }
}

}  // namespace
