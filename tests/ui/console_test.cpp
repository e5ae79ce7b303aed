// The console as a user reads it, from a process of its own: the app's
// lines and Qt's messages reach a file, a pipe or one pipe for both streams
// whole, in the order they were said, and before the call that said them
// returns, so that the lines said just before an abort, an uncaught
// exception, a fatal Qt message or an _exit are there; a reader that reads
// slowly gets every line; Qt's messages look as Qt's own handler prints
// them. The console set up as the app sets it up is the probe's
// (tests/consoleprobe.cpp); the real app shows it with Qt's own messages.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/ui/real_app.h"
#include "tests/ui/test_pipe.h"

namespace {

using namespace std::chrono_literals;
using qmtest::kHungMs;
using qmtest::Pipe;
using qmtest::RealApp;

// How a run of the probe ended: its wait status.
struct Ended {
  int status = -1;
  bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
  bool killedBy(int sig) const { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }
};

std::string describe(const Ended& e) {
  if (WIFEXITED(e.status)) return "exited with " + std::to_string(WEXITSTATUS(e.status));
  if (WIFSIGNALED(e.status)) return std::string("killed by SIG") + sigabbrev_np(WTERMSIG(e.status));
  return "?";
}

// Runs the probe with both standard streams on `fd` (2>&1), as a shell
// starts it, and waits for its end.
Ended runProbe(const std::vector<std::string>& args, int fd) {
  std::vector<std::string> words = {QM_CONSOLE_PROBE_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Ended e;
  if (child > 0) waitpid(child, &e.status, 0);
  return e;
}

// What the probe writes for `n` lines said alternately with Qt's warnings.
std::string saidBoth(int n) {
  std::string all;
  for (int i = 0; i < n; ++i)
    all += "line " + std::to_string(i) + " of " + std::to_string(n) + "\nwarning " + std::to_string(i) + " of " +
           std::to_string(n) + "\n";
  return all;
}

// A pipe's reader on a thread of its own: `chunk` at a time, with `pause`
// after each, until the last writer has gone.
class Reader {
 public:
  Reader(const Pipe& pipe, std::size_t chunk, std::chrono::milliseconds pause)
      : thread_([this, fd = pipe.reader, chunk, pause] {
          std::vector<char> buf(chunk);
          for (ssize_t n; (n = read(fd, buf.data(), chunk)) > 0;) {
            got_.append(buf.data(), static_cast<std::size_t>(n));
            std::this_thread::sleep_for(pause);
          }
        }) {}
  // All it read, once this test's end of the pipe is closed too.
  std::string all(Pipe& pipe) {
    Pipe::closeEnd(pipe.writer);
    thread_.join();
    return got_;
  }

 private:
  std::string got_;
  std::thread thread_;
};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

enum class Into { File, Pipe };

// Runs the probe with both streams into one file, or into one pipe read as
// it comes; what reached them.
std::string runProbeInto(Into into, const std::vector<std::string>& args, Ended& ended) {
  if (into == Into::File) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("log").toStdString();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "(no file)";
    ended = runProbe(args, fd);
    close(fd);
    return fileText(path);
  }
  Pipe out;
  Reader reader(out, 65536, 0ms);
  ended = runProbe(args, out.writer);
  return reader.all(out);
}

// Standard output and error on one pipe or one file (2>&1, as a journal or
// a log collector takes them): the app's lines and Qt's warnings, said
// alternately, come in the order they were said, each whole.
TEST(Console, BothStreamsOnOneObjectKeepTheOrderTheyWereSaidIn) {
  constexpr int kEach = 600;
  for (Into into : {Into::Pipe, Into::File}) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(std::string(into == Into::File ? "one file" : "one pipe") + ", run " + std::to_string(run));
      Ended e;
      const std::string got = runProbeInto(into, {"both", std::to_string(kEach), "return"}, e);
      ASSERT_TRUE(e.exitedWith(0)) << describe(e);
      EXPECT_EQ(got, saidBoth(kEach));
    }
  }
}

// Qt's messages longer than a pipe takes at once, said on one thread while
// another says console lines, into one pipe: no line lands inside another.
TEST(Console, LongMessagesFromOtherThreadsStayWhole) {
  constexpr int kEach = 200;
  Ended e;
  const std::string got = runProbeInto(Into::Pipe, {"threads", std::to_string(kEach), "return"}, e);
  EXPECT_TRUE(e.exitedWith(0)) << describe(e);
  int lines = 0, warnings = 0;
  for (std::size_t at = 0, end; at < got.size(); at = end + 1) {
    end = got.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the last line is cut";
    const std::string line = got.substr(at, end - at);
    if (line == "line " + std::to_string(lines) + " of " + std::to_string(50 * kEach)) {
      ++lines;
    } else {
      ASSERT_EQ(line, "warning " + std::to_string(warnings) + " " + std::string(20000, 'w'))
          << "at byte " << at << ": " << line.substr(0, 60) << "...";
      ++warnings;
    }
  }
  EXPECT_EQ(lines, 50 * kEach);
  EXPECT_EQ(warnings, kEach);
}

// A reader that takes 4 KiB every 50 ms (a log collector that wakes now and
// then) gets every line of a burst far past what its pipe holds, in order:
// as many as a file gets.
TEST(Console, AReaderThatReadsSlowlyGetsEveryLine) {
  constexpr int kEach = 8000;
  Pipe out;
  Reader reader(out, 4096, 50ms);
  const Ended e = runProbe({"both", std::to_string(kEach), "return"}, out.writer);
  EXPECT_TRUE(e.exitedWith(0)) << describe(e);
  const std::string got = reader.all(out);
  ASSERT_GT(got.size(), 3 * 65536u);
  EXPECT_EQ(got, saidBoth(kEach));
}

// The lines said just before the process ends, however it ends, are on
// the stream: a file, or a pipe whose reader reads.
TEST(Console, LinesSaidJustBeforeTheEndAreThere) {
  struct Case {
    const char* end;
    int signal;  // 0: exits with status 0
    std::string last;
  };
  const Case cases[] = {
      {"return", 0, ""},
      {"exit", 0, ""},
      {"abort", SIGABRT, ""},
      {"terminate", SIGABRT, ""},
      {"fatal", SIGABRT, "fatal after 101\n"},
  };
  for (const Case& c : cases) {
    for (Into into : {Into::File, Into::Pipe}) {
      SCOPED_TRACE(std::string(c.end) + (into == Into::File ? ", into a file" : ", into a pipe"));
      Ended e;
      const std::string got = runProbeInto(into, {"both", "101", c.end}, e);
      EXPECT_TRUE(c.signal ? e.killedBy(c.signal) : e.exitedWith(0)) << describe(e);
      const std::string said = saidBoth(101) + c.last;
      // An uncaught exception is told after the lines, by the C++ runtime.
      EXPECT_EQ(got.substr(0, said.size()), said);
      if (std::string(c.end) != "terminate") {
        EXPECT_EQ(got.size(), said.size()) << got.substr(std::min(got.size(), said.size()));
      }
    }
  }
}

// A warning made fatal (as developers and CI run Qt programs) is printed
// before Qt aborts: one at every start without a runtime folder, and a
// platform's that cannot reach its display.
TEST(Console, AFatalQtWarningIsPrintedBeforeTheAbort) {
  struct Case {
    const char* name;
    QString platform;
    const char* said;
  };
  const Case cases[] = {
      {"QT_FATAL_WARNINGS, no runtime folder", "offscreen", "QStandardPaths: XDG_RUNTIME_DIR not set"},
      {"QT_FATAL_WARNINGS, no display", "xcb", "could not connect to display"},
  };
  for (const Case& c : cases) {
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(run));
      RealApp app;
      app.env.insert("QT_FATAL_WARNINGS", "1");
      app.env.insert("DISPLAY", ":987654");
      ASSERT_TRUE(app.start(c.platform));
      ASSERT_TRUE(app.process.waitForFinished(kHungMs));
      const std::string output = app.output();
      EXPECT_EQ(app.process.exitStatus(), QProcess::CrashExit) << output;
      EXPECT_EQ(app.process.exitCode(), SIGABRT) << output;
      EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
  }
}

// QT_MESSAGE_PATTERN applies as Qt's own handler applies it: the backtrace
// of a message starts at the code that said it. (A sanitizer's runtime
// catches the call that takes the backtrace: its frame comes first there,
// and Qt then leaves its own logging frames in, as it does for any
// program in such a build.)
TEST(Console, QtMessagesLookAsQtPrintsThem) {
  RealApp app;
  app.env.insert("QT_MESSAGE_PATTERN", R"(%{type}: %{message} <%{backtrace depth=12 separator=";"}>)");
  ASSERT_TRUE(app.startUntouched());
  ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
  ASSERT_TRUE(app.process.waitForFinished(kHungMs));
  const QString output = QString::fromStdString(app.output());
  const QRegularExpression said(
      R"(^warning: QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^']*' <([^>]*)>$)",
      QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = said.match(output);
  ASSERT_TRUE(m.hasMatch()) << output.toStdString();
  QStringList frames = m.captured(1).split(';');
  const QRegularExpression notTheCaller(R"(^\?lib[a-z]*san\.so|^\?libQt|[Mm]essage|QDebug)");
  while (!frames.isEmpty() && notTheCaller.match(frames.front()).hasMatch()) frames.removeFirst();
  ASSERT_FALSE(frames.isEmpty()) << m.captured(0).toStdString();
  EXPECT_TRUE(frames.front().startsWith("QStandardPaths::")) << m.captured(0).toStdString();
}

// The real app with Qt's debug categories on, both streams into one pipe
// whose reader takes 4 KiB every 50 ms, ended by one signal: the reader
// gets as many lines as a file gets, none of them dropped, and the end's
// line whole, followed by what Qt says as it tears down.
TEST(Console, TheAppsWholeLogReachesASlowReader) {
  auto run = [](bool slowPipe, std::string& log) -> testing::AssertionResult {
    RealApp app;
    app.env.insert("QT_LOGGING_RULES", "*.debug=true");
    Pipe out;
    QTemporaryDir dir;
    const std::string path = dir.filePath("log").toStdString();
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (file < 0) return testing::AssertionFailure() << "no log file";
    const int to = slowPipe ? out.writer : file;
    app.inChild = [to] {
      dup2(to, STDOUT_FILENO);
      dup2(to, STDERR_FILENO);
    };
    std::unique_ptr<Reader> reader;
    if (slowPipe) reader = std::make_unique<Reader>(out, 4096, 50ms);
    if (!app.startUntouched()) return testing::AssertionFailure() << "not started";
    QTest::qWait(1500);
    kill(static_cast<pid_t>(app.process.processId()), SIGTERM);
    if (!app.process.waitForFinished(kHungMs)) return testing::AssertionFailure() << "still running";
    close(file);
    log = slowPipe ? reader->all(out) : fileText(path);
    if (app.process.exitStatus() != QProcess::NormalExit || app.process.exitCode() != 0)
      return testing::AssertionFailure() << "ended by " << app.process.exitCode();
    return testing::AssertionSuccess();
  };
  std::string toFile, toPipe;
  ASSERT_TRUE(run(false, toFile));
  ASSERT_TRUE(run(true, toPipe));
  auto lines = [](const std::string& log) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < log.size(); at = end + 1) {
      end = log.find('\n', at);
      if (end == std::string::npos) end = log.size();
      out.push_back(log.substr(at, end - at));
    }
    return out;
  };
  const std::vector<std::string> file = lines(toFile), pipe = lines(toPipe);
  ASSERT_GT(file.size(), 500u);
  EXPECT_EQ(toPipe.find("console: "), std::string::npos) << "a drop was told";
  // The same start says about as much each time; what is dropped is not
  // a line or two.
  EXPECT_GE(pipe.size() * 100, file.size() * 98) << pipe.size() << " lines against " << file.size();
  for (const auto* log : {&file, &pipe}) {
    const auto end = std::find(log->begin(), log->end(), "ending on SIGTERM");
    const std::string& text = log == &pipe ? toPipe : toFile;
    ASSERT_NE(end, log->end()) << "not a line of its own; the log ends:\n" << text.substr(text.size() - 2000);
    // The plugins Qt unloads as the process exits.
    EXPECT_GT(
        std::count_if(end, log->end(), [](const std::string& l) { return l.find("unloaded") != std::string::npos; }),
        0);
  }
}

}  // namespace
