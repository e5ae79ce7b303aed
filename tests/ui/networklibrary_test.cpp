// The network library costs nothing until the first request: the app started
// with no server maps no libcurl or TLS library and runs no transport thread;
// its first request loads them, and the transport's thread, named, sleeps
// while nothing runs. How the library is found, loaded and trusted: copies of
// the app beside stand-in modules (tests/netlib).
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include "app/transport.h"
#include "appcore/buildcode.h"
#include "calc/state.h"
#include "tests/ui/elf_layout.h"
#include "tests/ui/shell_loopback.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHungMs = 60000;

std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The app (or a copy of it), started offscreen with fresh preferences and
// only `extra` settings.
class AppProcess {
 public:
  // `preferences` are stored before it starts.
  explicit AppProcess(const QStringList& extra, const QString& program = QM_APP_PATH,
                      const QVariantMap& preferences = {}) {
    {
      QSettings stored(preferencesFile(), QSettings::IniFormat);
      for (auto it = preferences.begin(); it != preferences.end(); ++it) stored.setValue(it.key(), it.value());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
      if (key.startsWith("QM_") || key.startsWith("XDG_")) env.remove(key);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    env.insert("XDG_DATA_HOME", home_.filePath("data"));
    for (const QString& e : extra) env.insert(e.section('=', 0, 0), e.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProgram(program);
    process_.start();
  }
  ~AppProcess() {
    process_.kill();
    process_.waitForFinished(kHungMs);
  }
  bool started() { return process_.waitForStarted(kHungMs); }
  // What it has written on its console so far.
  const std::string& output() {
    output_ += process_.readAllStandardOutput().toStdString();
    return output_;
  }
  bool wrote(const std::string& text) { return output().find(text) != std::string::npos; }
  // Waits until it writes `text`, or `orElse` holds.
  bool writes(
      const std::string& text, const std::function<bool()>& orElse = [] { return false; }) {
    return QTest::qWaitFor([&] { return wrote(text) || orElse(); }, kHungMs) && wrote(text);
  }
  bool running() const { return process_.state() == QProcess::Running; }
  // As it has stored it.
  QVariant preference(const QString& key) const {
    return QSettings(preferencesFile(), QSettings::IniFormat).value(key);
  }
  bool exitedCleanly() {
    return process_.waitForFinished(kHungMs) && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == 0;
  }
  fs::path proc() const { return fs::path("/proc") / std::to_string(process_.processId()); }

  // The CPU time the process has spent, in clock ticks.
  long long cpuTicks() const {
    const std::string stat = readAll(proc() / "stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string f;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stoll(f);
      if (i == 15) stime = std::stoll(f);
    }
    return utime + stime;
  }
  // Waits until a whole second passes with no CPU spent: the start is over.
  bool settled() {
    return QTest::qWaitFor(
        [&] {
          const long long before = cpuTicks();
          QTest::qWait(1000);
          return cpuTicks() == before;
        },
        kHungMs);
  }
  bool maps(const std::string& library) const { return readAll(proc() / "maps").find(library) != std::string::npos; }
  // The ids of its threads of that name.
  std::vector<std::string> threads(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& task : fs::directory_iterator(proc() / "task")) {
      std::string comm = readAll(task.path() / "comm");
      if (!comm.empty() && comm.back() == '\n') comm.pop_back();
      if (comm == name) out.push_back(task.path().filename().string());
    }
    return out;
  }
  // How often a thread has been switched in: each wakeup counts.
  long long switches(const std::string& tid) const {
    const std::string status = readAll(proc() / "task" / tid / "status");
    long long n = 0;
    for (const char* key : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      const std::size_t at = status.find(key);
      if (at != std::string::npos) n += std::stoll(status.substr(at + std::strlen(key)));
    }
    return n;
  }

 private:
  QString preferencesFile() const { return home_.filePath("config/Quellmark/Quellmark.conf"); }

  QTemporaryDir home_;
  QProcess process_;
  std::string output_;
};

// A copy of the app in a folder of its own, where a test puts the module.
class AppCopy {
 public:
  AppCopy() { fs::copy_file(QM_APP_PATH, program()); }
  // With this module as its own.
  explicit AppCopy(const char* module) : AppCopy() { fs::copy_file(module, this->module()); }
  fs::path folder() const { return dir_.path().toStdString(); }
  fs::path program() const { return folder() / "quellmark"; }
  fs::path module() const { return folder() / qm::kTransportLibrary; }
  QString programName() const { return QString::fromStdString(program().string()); }

 private:
  QTemporaryDir dir_;
};

QString contentServer(const qmtest::LoopbackServer& server) {
  return "QM_CONTENT_SERVER=" + QString::fromStdString(server.base());
}

constexpr char kNotLoaded[] = "network library not loaded: ";

const char* const kNetworkLibraries[] = {"libquellmark-net", "libcurl", "libssl", "libgnutls", "libnghttp2"};

TEST(NetworkLibrary, NothingOfItIsLoadedUntilTheFirstRequest) {
  AppProcess app({});
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.settled());
  for (const char* library : kNetworkLibraries) EXPECT_FALSE(app.maps(library)) << library << " is mapped";
  EXPECT_TRUE(app.threads("qm-transport").empty());
}

TEST(NetworkLibrary, TheFirstRequestLoadsItAndItsThreadSleepsWhileIdle) {
  qmtest::LoopbackServer server;
  server.set("/api/version", 200, R"({"data":{"id":1,"attributes":{"version":"9.9"}}})");
  AppProcess app({"QM_CONTENT_SERVER=" + QString::fromStdString(server.base())});
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.hits("/api/version") > 0; }, kHungMs));
  ASSERT_TRUE(app.settled());
  EXPECT_TRUE(app.maps("libquellmark-net"));
  EXPECT_TRUE(app.maps("libcurl"));
  const std::vector<std::string> transport = app.threads("qm-transport");
  ASSERT_EQ(transport.size(), 1u);
  // Asleep with nothing to do: not woken in two seconds.
  const long long before = app.switches(transport[0]);
  QTest::qWait(2000);
  EXPECT_EQ(app.switches(transport[0]), before) << "the idle transport thread woke up";
}

// The library is loaded, and its engine made, on the transport's own thread:
// while a load takes its time (here held until the test lets it go), the
// app's own thread runs on, and ends the start-up requests at their deadline.
TEST(NetworkLibrary, ItIsLoadedOnTheTransportsThreadWhileTheAppRunsOn) {
  qmtest::LoopbackServer server;
  AppCopy copy(QMTEST_NET_SILENT);
  const fs::path release = copy.folder() / "release";
  // The deadline outlasts the longest hold before the load (2 s), so that a
  // slow first paint on a busy machine still leaves a request to load it for.
  AppProcess app({contentServer(server), "QM_HTTP_TIMEOUT_MS=5000",
                  "QMTEST_HOLD_UNTIL=" + QString::fromStdString(release.string())},
                 copy.programName());
  ASSERT_TRUE(app.started());
  EXPECT_TRUE(app.writes("fake transport entry on thread ")) << app.output();
  EXPECT_TRUE(app.wrote("fake transport entry on thread qm-transport\n")) << app.output();
  EXPECT_TRUE(app.writes("version check failed: Failed to load: the server did not answer in time"))
      << "the app waited for the library:\n"
      << app.output();
  std::ofstream(release) << "go\n";
}

// A module shipped with its own libraries beside it (its run path is its own
// folder, $ORIGIN) loads, and takes them from there.
TEST(NetworkLibrary, AModuleFindsTheLibrariesShippedBesideIt) {
  qmtest::LoopbackServer server;
  AppCopy copy(QMTEST_NET_BESIDE);
  const fs::path library = copy.folder() / "libqmtest_gone.so";
  fs::copy_file(fs::path(QMTEST_NET_BESIDE).parent_path() / library.filename(), library);
  AppProcess app({contentServer(server)}, copy.programName());
  ASSERT_TRUE(app.started());
  EXPECT_TRUE(app.writes("fake transport entry on thread qm-transport\n", [&] { return app.wrote(kNotLoaded); }))
      << app.output();
  EXPECT_FALSE(app.wrote(kNotLoaded)) << app.output();
  EXPECT_TRUE(app.maps(library.string()));
}

// If the program's folder holds the module, it is the only one tried: one
// that cannot be loaded is told with its own error, and no module found
// elsewhere (here the real one, on LD_LIBRARY_PATH) stands in for it.
TEST(NetworkLibrary, OnlyTheProgramsOwnModuleIsTriedAndItsOwnErrorTold) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> put;
    std::string error;
  };
  const Case cases[] = {
      {"a damaged file", [](const fs::path& p) { std::ofstream(p) << std::string(4096, 'x'); }, ": invalid ELF header"},
      {"a module whose dependency is missing", [](const fs::path& p) { fs::copy_file(QMTEST_NET_NEEDS_GONE, p); },
       "libqmtest_gone.so: cannot open shared object file"},
      {"a folder in its place", [](const fs::path& p) { fs::create_directory(p); }, ": it is not a regular file"},
      // The loader would wait in its open() for ever.
      {"a FIFO in its place", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       ": it is not a regular file"},
  };
  const QString elsewhere = QString::fromStdString(fs::path(QM_TRANSPORT_PATH).parent_path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    qmtest::LoopbackServer server;
    server.set("/api/version", 200, R"({"data":{"id":1,"attributes":{"version":"9.9"}}})");
    AppCopy copy;
    c.put(copy.module());
    AppProcess app({contentServer(server), "LD_LIBRARY_PATH=" + elsewhere}, copy.programName());
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(app.writes(kNotLoaded, [&] { return server.hits("/api/version") > 0; })) << app.output();
    EXPECT_TRUE(app.wrote(c.error)) << app.output();
    ASSERT_TRUE(app.settled());
    EXPECT_EQ(server.hits("/api/version"), 0) << "another module ran";
    EXPECT_FALSE(app.maps("libcurl"));
  }
}

// A module cut short (a failed copy, a full disk) is refused before the
// loader maps it, which it would do all the same, faulting when it touched a
// page past the end: the app went down with nothing said. Refused with that
// reason, as a damaged one is, the app goes on and keeps the user's build.
TEST(NetworkLibrary, AModuleCutShortIsRefusedWithThatReasonAndTheAppGoesOn) {
  const std::string module = readAll(QM_TRANSPORT_PATH);
  const std::vector<Elf64_Phdr> segments = qmtest::programHeaders(module);
  const Elf64_Phdr& loaded = segments.at(qmtest::largestLoadedSegment(segments));
  struct Case {
    const char* label;
    std::size_t size;
  };
  const Case cases[] = {
      {"inside its headers", 100},
      {"inside a loaded segment's data", loaded.p_offset + loaded.p_filesz / 2},
      {"a byte before its end", module.size() - 1},
  };
  qm::CalcState build;
  build.level = 70;
  const QString stored = QString::fromStdString(qm::exportdata(build));
  qmtest::LoopbackServer server;
  // All at once: each waits for its first autosave.
  std::vector<std::unique_ptr<AppCopy>> copies;
  std::vector<std::unique_ptr<AppProcess>> apps;
  for (const Case& c : cases) {
    copies.push_back(std::make_unique<AppCopy>());
    std::ofstream(copies.back()->module(), std::ios::binary) << module.substr(0, c.size);
    apps.push_back(
        std::make_unique<AppProcess>(QStringList{contentServer(server), "QT_LOGGING_RULES=qm.debug.debug=true"},
                                     copies.back()->programName(), QVariantMap{{"savedstate", stored}}));
    ASSERT_TRUE(apps.back()->started());
  }
  for (std::size_t i = 0; i < apps.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    AppProcess& app = *apps[i];
    const auto gone = [&] { return !app.running(); };
    EXPECT_TRUE(app.writes(kNotLoaded + copies[i]->module().string() + ": the file is cut short: it ends at byte " +
                               std::to_string(cases[i].size) + ", before the end of ",
                           gone))
        << app.output();
    EXPECT_TRUE(app.writes("\nsaved\n", gone)) << "no autosave came:\n" << app.output();
    EXPECT_EQ(app.preference("savedstate").toString(), stored);
    EXPECT_TRUE(app.running()) << "it went down";
  }
  EXPECT_EQ(server.hits("/api/version"), 0) << "a module cut short ran";
}

// Closed while its module is still inside the loader (held there longer than
// any test waits; here the app quits at its first paint, as it does when its
// window closes), the app does not wait for the load, which cannot be cut
// off, beyond a short while: it ends once all it saves is saved.
TEST(NetworkLibrary, ClosedWhileItsModuleStillLoadsItEndsOnceAllIsSaved) {
  qmtest::LoopbackServer server;
  AppCopy copy(QMTEST_NET_SLOW_LOAD);
  const QString never = QString::fromStdString((copy.folder() / "never").string());
  AppProcess app({contentServer(server), "QM_EXIT_AFTER_FIRST_PAINT=1", "QMTEST_HOLD_UNTIL=" + never},
                 copy.programName());
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.writes("first paint after ")) << app.output();
  const auto closed = std::chrono::steady_clock::now();
  EXPECT_TRUE(app.exitedCleanly()) << app.output();
  // The wait for the load (2 s) bounds the close, with room for what is saved.
  EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(10)) << "the close waited for the load";
  EXPECT_TRUE(app.wrote("fake transport loading on thread qm-transport\n")) << app.output();
  EXPECT_FALSE(app.wrote("fake transport entry")) << app.output();
  EXPECT_FALSE(app.preference("window/geometry").toByteArray().isEmpty());
}

// A module of another interface version is refused, with that reason, before
// any of it but its entry point runs.
TEST(NetworkLibrary, AModuleOfAnotherInterfaceVersionIsRefused) {
  qmtest::LoopbackServer server;
  AppCopy copy(QMTEST_NET_OTHER_VERSION);
  AppProcess app({contentServer(server)}, copy.programName());
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.writes(kNotLoaded)) << app.output();
  EXPECT_TRUE(app.wrote(std::string(kNotLoaded) + "libquellmark-net.so implements interface version " +
                        std::to_string(qm::kTransportInterfaceVersion + 1) + ", this program " +
                        std::to_string(qm::kTransportInterfaceVersion) + "\n"))
      << app.output();
}

// The client keeps its own deadline: a transport that takes requests and
// never answers still ends them there.
TEST(NetworkLibrary, ATransportThatNeverAnswersStillEndsAtTheDeadline) {
  qmtest::LoopbackServer server;
  AppCopy copy(QMTEST_NET_SILENT);
  AppProcess app({contentServer(server), "QM_HTTP_TIMEOUT_MS=1000"}, copy.programName());
  ASSERT_TRUE(app.started());
  ASSERT_TRUE(app.writes("version check failed: ")) << app.output();
  EXPECT_TRUE(app.wrote("version check failed: Failed to load: the server did not answer in time")) << app.output();
}

}  // namespace
