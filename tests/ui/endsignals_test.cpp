// The real app ended by a signal (a logout, a kill, Ctrl+C in a terminal,
// the terminal closed) ends as a closed window ends it: a change made a
// moment before is stored, and the process ends with status 0. Signals that
// come together are that one end; one that comes later, to an end that is
// stuck, ends the process at once. Its console (closed at start, full, or
// with its reader gone) can neither end it nor hold it, and the programs it
// starts get SIGPIPE and SIGXFSZ at their default. Keys reach it through
// Qt's VNC platform, the one way in from outside without a display server,
// bound to loopback.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "appcore/buildcode.h"
#include "calc/state.h"
#include "shell/endsignals.h"
#include "shell/standardstreams.h"
#include "tests/ui/real_app.h"
#include "tests/ui/shell_loopback.h"
#include "tests/ui/test_pipe.h"

namespace {

namespace fs = std::filesystem;
using qmtest::fillPipe;
using qmtest::freePort;
using qmtest::inMask;
using qmtest::kHungMs;
using qmtest::Pipe;
using qmtest::RealApp;

// Every thread of the process stopped (SIGSTOP).
bool allThreadsStopped(qint64 pid) {
  std::error_code ec;
  int threads = 0;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'T') return false;
    ++threads;
  }
  return threads > 0;
}

// What a descriptor of another process is open on ("/dev/null",
// "socket:[…]"); empty when it is closed.
std::string openOn(qint64 pid, int fd) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec).string();
}

TEST(EndSignals, AChangeJustBeforeASignalIsStoredAndTheAppEndsWithStatusZero) {
  struct Case {
    int signal;
    const char* name;
    bool moduleStillLoading;  // ends by _exit after the transport's wait
  };
  const Case cases[] = {
      {SIGTERM, "SIGTERM", false},
      {SIGINT, "SIGINT", false},
      {SIGHUP, "SIGHUP", false},
      {SIGTERM, "SIGTERM", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.moduleStillLoading ? ", network module still loading" : ""));
    qmtest::LoopbackServer server;
    RealApp app;
    if (c.moduleStillLoading) {
      // A copy of the app beside a module whose load never ends, which its
      // first request starts.
      const fs::path folder = app.home.filePath("app").toStdString();
      fs::create_directory(folder);
      fs::copy_file(QM_APP_PATH, folder / "quellmark");
      fs::copy_file(QMTEST_NET_SLOW_LOAD, folder / "libquellmark-net.so");
      app.program = QString::fromStdString((folder / "quellmark").string());
      app.env.insert("QMTEST_HOLD_UNTIL", app.home.filePath("never"));
      app.env.insert("QM_CONTENT_SERVER", QString::fromStdString(server.base()));
    }
    ASSERT_TRUE(app.startAndChange());
    if (c.moduleStillLoading) {
      ASSERT_TRUE(
          QTest::qWaitFor([&] { return app.process.peek(1 << 20).contains("fake transport loading"); }, kHungMs));
    }
    ASSERT_NO_FATAL_FAILURE(app.send(c.signal));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    const std::string output = app.output();
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(app.process.exitCode(), 0) << output;
    EXPECT_NE(output.find(std::string("ending on ") + c.name), std::string::npos) << output;

    // What the next start reads: the changed build, whole.
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
    const QSettings stored(app.home.filePath("config/Quellmark/Quellmark.conf"), QSettings::IniFormat);
    EXPECT_FALSE(stored.value("window/geometry").toByteArray().isEmpty());
  }
}

// Signals that come together are one request to end, whichever they are
// and however close: the change is stored and the status is 0.
TEST(EndSignals, SignalsThatComeTogetherAreOneRequestToEnd) {
  struct Case {
    const char* name;
    std::vector<int> sent;
    int apartMs;
    // Sent while the app is stopped: all pending when the loop runs again.
    bool whileStopped;
  };
  const Case cases[] = {
      {"TERM and HUP at once, as a session stops", {SIGTERM, SIGHUP}, 0, false},
      {"INT twice, 30 ms apart", {SIGINT, SIGINT}, 30, false},
      {"TERM, then HUP 100 ms later", {SIGTERM, SIGHUP}, 100, false},
      {"TERM, HUP, both before the loop runs", {SIGTERM, SIGHUP}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealApp app;
    ASSERT_TRUE(app.startAndChange());
    const qint64 pid = app.process.processId();
    if (c.whileStopped) {
      ASSERT_NO_FATAL_FAILURE(app.send(SIGSTOP));
      ASSERT_TRUE(QTest::qWaitFor([&] { return allThreadsStopped(pid); }, kHungMs));
    }
    for (std::size_t i = 0; i < c.sent.size(); ++i) {
      if (i > 0 && c.apartMs > 0) usleep(static_cast<useconds_t>(c.apartMs) * 1000);
      ASSERT_NO_FATAL_FAILURE(app.send(c.sent[i]));
    }
    if (c.whileStopped) {
      for (int sig : c.sent) ASSERT_TRUE(inMask(pid, "ShdPnd", sig));
      ASSERT_NO_FATAL_FAILURE(app.send(SIGCONT));
    }
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    const std::string output = app.output();
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode() << "\n"
                                                              << output;
    EXPECT_EQ(app.process.exitCode(), 0) << output;
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
    // Of signals pending together, the kernel hands out the lowest first.
    if (c.apartMs > 0) {
      EXPECT_NE(output.find(std::string("ending on SIG") + sigabbrev_np(c.sent[0])), std::string::npos) << output;
    }
  }
}

// The app in the foreground of an interactive shell on a terminal, which is
// closed: the shell sends SIGHUP to its job, and the kernel sends it again
// as the shell, the session's leader, exits. The test sends none of them.
TEST(EndSignals, AClosedTerminalEndsItsForegroundAppOnce) {
  // The app outlives its shell: this process takes it in, to see how it ends.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  struct Reaper {
    ~Reaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
  } reaper;
  RealApp app;
  const quint16 port = freePort();
  ASSERT_NE(port, 0);
  app.env.insert("QT_QPA_PLATFORM", RealApp::vncPlatform(port));
  // All the child needs, made before it is forked.
  std::vector<std::string> vars;
  for (const QString& var : app.env.toStringList()) vars.push_back(var.toStdString());
  std::vector<char*> envp;
  for (std::string& var : vars) envp.push_back(var.data());
  envp.push_back(nullptr);
  char bash[] = "/bin/bash", norc[] = "--norc", noprofile[] = "--noprofile", interactive[] = "-i";
  char* argv[] = {bash, norc, noprofile, interactive, nullptr};

  int terminal = -1;
  const pid_t shell = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(shell, 0) << std::strerror(errno);
  if (shell == 0) {
    // As a terminal emulator starts its shell.
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGCHLD})
      signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(bash, argv, envp.data());
    _exit(127);
  }
  const std::string command = std::string("exec 2>&1; ") + QM_APP_PATH + "\n";
  ASSERT_EQ(write(terminal, command.data(), command.size()), static_cast<ssize_t>(command.size()));
  // What the terminal shows is read, as a terminal does.
  fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  std::string shown;
  auto readTerminal = [&] {
    char buf[4096];
    for (ssize_t n; (n = read(terminal, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<std::size_t>(n));
  };
  // The app is the shell's child.
  pid_t appPid = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        readTerminal();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
          const std::string name = entry.path().filename();
          if (name.find_first_not_of("0123456789") != std::string::npos) continue;
          std::ifstream in(entry.path() / "stat");
          const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          const auto close = stat.rfind(')');
          if (close == std::string::npos) continue;
          std::istringstream rest(stat.substr(close + 2));
          std::string state;
          pid_t parent = 0;
          rest >> state >> parent;
          if (parent == shell && fs::read_symlink(entry.path() / "exe", ec) == fs::path(QM_APP_PATH))
            appPid = static_cast<pid_t>(std::stoi(name));
        }
        return appPid > 0;
      },
      kHungMs))
      << shown;
  struct Stop {
    pid_t& pid;
    ~Stop() {
      if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    }
  } stop{appPid};
  const testing::AssertionResult changed = app.changeThrough(port);
  readTerminal();
  ASSERT_TRUE(changed) << shown;

  close(terminal);
  int shellStatus = 0;
  ASSERT_EQ(waitpid(shell, &shellStatus, 0), shell);
  int status = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return waitpid(appPid, &status, WNOHANG) == appPid; }, kHungMs));
  appPid = 0;
  EXPECT_TRUE(WIFEXITED(status)) << "ended by " << (WIFSIGNALED(status) ? sigabbrev_np(WTERMSIG(status)) : "?") << "\n"
                                 << shown;
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
}

// An end that cannot finish (here its store waits for ever on a FIFO put
// where the preferences are: a store that hangs) goes on through signals
// that come within a second of the first; the first that comes later ends
// the process at once by its default action, however many came between
// (Ctrl+C pressed every 0.6 s: the second is within a second of the first,
// the third is not, though it is of the second).
TEST(EndSignals, ALaterSignalEndsAStuckEndAtOnceByItsDefaultAction) {
  struct Sent {
    int signal;
    int afterMs;  // after the first
  };
  struct Case {
    const char* name;
    std::vector<Sent> sent;  // the last ends it
  };
  const Case cases[] = {
      {"TERM, TERM 1.5 s later", {{SIGTERM, 0}, {SIGTERM, 1500}}},
      {"INT, HUP 0.3 s later, HUP 1.5 s later", {{SIGINT, 0}, {SIGHUP, 300}, {SIGHUP, 1500}}},
      {"INT every 0.6 s", {{SIGINT, 0}, {SIGINT, 600}, {SIGINT, 1200}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealApp app;
    ASSERT_TRUE(app.startAndChange());
    // The change reaches the preferences by the next tick or at the end;
    // the end finds a FIFO there, which it opens to read and waits on.
    const std::string preferences = app.home.filePath("config/Quellmark/Quellmark.conf").toStdString();
    fs::create_directories(fs::path(preferences).parent_path());
    fs::remove(preferences);
    ASSERT_EQ(mkfifo(preferences.c_str(), 0600), 0) << std::strerror(errno);
    const qint64 pid = app.process.processId();
    const auto first = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i + 1 < c.sent.size(); ++i) {
      std::this_thread::sleep_until(first + std::chrono::milliseconds(c.sent[i].afterMs));
      ASSERT_NO_FATAL_FAILURE(app.send(c.sent[i].signal));
    }
    // Stuck in its end, and still there.
    std::this_thread::sleep_until(first + std::chrono::milliseconds(1100));
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    const std::string waitsIn((std::istreambuf_iterator<char>(wchan)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(app.process.waitForFinished(50)) << "ended by " << app.process.exitCode();
    const Sent later = c.sent.back();
    std::this_thread::sleep_until(first + std::chrono::milliseconds(later.afterMs));
    ASSERT_NO_FATAL_FAILURE(app.send(later.signal));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs)) << "still running, waiting in " << waitsIn;
    const std::string output = app.output();
    EXPECT_EQ(app.process.exitStatus(), QProcess::CrashExit) << output;
    EXPECT_EQ(app.process.exitCode(), later.signal) << "ended by " << app.process.exitCode() << "\n" << output;
  }
}

// The end goes on after the event loop and main have gone: libraries
// unload, the display closes. Here a preloaded library holds it there until
// the test lets it go. A signal of the same request still adds nothing; one
// that comes later still ends the process by its default action.
TEST(EndSignals, TheRuleHoldsUntilTheProcessHasGone) {
  struct Case {
    const char* name;
    int first;
    int then;     // sent once the process tears down
    int laterMs;  // that long after the first; 0: at once
    bool killed;
  };
  const Case cases[] = {
      {"INT, INT again as it tears down", SIGINT, SIGINT, 0, false},
      {"TERM, HUP as it tears down", SIGTERM, SIGHUP, 0, false},
      {"TERM, TERM 1.5 s later, still tearing down", SIGTERM, SIGTERM, 1500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealApp app;
    const QString go = app.home.filePath("go");
    app.env.insert("LD_PRELOAD", app.env.value("LD_PRELOAD") + ":" + QMTEST_HOLD_TEARDOWN);
    app.env.insert("QMTEST_HOLD_TEARDOWN_UNTIL", go);
    ASSERT_TRUE(app.startAndChange());
    const qint64 pid = app.process.processId();
    const auto first = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(app.send(c.first));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.process.peek(1 << 20).contains("tearing down"); }, kHungMs));
    if (c.laterMs) {
      std::this_thread::sleep_until(first + std::chrono::milliseconds(c.laterMs));
    } else {
      ASSERT_LT(std::chrono::steady_clock::now() - first, qm::EndSignals::kOneRequest)
          << "the end took too long to test the rule";
    }
    ASSERT_NO_FATAL_FAILURE(app.send(c.then));
    // Taken, or it has ended the process.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return app.process.state() == QProcess::NotRunning ||
                 (!inMask(pid, "ShdPnd", c.then) && !inMask(pid, "SigPnd", c.then));
        },
        kHungMs));
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(app.process.state() == QProcess::NotRunning || app.process.waitForFinished(kHungMs));
    const std::string output = app.output();
    if (c.killed) {
      EXPECT_EQ(app.process.exitStatus(), QProcess::CrashExit) << output;
      EXPECT_EQ(app.process.exitCode(), c.then) << output;
    } else {
      EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode() << "\n"
                                                                << output;
      EXPECT_EQ(app.process.exitCode(), 0) << output;
    }
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  }
}

// A signal the app was started ignoring (nohup, a script's background job)
// stays ignored: it neither ends the app nor counts as a first signal.
TEST(EndSignals, ASignalIgnoredAtStartStaysIgnored) {
  for (int ignored : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(sigabbrev_np(ignored));
    RealApp app;
    app.inChild = [ignored] { signal(ignored, SIG_IGN); };
    ASSERT_TRUE(app.startAndChange());
    const qint64 pid = app.process.processId();
    EXPECT_TRUE(inMask(pid, "SigIgn", ignored));
    EXPECT_FALSE(inMask(pid, "SigCgt", ignored));
    EXPECT_TRUE(inMask(pid, "SigCgt", SIGTERM));
    ASSERT_NO_FATAL_FAILURE(app.send(ignored));
    ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    const std::string output = app.output();
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(app.process.exitCode(), 0) << output;
    EXPECT_NE(output.find("ending on SIGTERM"), std::string::npos) << output;
    EXPECT_EQ(output.find(std::string("ending on SIG") + sigabbrev_np(ignored)), std::string::npos) << output;
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  }
}

// `quellmark | tee log` with the reader gone (closed, or killed by the same
// Ctrl+C): the end's console line fails quietly, after the store. Typed into
// on the VNC platform, the app has a socket (Qt then ignores SIGPIPE for
// itself); on the offscreen one it has none, as on a desktop's display.
TEST(EndSignals, AStandardOutputWithNoReaderNeitherEndsTheAppNorLosesTheBuild) {
  for (bool typed : {true, false}) {
    for (int sig : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(sigabbrev_np(sig)) + (typed ? ", typed into" : ", offscreen"));
      Pipe out;
      ASSERT_GE(out.writer, 0);
      RealApp app;
      app.inChild = [fd = out.writer] { dup2(fd, STDOUT_FILENO); };
      ASSERT_TRUE(typed ? app.startAndChange() : app.startUntouched());
      Pipe::closeEnd(out.reader);
      Pipe::closeEnd(out.writer);
      ASSERT_NO_FATAL_FAILURE(app.send(sig));
      ASSERT_TRUE(app.process.waitForFinished(kHungMs));
      const std::string output = app.output();
      EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode() << "\n"
                                                                << output;
      EXPECT_EQ(app.process.exitCode(), 0) << output;
      if (typed) {
        EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
      }
    }
  }
}

// A console that takes nothing (a full pipe: a stalled log collector, a
// paused terminal) holds neither the run nor the end: a console line during
// the run (a failed version check) is dropped, Qt's own warnings too where
// they share the pipe, the window goes on answering, and one signal ends
// the app with the change stored.
TEST(EndSignals, AConsoleThatTakesNothingHoldsNeitherTheRunNorTheEnd) {
  enum class Full { OutputFromTheStart, OutputAndErrorFromTheStart, OutputOnceChanged };
  struct Case {
    const char* name;
    Full full;
  };
  const Case cases[] = {
      {"standard output full from the start", Full::OutputFromTheStart},
      {"standard output and error one full pipe from the start", Full::OutputAndErrorFromTheStart},
      {"standard output full once the build is changed", Full::OutputOnceChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::LoopbackServer server;  // answers the version check with a 404
    Pipe out;
    ASSERT_GE(out.writer, 0);
    if (c.full != Full::OutputOnceChanged) {
      ASSERT_TRUE(out.fill());
    }
    RealApp app;
    app.env.insert("QM_CONTENT_SERVER", QString::fromStdString(server.base()));
    app.inChild = [fd = out.writer, both = c.full == Full::OutputAndErrorFromTheStart] {
      dup2(fd, STDOUT_FILENO);
      if (both) dup2(fd, STDERR_FILENO);
    };
    ASSERT_TRUE(app.startAndChange());
    if (c.full == Full::OutputOnceChanged) {
      ASSERT_TRUE(out.fill());
    }
    // Its line said, the window still answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/api/version") > 0; }, kHungMs));
    QTest::qWait(500);
    ASSERT_TRUE(app.answers());

    ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs)) << "still running";
    const std::string output = app.output();
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode() << "\n"
                                                              << output;
    EXPECT_EQ(app.process.exitCode(), 0) << output;
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  }
}

// SIGPIPE and SIGXFSZ are caught, never ignored, even when the app was
// started with them ignored: an ignored signal stays ignored through exec,
// in whatever the app starts (libdbus starts a D-Bus daemon by fork and
// exec); a caught one is back at its default there.
TEST(EndSignals, ProgramsTheAppStartsGetSigpipeAndSigxfszAtTheirDefault) {
  const int caught[] = {SIGPIPE, SIGXFSZ};
  {
    SCOPED_TRACE("a child started by fork and exec");
    struct sigaction before[2] = {};
    for (int i = 0; i < 2; ++i) ASSERT_EQ(sigaction(caught[i], nullptr, &before[i]), 0);
    qm::settleStandardStreams();
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(fds[1], STDOUT_FILENO);
      execl("/bin/cat", "cat", "/proc/self/status", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string status;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) status.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    for (int i = 0; i < 2; ++i) sigaction(caught[i], &before[i], nullptr);
    auto mask = [&](const std::string& name) {
      const auto at = status.find("\n" + name + ":");
      return at == std::string::npos ? ~0ull : std::stoull(status.substr(at + name.size() + 2), nullptr, 16);
    };
    for (int sig : caught) {
      EXPECT_EQ((mask("SigIgn") >> (sig - 1)) & 1, 0u) << sigabbrev_np(sig) << "\n" << status;
      EXPECT_EQ((mask("SigCgt") >> (sig - 1)) & 1, 0u) << sigabbrev_np(sig) << "\n" << status;
    }
  }
  {
    SCOPED_TRACE("the app, running, started with both ignored");
    RealApp app;
    app.inChild = [] {
      signal(SIGPIPE, SIG_IGN);
      signal(SIGXFSZ, SIG_IGN);
    };
    ASSERT_TRUE(app.startUntouched());
    const qint64 pid = app.process.processId();
    for (int sig : caught) {
      EXPECT_TRUE(inMask(pid, "SigCgt", sig)) << sigabbrev_np(sig);
      EXPECT_FALSE(inMask(pid, "SigIgn", sig)) << sigabbrev_np(sig);
    }
    ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
  }
}

// Started with standard descriptors closed (`quellmark >&-`): they are open
// on /dev/null, and no file or socket the app opens takes their place to
// receive its console lines.
TEST(EndSignals, StandardDescriptorsClosedAtStartReachNoOtherFile) {
  const std::vector<std::vector<int>> cases = {{STDOUT_FILENO}, {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
  for (const std::vector<int>& closed : cases) {
    SCOPED_TRACE(testing::PrintToString(closed));
    RealApp app;
    app.inChild = [closed] {
      for (int fd : closed) close(fd);
    };
    ASSERT_TRUE(app.startAndChange());
    for (int fd : closed) EXPECT_EQ(openOn(app.process.processId(), fd), "/dev/null") << fd;
    ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process.exitCode(), 0);
    EXPECT_TRUE(app.storedTheChange()) << app.storedBuild();
  }
}

// The descriptors of this process that are open now.
std::set<int> openDescriptors() {
  std::set<int> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) out.insert(std::stoi(entry.path().filename()));
  return out;
}

// The handler runs between any two instructions of any thread: whatever its
// write does to errno, the interrupted code finds errno as it left it. Its
// pipe filled beforehand, the handler's write fails (EAGAIN).
TEST(EndSignals, TheHandlerLeavesErrnoAsItFoundIt) {
  const std::set<int> before = openDescriptors();
  auto endSignals = std::make_unique<qm::EndSignals>();
  int wake = -1;
  for (int fd : openDescriptors()) {
    struct stat info = {};
    if (!before.count(fd) && fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode) &&
        (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY)
      wake = fd;
  }
  ASSERT_GE(wake, 0) << "the handler's pipe not found";
  ASSERT_TRUE(fillPipe(wake));

  errno = EDOM;
  raise(SIGTERM);  // taken on this thread before raise returns
  const int after = errno;
  endSignals.reset();  // before the loop reads the pipe and ends
  EXPECT_EQ(after, EDOM) << std::strerror(after);
}

}  // namespace
