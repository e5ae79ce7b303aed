// The network library costs nothing until the first request: the app started
// with no server maps no libcurl or TLS library and runs no transport thread;
// its first request loads them, and the transport's thread, named, sleeps
// while nothing runs.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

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

// The app, started offscreen with fresh preferences and only `extra` settings.
class AppProcess {
 public:
  explicit AppProcess(const QStringList& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
      if (key.startsWith("QM_") || key.startsWith("XDG_")) env.remove(key);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
    env.insert("XDG_DATA_HOME", home_.filePath("data"));
    for (const QString& e : extra) env.insert(e.section('=', 0, 0), e.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProgram(QM_APP_PATH);
    process_.start();
  }
  ~AppProcess() {
    process_.kill();
    process_.waitForFinished(kHungMs);
  }
  bool started() { return process_.waitForStarted(kHungMs); }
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
  QTemporaryDir home_;
  QProcess process_;
};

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

}  // namespace
