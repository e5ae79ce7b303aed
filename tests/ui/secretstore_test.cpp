// The secret store against the desktop's keyring, in a probe process of its
// own: with no session bus it falls back to memory and says so once; with a
// keyring daemon on a private session bus (where one is installed) a secret
// outlives the process that wrote it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct ProbeRun {
  int exitCode = -1;
  QString out;
  QString err;
};

ProbeRun run(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  ProbeRun r;
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    r.err = "timed out";
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// A home of its own, so no real keyring or preferences are touched.
QProcessEnvironment isolated(const QTemporaryDir& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_CONFIG_HOME", home.path() + "/config");
  env.insert("XDG_RUNTIME_DIR", home.path());
  env.insert("XDG_CURRENT_DESKTOP", "");
  env.remove("DISPLAY");
  return env;
}

TEST(SecretStoreTest, WithoutAKeyringTheSessionKeepsSecretsInMemoryAndSaysSoOnce) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  QProcessEnvironment env = isolated(home);
  env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus");
  const ProbeRun r =
      run(QM_SECRET_PROBE_PATH,
          {"read", "cookie", "write", "cookie", "c=1", "read", "cookie", "remove", "cookie", "read", "cookie"}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "read cookie absent\nwrote cookie\nread cookie=c=1\nremoved cookie\nread cookie absent\nmemory\n");
  EXPECT_EQ(r.err.count("no keyring service"), 1) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("c=1"));
}

TEST(SecretStoreTest, ThroughAKeyringASecretOutlivesTheProcess) {
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  const QString daemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
  if (session.isEmpty() || daemon.isEmpty()) GTEST_SKIP() << "needs dbus-run-session and gnome-keyring-daemon";
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // A private bus with a keyring daemon unlocked by a throwaway password; the
  // probe runs three times: write, read in a new process, remove.
  const QString probe = QM_SECRET_PROBE_PATH;
  const QString script = QString(
                             "printf test | '%1' --unlock --components=secrets >/dev/null 2>&1 || exit 3\n"
                             "'%2' write cookie 's=2; t=3' && '%2' read cookie && '%2' remove cookie read cookie\n")
                             .arg(daemon, probe);
  const ProbeRun r = run(session, {"--", "sh", "-c", script}, isolated(home));
  if (r.exitCode == 3) GTEST_SKIP() << "the keyring daemon did not start here: " << r.err.toStdString();
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out,
            "wrote cookie\npersistent\n"
            "read cookie=s=2; t=3\npersistent\n"
            "removed cookie\nread cookie absent\npersistent\n");
  EXPECT_FALSE(r.err.contains("no keyring service")) << r.err.toStdString();
}

}  // namespace
