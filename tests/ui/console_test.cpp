// The console as a user reads it, from a process of its own: the app's
// lines and Qt's messages reach a file, a pipe or one pipe for both streams
// whole, in the order they were said, and before the call that said them
// returns, so that the lines said just before an abort, an uncaught
// exception, a fatal Qt message or an _exit are there; a reader that reads
// slowly gets every line; Qt's messages look as Qt's own handler prints
// them. The console set up as the app sets it up is the probe's
// (tests/consoleprobe.cpp); the real app shows it with Qt's own messages.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "tests/ui/real_app.h"
#include "tests/ui/shell_loopback.h"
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
          // Until the writers have gone, or nothing came for longer than a
          // healthy run is ever quiet: a test fails rather than hangs.
          struct pollfd p = {fd, POLLIN, 0};
          for (ssize_t n; poll(&p, 1, 30000) == 1 && (n = read(fd, buf.data(), chunk)) > 0;) {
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

// The real app with Qt's debug categories on (and `pattern`, where one is
// given), both streams into a file, or into one pipe whose reader takes
// 4 KiB every `pause`, ended by one SIGTERM 1.5 s after it has taken the
// end signals: what reached the file or the reader, and how long the end
// took.
struct Logged {
  std::string log;
  std::chrono::steady_clock::duration end{};
};
testing::AssertionResult runLogged(bool slowPipe, std::chrono::milliseconds pause, const QString& pattern,
                                   Logged& out) {
  RealApp app;
  app.env.insert("QT_LOGGING_RULES", "*.debug=true");
  if (!pattern.isEmpty()) app.env.insert("QT_MESSAGE_PATTERN", pattern);
  Pipe pipe;
  QTemporaryDir dir;
  const std::string path = dir.filePath("log").toStdString();
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return testing::AssertionFailure() << "no log file";
  const int to = slowPipe ? pipe.writer : file;
  app.inChild = [to] {
    dup2(to, STDOUT_FILENO);
    dup2(to, STDERR_FILENO);
  };
  std::unique_ptr<Reader> reader;
  if (slowPipe) reader = std::make_unique<Reader>(pipe, 4096, pause);
  if (!app.startUntouched()) return testing::AssertionFailure() << "not started";
  QTest::qWait(1500);
  const auto term = std::chrono::steady_clock::now();
  kill(static_cast<pid_t>(app.process.processId()), SIGTERM);
  if (!app.process.waitForFinished(kHungMs)) return testing::AssertionFailure() << "still running";
  out.end = std::chrono::steady_clock::now() - term;
  close(file);
  out.log = slowPipe ? reader->all(pipe) : fileText(path);
  if (app.process.exitStatus() != QProcess::NormalExit || app.process.exitCode() != 0)
    return testing::AssertionFailure() << "ended by " << app.process.exitCode();
  return testing::AssertionSuccess();
}

// The real app with Qt's debug categories on, both streams into one pipe
// whose reader takes 4 KiB every 50 ms, ended by one signal: the reader
// gets as many lines as a file gets, none of them dropped, and the end's
// line whole, followed by what Qt says as it tears down.
TEST(Console, TheAppsWholeLogReachesASlowReader) {
  Logged fileRun, pipeRun;
  ASSERT_TRUE(runLogged(false, 50ms, {}, fileRun));
  ASSERT_TRUE(runLogged(true, 50ms, {}, pipeRun));
  const std::string &toFile = fileRun.log, &toPipe = pipeRun.log;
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

// Each line of a text, without its line feed; blank ones left out.
std::vector<std::string> nonBlankLines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
  }
  return out;
}

// A message of several lines (Qt's, and GLib's), said on one thread while
// another says console lines into the same pipe, comes in one piece: no
// line lands between its lines.
TEST(Console, AMessageOfSeveralLinesStaysWholeBesideAnotherThreadsLines) {
  constexpr int kWarnings = 4000;
  Ended e;
  const std::string got = runProbeInto(Into::Pipe, {"pairs", std::to_string(kWarnings), "return"}, e);
  EXPECT_TRUE(e.exitedWith(0)) << describe(e);
  const std::vector<std::string> lines = nonBlankLines(got);
  int warnings = 0, split = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("warning ")) continue;
    ASSERT_EQ(lines[i], "warning " + std::to_string(warnings)) << "line " << i;
    ++warnings;
    if (i + 1 == lines.size() || lines[i + 1] != "and its second line") ++split;
  }
  EXPECT_EQ(warnings, kWarnings);
  EXPECT_EQ(split, 0) << "of " << warnings << " warnings";
}

// GLib's log (GTK's and GDK's through Qt's theme, GLib's and GIO's own)
// prints on standard error as GLib prints it, in order with the console's
// lines; made fatal (G_DEBUG=fatal-warnings, as developers run GTK
// programs), the warning is printed before GLib's trap ends the process.
TEST(Console, GlibsMessagesReachStandardError) {
  auto warning = [](const char* which, int i, int n) {
    return QRegularExpression(
        QStringLiteral(R"(^\(\S+:\d+\): Probe-WARNING \*\*: [0-9:.]+: %1 warning %2 of %3$)").arg(which).arg(i).arg(n));
  };
  for (Into into : {Into::Pipe, Into::File}) {
    SCOPED_TRACE(into == Into::File ? "into a file" : "into a pipe");
    constexpr int kEach = 20;
    Ended e;
    const std::vector<std::string> lines =
        nonBlankLines(runProbeInto(into, {"glib", std::to_string(kEach), "return"}, e));
    EXPECT_TRUE(e.exitedWith(0)) << describe(e);
    ASSERT_EQ(lines.size(), 3u * kEach);
    for (int i = 0; i < kEach; ++i) {
      EXPECT_EQ(lines[3 * i], "line " + std::to_string(i) + " of " + std::to_string(kEach));
      EXPECT_TRUE(warning("old", i, kEach).match(QString::fromStdString(lines[3 * i + 1])).hasMatch())
          << lines[3 * i + 1];
      EXPECT_TRUE(warning("structured", i, kEach).match(QString::fromStdString(lines[3 * i + 2])).hasMatch())
          << lines[3 * i + 2];
    }
  }
  {
    SCOPED_TRACE("G_DEBUG=fatal-warnings");
    qputenv("G_DEBUG", "fatal-warnings");
    Ended e;
    const std::string got = runProbeInto(Into::Pipe, {"glib", "3", "return"}, e);
    qunsetenv("G_DEBUG");
    EXPECT_TRUE(e.killedBy(SIGTRAP)) << describe(e);
    const std::vector<std::string> lines = nonBlankLines(got);
    ASSERT_EQ(lines.size(), 2u) << got;
    EXPECT_EQ(lines[0], "line 0 of 3");
    EXPECT_TRUE(warning("old", 0, 3).match(QString::fromStdString(lines[1])).hasMatch()) << lines[1];
  }
}

// The log the app appends to has reached the file-size limit it runs under
// (a shell's `ulimit -f`, a service's LimitFSIZE): its console lines (a
// failed version check, Qt's debug categories) are dropped, and the app
// goes on, answers, and ends with the change stored.
TEST(Console, ALogAtItsFileSizeLimitEndsNothing) {
  qmtest::LoopbackServer server;  // answers the version check with a 404
  QTemporaryDir dir;
  const std::string path = dir.filePath("log").toStdString();
  // Sparse: the limit is far above what the app's own files need.
  constexpr off_t kLimit = off_t{64} << 20;
  const int log = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  ASSERT_GE(log, 0);
  ASSERT_EQ(ftruncate(log, kLimit), 0);
  RealApp app;
  app.env.insert("QM_CONTENT_SERVER", QString::fromStdString(server.base()));
  app.env.insert("QT_LOGGING_RULES", "*.debug=true");
  app.inChild = [log] {
    const struct rlimit limit = {static_cast<rlim_t>(kLimit), static_cast<rlim_t>(kLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
  };
  ASSERT_TRUE(app.startAndChange());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/api/version") > 0; }, kHungMs));
  QTest::qWait(500);
  ASSERT_TRUE(app.answers());
  ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
  ASSERT_TRUE(app.process.waitForFinished(kHungMs));
  close(log);
  EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode();
  EXPECT_EQ(app.process.exitCode(), 0);
  EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kLimit));
}

// Another user's terminal (as under su, runuser or setpriv: the app may not
// open a description of its own for it): owned by root, 0620. Its reader is
// this test, which reads it when it likes; one that stopped reading before
// the app started (a frozen emulator, a dropped ssh link) takes what fits,
// then nothing.
struct AnotherUsersTerminal {
  // Sets up the child: the terminal for both streams, as another user.
  void enter() const {
    for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
    dup2(pty.slave, STDOUT_FILENO);
    dup2(pty.slave, STDERR_FILENO);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
  }
  // What it holds: what was said to it and not read yet.
  std::string held() const {
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = read(pty.master, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    return got;
  }
  // Why the other user cannot run `program`, or "" when it can: a folder
  // above it may be closed to others (TMPDIR in a home of 0700).
  static std::string unreachable(const std::filesystem::path& program) {
    const pid_t child = fork();
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
      _exit(access(program.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return "no child to ask";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
    return "user " + std::to_string(kNobody) + " cannot run " + program.string() + ": a folder above it is closed";
  }
  static constexpr uid_t kNobody = 65534;
  qmtest::Pty pty;
};

// A copy of the probe another user may run, wherever this build lives.
struct ProbeCopy {
  ProbeCopy() {
    path = std::filesystem::path(dir.path().toStdString()) / "probe";
    std::filesystem::copy_file(QM_CONSOLE_PROBE_PATH, path);
    chmod(dir.path().toLocal8Bit().constData(), 0755);
  }
  QTemporaryDir dir;
  std::filesystem::path path;
};

// Runs the probe copy as the other user on its terminal, and waits for its
// end, 20 s at most: false when it had to be killed.
bool runProbeAs(const AnotherUsersTerminal& terminal, const ProbeCopy& probe, const std::vector<std::string>& args,
                Ended& e) {
  std::vector<std::string> words = {probe.path.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    terminal.enter();
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (child < 0) return false;
  while (std::chrono::steady_clock::now() - started < 20s) {
    if (waitpid(child, &e.status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(10ms);
  }
  kill(child, SIGKILL);
  waitpid(child, &e.status, 0);
  return false;
}

// Such a terminal, stopped, holds no line said (the probe says far more
// than it takes, each line longer than the room it has left) nor the end:
// the probe ends at once.
TEST(Console, AnotherUsersStoppedTerminalHoldsNoLineNorTheEnd) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the probe as another user";
  AnotherUsersTerminal terminal;
  ASSERT_TRUE(terminal.pty.ok());
  const ProbeCopy probe;
  if (const std::string why = AnotherUsersTerminal::unreachable(probe.path); !why.empty()) GTEST_SKIP() << why;
  const auto started = std::chrono::steady_clock::now();
  Ended e;
  ASSERT_TRUE(runProbeAs(terminal, probe, {"wide", "200", "return"}, e)) << "held by the terminal";
  EXPECT_TRUE(e.exitedWith(0)) << describe(e);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// All a terminal's reader gets now: what was said to it and not read yet.
std::string drainTerminal(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string got;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  return got;
}

// What a process said just before it died of a signal (an abort, GLib's
// trap, a crash) reaches a terminal only a thread of the console's own may
// write, and the process then dies as it would have.
void dyingProbeSaysItAll(bool asAnotherUser) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* env;  // a variable the probe gets, as name=value
    int signal;
    std::string said;  // what arrives first
  };
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "line " + std::to_string(i) + " of 20\n";
  const Case cases[] = {
      {"qFatal", {"lines", "20", "fatal"}, nullptr, SIGABRT, twenty + "fatal after 20\n"},
      {"abort", {"lines", "20", "abort"}, nullptr, SIGABRT, twenty},
      // In a sanitizer build the fault is left to the process, not taken
      // by the sanitizer's own report.
      {"a crash", {"lines", "20", "segv"}, "ASAN_OPTIONS=handle_segv=0", SIGSEGV, twenty},
      {"GLib's trap", {"glib", "3", "return"}, "G_DEBUG=fatal-warnings", SIGTRAP, "line 0 of 3\n"},
  };
  const ProbeCopy probe;
  if (asAnotherUser) {
    if (const std::string why = AnotherUsersTerminal::unreachable(probe.path); !why.empty()) GTEST_SKIP() << why;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string env = c.env ? c.env : "";
    const std::string envName = env.substr(0, env.find('='));
    if (c.env) qputenv(envName.c_str(), QByteArray::fromStdString(env.substr(env.find('=') + 1)));
    AnotherUsersTerminal terminal;
    ASSERT_TRUE(terminal.pty.ok());
    Ended e;
    std::string got;
    if (asAnotherUser) {
      ASSERT_TRUE(runProbeAs(terminal, probe, c.args, e));
      got = terminal.held();
    } else {
      e = runProbe(c.args, terminal.pty.master);
      got = drainTerminal(terminal.pty.slave);
    }
    if (c.env) qunsetenv(envName.c_str());
    EXPECT_TRUE(e.killedBy(c.signal)) << describe(e);
    // Another user's terminal is the slave side, which turns a line feed
    // into a carriage return and a line feed.
    got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
    EXPECT_EQ(got.substr(0, c.said.size()), c.said);
    if (c.signal == SIGTRAP) {
      EXPECT_NE(got.find("Probe-"), std::string::npos) << got;
    }
  }
}

// A pty's master side (a program that runs the probe on a terminal of its
// making): its name opens a new pty.
TEST(Console, WhatWasSaidBeforeTheProcessDiesReachesAPtysMasterSide) { dyingProbeSaysItAll(false); }

// Another user's terminal, under su.
TEST(Console, WhatWasSaidBeforeTheProcessDiesReachesAnotherUsersTerminal) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the probe as another user";
  dyingProbeSaysItAll(true);
}

// Copies of the app another user may run, wherever this build lives, in a
// home of that user's; or why that user cannot reach them.
std::string prepareForAnotherUser(RealApp& app) {
  const std::filesystem::path folder = app.home.filePath("bin").toStdString();
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(QM_APP_PATH, folder / "quellmark");
  std::filesystem::copy_file(QMTEST_LOOPBACK_BIND, folder / "loopbackbind.so");
  const auto nobody = AnotherUsersTerminal::kNobody;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(app.home.path().toStdString()))
    if (chown(entry.path().c_str(), nobody, nobody) != 0) return "not given to the other user";
  if (chown(app.home.path().toLocal8Bit().constData(), nobody, nobody) != 0) return "not given to the other user";
  app.program = QString::fromStdString((folder / "quellmark").string());
  app.env.insert("LD_PRELOAD", QString::fromStdString((folder / "loopbackbind.so").string()));
  return AnotherUsersTerminal::unreachable(folder / "quellmark");
}

// The real app as another user with no display to reach (an X
// authorization refused, a session gone): it aborts, and Qt's reason why
// is on the user's terminal first, made fatal by QT_FATAL_WARNINGS or not.
TEST(Console, QtsReasonForAnAbortReachesAnotherUsersTerminal) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the app as another user";
  for (const bool fatalWarnings : {false, true}) {
    SCOPED_TRACE(fatalWarnings ? "QT_FATAL_WARNINGS" : "no display");
    AnotherUsersTerminal terminal;
    ASSERT_TRUE(terminal.pty.ok());
    RealApp app;
    if (const std::string why = prepareForAnotherUser(app); !why.empty()) GTEST_SKIP() << why;
    app.env.insert("DISPLAY", ":987654");
    if (fatalWarnings) app.env.insert("QT_FATAL_WARNINGS", "1");
    app.inChild = [&terminal] { terminal.enter(); };
    ASSERT_TRUE(app.start("xcb"));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    const std::string said = terminal.held();
    EXPECT_EQ(app.process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(app.process.exitCode(), SIGABRT);
    EXPECT_NE(said.find("could not connect to display"), std::string::npos) << said;
  }
}

// The real app there, with Qt's debug categories on and lines longer than
// the terminal's room: the window shows and takes keys, and one signal ends
// the app at once with the change stored.
TEST(Console, AnotherUsersStoppedTerminalHoldsNeitherTheWindowNorTheEnd) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the app as another user";
  AnotherUsersTerminal terminal;
  ASSERT_TRUE(terminal.pty.ok());
  RealApp app;
  if (const std::string why = prepareForAnotherUser(app); !why.empty()) GTEST_SKIP() << why;
  app.env.insert("QT_LOGGING_RULES", "*.debug=true");
  app.env.insert("QT_MESSAGE_PATTERN", QString(5000, u'.') + QStringLiteral(" %{message}"));
  app.inChild = [&terminal] { terminal.enter(); };
  const testing::AssertionResult changed = app.startAndChange();
  bool endedAtOnce = false;
  if (changed) {
    app.send(SIGTERM);
    // Half the end's bound, which a held end takes: room for a sanitizer
    // build's exit on a loaded machine.
    endedAtOnce = app.process.waitForFinished(5000);
  }
  if (app.process.state() != QProcess::NotRunning) {
    app.process.kill();
    app.process.waitForFinished(kHungMs);
  }
  ASSERT_TRUE(changed);
  EXPECT_TRUE(endedAtOnce) << "one signal did not end it";
  EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode();
  EXPECT_EQ(app.process.exitCode(), 0);
  EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  // What it took before it stopped.
  EXPECT_NE(terminal.held().find(std::string(1000, '.')), std::string::npos);
}

// The end waits for a slow reader within one bound in all: the real app
// with Qt's debug categories and a long message pattern says far more at
// its start than a reader that takes 4 KiB every 200 ms can take in that
// bound. One signal ends it within the bound, and the reader gets what it
// took, then the cut told in lines: with what it got, as many lines as a
// file gets.
TEST(Console, TheEndKeepsOneBoundForAReaderTooSlowForWhatWaits) {
  const QString pattern =
      QStringLiteral("%{time hh:mm:ss.zzz} %{type} %{category} ") + QString(160, u'.') + QStringLiteral(" %{message}");
  const QRegularExpression note(QStringLiteral(R"(^console: (\d+) lines? dropped; the reader did not keep up$)"));
  struct Run {
    std::vector<std::string> lines;
    std::size_t told = 0;  // lines the notes say were dropped
    std::chrono::steady_clock::duration end{};
  };
  auto run = [&](bool slowPipe, Run& r) -> testing::AssertionResult {
    Logged logged;
    const testing::AssertionResult ran = runLogged(slowPipe, 200ms, pattern, logged);
    r.end = logged.end;
    for (const std::string& line : nonBlankLines(logged.log)) {
      const QRegularExpressionMatch m = note.match(QString::fromStdString(line));
      if (m.hasMatch())
        r.told += m.captured(1).toULongLong();
      else
        r.lines.push_back(line);
    }
    return ran;
  };
  Run toFile, toPipe;
  ASSERT_TRUE(run(false, toFile));
  ASSERT_TRUE(run(true, toPipe));
  // More than the reader takes in the bound: some 200 KB.
  std::size_t said = 0;
  for (const std::string& line : toFile.lines) said += line.size() + 1;
  ASSERT_GT(said, 300'000u);
  EXPECT_LT(toPipe.end, 12s) << "the end took "
                             << std::chrono::duration_cast<std::chrono::milliseconds>(toPipe.end).count() << " ms";
  EXPECT_GT(toPipe.told, 0u) << "no cut told";
  const std::size_t accounted = toPipe.lines.size() + toPipe.told;
  EXPECT_GE(accounted * 100, toFile.lines.size() * 98) << accounted << " lines against " << toFile.lines.size();
  EXPECT_LE(accounted * 100, toFile.lines.size() * 102) << accounted << " lines against " << toFile.lines.size();
}

// A line to one stream never waits on the other's reader where the two are
// two objects: standard output a file and standard error a pipe whose
// reader takes 4 KiB every 200 ms, far behind another thread's long Qt
// warnings, and the other way round. The probe times each short line said
// on its main thread while the other stream's lines wait their turn.
TEST(Console, ALineToOneStreamNeverWaitsOnTheOthersReader) {
  for (const bool timeLines : {true, false}) {
    SCOPED_TRACE(timeLines ? "console lines to a file, Qt's warnings to a slow pipe"
                           : "Qt's warnings to a file, console lines to a slow pipe");
    QTemporaryDir dir;
    const std::string path = dir.filePath("log").toStdString();
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    Pipe slow, figures;
    Reader reader(slow, 4096, 200ms), said(figures, 4096, 0ms);
    const int timed = file, other = slow.writer, out = figures.writer;
    const pid_t child = fork();
    if (child == 0) {
      dup2(timeLines ? timed : other, STDOUT_FILENO);
      dup2(timeLines ? other : timed, STDERR_FILENO);
      dup2(out, 3);
      for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
      execl(QM_CONSOLE_PROBE_PATH, QM_CONSOLE_PROBE_PATH, timeLines ? "apart" : "apart-warnings", "300", "exit",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    waitpid(child, &status, 0);
    close(file);
    const std::string got = said.all(figures);
    reader.all(slow);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::size_t count = 0;
    double median = 0, longest = 0;
    ASSERT_EQ(std::sscanf(got.c_str(), "%zu %lf %lf", &count, &median, &longest), 3) << got;
    // Some 300 at a line every 2 ms; one that waits its turn at the reader's
    // pace takes a second or more.
    EXPECT_GE(count, 100u) << "median " << median << " us, longest " << longest << " us";
    EXPECT_LT(median, 50'000) << count << " said, longest " << longest << " us";
  }
}

// The end's bound holds from when the end begins (an end signal), however
// the lines said as the app tears down meet a reader too slow for them:
// some 0.9 MB said before it, twice as much after it, to a pipe whose
// reader takes 4 KiB every 100 ms (over a minute of reading). The probe
// ends within the bound, and the reader gets what it took.
TEST(Console, TheTeardownKeepsTheEndsBoundWhateverItSays) {
  Pipe out;
  Reader reader(out, 4096, 100ms);
  const auto started = std::chrono::steady_clock::now();
  const Ended e = runProbe({"teardown", "150", "return"}, out.writer);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(e.exitedWith(0)) << describe(e);
  // The bound is 10 s; what is said before the end begins fits the backlog.
  EXPECT_LT(took, 20s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  const std::string got = reader.all(out);
  EXPECT_TRUE(got.starts_with("before 0 ")) << got.substr(0, 100);
}

}  // namespace
