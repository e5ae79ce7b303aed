// The real app where its preferences cannot be written whole: under a
// file-size limit (SIGXFSZ at its default, or ignored as a launcher may leave
// it), and on a disk with a page or two left. It lives and ends with status
// 0, tells the failure, leaves the build stored before byte for byte and
// nothing beside it, and the next start restores that build.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include "appcore/buildcode.h"
#include "calc/state.h"
#include "tests/ui/file_state.h"
#include "tests/ui/real_app.h"

namespace {

using qmtest::bytesOf;
using qmtest::entries;
using qmtest::kHungMs;
using qmtest::RealApp;

// A build the user stored before, with saved builds beside it, as a user's
// file holds them: some 5 KB, more than a page.
std::string seedPreferences(const QString& path) {
  qm::CalcState earlier;
  earlier.level = 70;
  const QString code = QString::fromStdString(qm::exportdata(earlier));
  QSettings prefs(path, QSettings::IniFormat);
  prefs.setValue("savedstate", code);
  prefs.setValue("items", QStringList{code, code});
  prefs.sync();
  EXPECT_EQ(prefs.status(), QSettings::NoError);
  return code.toStdString();
}

// The app, ended: it lived to end with status 0, told the failed store, and
// left the file before as it was, alone in its folder.
void expectTheFileBefore(RealApp& app, const QString& path, const QByteArray& before, const QStringList& beside) {
  const std::string output = app.output();
  EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit) << "ended by " << app.process.exitCode() << "\n" << output;
  EXPECT_EQ(app.process.exitCode(), 0) << output;
  EXPECT_NE(output.find("autosave failed"), std::string::npos) << output;
  EXPECT_EQ(bytesOf(path), before);
  EXPECT_EQ(entries(QFileInfo(path).path()), beside);
}

// The next start, with room, restores the build stored before.
void expectTheNextStartRestores(RealApp& app, const QString& path, const std::string& earlier) {
  ASSERT_TRUE(app.startUntouched());
  ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
  ASSERT_TRUE(app.process.waitForFinished(kHungMs));
  const std::string output = app.output();
  EXPECT_EQ(output.find("not restored"), std::string::npos) << output;
  EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("savedstate").toString().toStdString(), earlier) << output;
}

enum class End { Term, AutosaveTickThenTerm };

struct LimitCase {
  const char* name;
  void (*disposition)(int);
  End end;
};

void runUnderALimit(const LimitCase& c) {
  SCOPED_TRACE(c.name);
  RealApp app;
  const QString path = app.home.filePath("config/Quellmark/Quellmark.conf");
  const std::string earlier = seedPreferences(path);
  const QByteArray before = bytesOf(path);
  const QStringList beside = entries(QFileInfo(path).path());
  // Below the file's size, above what the settings' lock file takes.
  const rlim_t limit = static_cast<rlim_t>(before.size() / 2);
  app.inChild = [limit, disposition = c.disposition] {
    struct rlimit r = {};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
    signal(SIGXFSZ, disposition);
  };
  ASSERT_TRUE(app.startAndChange());
  if (c.end == End::AutosaveTickThenTerm) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.process.peek(1 << 20).contains("autosave failed"); }, kHungMs))
        << app.output();
    ASSERT_TRUE(app.answers());
  }
  ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
  ASSERT_TRUE(app.process.waitForFinished(kHungMs));
  expectTheFileBefore(app, path, before, beside);
  app.inChild = nullptr;
  expectTheNextStartRestores(app, path, earlier);
}

TEST(StoreLimits, UnderAFileSizeLimitTheEndKeepsTheBuildStoredBefore) {
  for (const LimitCase& c :
       {LimitCase{"SIGXFSZ at its default", SIG_DFL, End::Term}, LimitCase{"SIGXFSZ ignored", SIG_IGN, End::Term}})
    runUnderALimit(c);
}

// The first autosave tick comes some 15 s after the start.
TEST(StoreLimits, UnderAFileSizeLimitTheAutosaveKeepsTheBuildStoredBefore) {
  for (const LimitCase& c : {LimitCase{"SIGXFSZ at its default", SIG_DFL, End::AutosaveTickThenTerm},
                             LimitCase{"SIGXFSZ ignored", SIG_IGN, End::AutosaveTickThenTerm}})
    runUnderALimit(c);
}

// A mount namespace of its own, held by a child that waits in it, with a
// small tmpfs over `folder`: the test reaches the tmpfs through the child's
// /proc root, the app joins the namespace as it starts. Needs root.
class SmallDisk {
 public:
  SmallDisk(const QString& folder, const char* options) : folder_(folder) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    const QByteArray where = QFile::encodeName(folder);
    holder_ = fork();
    if (holder_ == 0) {
      const char ok = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                      mount("tmpfs", where.constData(), "tmpfs", 0, options) == 0;
      if (write(ready[1], &ok, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char ok = 0;
    mounted_ = holder_ > 0 && read(ready[0], &ok, 1) == 1 && ok;
    close(ready[0]);
    if (mounted_) namespace_ = open(("/proc/" + std::to_string(holder_) + "/ns/mnt").c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~SmallDisk() {
    if (namespace_ >= 0) close(namespace_);
    if (holder_ > 0 && kill(holder_, SIGKILL) == 0) waitpid(holder_, nullptr, 0);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_ && namespace_ >= 0; }
  // A path of the tmpfs as this process reaches it.
  QString seen(const QString& name) const { return QString("/proc/%1/root%2/%3").arg(holder_).arg(folder_, name); }
  // For the app's child, between fork and exec.
  std::function<void()> join() const {
    return [fd = namespace_] { setns(fd, CLONE_NEWNS); };
  }
  // Fills the disk with a file of its own until `pages` pages are left.
  bool leave(int pages) {
    QFile filler(seen("filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray page(4096, 'f');
    while (filler.write(page) == page.size()) {
    }
    return filler.resize(filler.size() - qint64(pages) * page.size());
  }

 private:
  QString folder_;
  pid_t holder_ = -1;
  int namespace_ = -1;
  bool mounted_ = false;
};

// An X server of the test's own with a window manager on it, which closes
// the window that has the focus on Alt+F4, as a desktop does.
class Desktop {
 public:
  ~Desktop() {
    for (QProcess* p : {&manager_, &server_}) {
      p->kill();
      p->waitForFinished(kHungMs);
    }
  }
  // Empty when it runs; else why not.
  std::string start() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb"), openbox = QStandardPaths::findExecutable("openbox");
    xdotool_ = QStandardPaths::findExecutable("xdotool");
    if (xvfb.isEmpty() || openbox.isEmpty() || xdotool_.isEmpty())
      return "Xvfb, openbox and xdotool are needed for a window closed by Alt+F4";
    server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!QTest::qWaitFor([&] { return server_.canReadLine(); }, kHungMs)) return "Xvfb did not start";
    display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    manager_.setProcessEnvironment(env);
    manager_.start(openbox, {});
    // Its own windows are there once it manages the screen.
    if (!xdotool({"search", "--sync", "--classname", "^OPENBOX"})) return "openbox did not start";
    return {};
  }
  const QString& display() const { return display_; }
  bool xdotool(const QStringList& args) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    run.setProcessEnvironment(env);
    run.start(xdotool_, args);
    return run.waitForFinished(kHungMs) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
  }

 private:
  QProcess server_, manager_;
  QString xdotool_, display_;
};

enum class DiskEnd { Term, AltF4 };

// A page or two left: the settings' lock file takes one, and the new file
// gets none or is cut at a page; the end, by a signal or by the window
// closed, keeps the build stored before.
TEST(StoreLimits, OnADiskWithAPageOrTwoLeftTheEndKeepsTheBuildStoredBefore) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs in a mount namespace of its own needs root";
  struct Case {
    const char* name;
    int pagesLeft;
    DiskEnd end;
  };
  const Case cases[] = {
      {"one page left, the lock file takes it; TERM", 1, DiskEnd::Term},
      {"two pages left, the file cut at one; TERM", 2, DiskEnd::Term},
      {"one page left; Alt+F4", 1, DiskEnd::AltF4},
      {"two pages left; Alt+F4", 2, DiskEnd::AltF4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desktop desktop;
    if (c.end == DiskEnd::AltF4) {
      const std::string why = desktop.start();
      if (!why.empty()) GTEST_SKIP() << why;
    }
    RealApp app;
    const QString folder = app.home.filePath("config/Quellmark");
    ASSERT_TRUE(QDir().mkpath(folder));
    SmallDisk disk(folder, "size=64k");
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs in a mount namespace of its own: " << std::strerror(errno);
    const QString path = disk.seen("Quellmark.conf");
    const std::string earlier = seedPreferences(path);
    const QByteArray before = bytesOf(path);
    ASSERT_GT(before.size(), 4096);
    ASSERT_TRUE(disk.leave(c.pagesLeft));
    const QStringList beside = entries(QFileInfo(path).path());
    app.inChild = disk.join();
    if (c.end == DiskEnd::Term) {
      ASSERT_TRUE(app.startAndChange());
      ASSERT_NO_FATAL_FAILURE(app.send(SIGTERM));
    } else {
      app.env.insert("DISPLAY", desktop.display());
      ASSERT_TRUE(app.start("xcb"));
      // On a loaded machine the window manager may not take the activation
      // at the first try.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return desktop.xdotool(
                {"search", "--sync", "--onlyvisible", "--name", "^Quellmark$", "windowactivate", "--sync"});
          },
          kHungMs))
          << app.output();
      ASSERT_TRUE(
          desktop.xdotool({"key", "--delay", "100", "Tab", "Down", "Tab", "Down", "Tab", "Down", "Tab", "Down"}))
          << app.output();
      // The window goes before xdotool is through with it: what it says of
      // that is no failure.
      desktop.xdotool({"key", "alt+F4"});
    }
    ASSERT_TRUE(app.process.waitForFinished(kHungMs));
    expectTheFileBefore(app, path, before, beside);
    QFile::remove(disk.seen("filler"));
    expectTheNextStartRestores(app, path, earlier);
  }
}

}  // namespace
