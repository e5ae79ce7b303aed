// The console's writer hands every line to a thread of its own: a reader
// that takes nothing (a full pipe) or is gone holds no caller, what fits in
// the backlog comes out whole and in order once the reader reads again, and
// what does not fit is dropped.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/ui/test_pipe.h"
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

// All `out` holds now, and what comes within `wait` after.
std::string drain(const qmtest::Pipe& out, std::chrono::milliseconds wait) {
  std::string got;
  fcntl(out.reader, F_SETFL, fcntl(out.reader, F_GETFL) | O_NONBLOCK);
  const auto end = std::chrono::steady_clock::now() + wait;
  char buf[65536];
  while (std::chrono::steady_clock::now() < end) {
    const ssize_t n = read(out.reader, buf, sizeof buf);
    if (n > 0)
      got.append(buf, static_cast<std::size_t>(n));
    else
      std::this_thread::sleep_for(5ms);
  }
  return got;
}

TEST(ConsoleWriter, AReaderThatTakesNothingHoldsNoCallerAndGetsWhatFitsOnceItReads) {
  qmtest::Pipe out;
  ASSERT_TRUE(out.fill());
  qm::ConsoleWriter console(out.writer, 1024);
  const std::string first = "first line\n", second = std::string(900, 'b') + "\n", third = std::string(200, 'c') + "\n";
  bool taken[3] = {};
  ASSERT_TRUE(returns([&] {
    taken[0] = console.write(first);
    taken[1] = console.write(second);
    // Past the backlog: dropped, not waited for.
    taken[2] = console.write(third);
  }));
  EXPECT_TRUE(taken[0]);
  EXPECT_TRUE(taken[1]);
  EXPECT_FALSE(taken[2]);
  EXPECT_EQ(console.dropped(), 1u);
  // The end's wait gives up on a reader that takes nothing.
  bool flushed = true;
  ASSERT_TRUE(returns([&] { flushed = console.flush(50ms, 10s); }));
  EXPECT_FALSE(flushed);

  // The reader reads again: the lines that fitted follow what filled it.
  std::string got = drain(out, 500ms);
  got.erase(0, got.find_first_not_of('x'));
  EXPECT_EQ(got, first + second);
  EXPECT_TRUE(console.flush(50ms, 10s));
  EXPECT_TRUE(console.write(third));
  EXPECT_TRUE(console.flush(50ms, 10s));
  EXPECT_EQ(drain(out, 100ms), third);
}

// SIGPIPE is at its default in this process: a write to a pipe without a
// reader that raised it here would end the test.
TEST(ConsoleWriter, AReaderThatIsGoneEndsNeitherTheWriterNorTheProcess) {
  qmtest::Pipe out;
  qmtest::Pipe::closeEnd(out.reader);
  qm::ConsoleWriter console(out.writer);
  ASSERT_TRUE(returns([&] {
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(console.write("into nothing\n"));
      EXPECT_TRUE(console.flush(50ms, 10s));
    }
  }));
  EXPECT_EQ(console.dropped(), 0u);
}

// A long text is written a piece at a time; a reader that reads it slowly
// gets it whole, and the end waits for it while it is taken.
TEST(ConsoleWriter, ASlowReaderGetsALongTextWhole) {
  qmtest::Pipe out;
  qm::ConsoleWriter console(out.writer, 1 << 20);
  std::string text;
  for (int i = 0; i < 20000; ++i) text += std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
  ASSERT_GT(text.size(), 65536u);  // more than the pipe holds
  ASSERT_TRUE(console.write(text));
  std::string got;
  std::thread reader([&] {
    char buf[512];
    for (ssize_t n; got.size() < text.size() && (n = read(out.reader, buf, sizeof buf)) > 0;) {
      got.append(buf, static_cast<std::size_t>(n));
      std::this_thread::sleep_for(1ms);
    }
  });
  EXPECT_TRUE(console.flush(1s, 30s));
  reader.join();
  EXPECT_EQ(got, text);
}

}  // namespace
