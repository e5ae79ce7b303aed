#pragma once
// The real app, started by a test in a home of its own, and the ways a test
// reaches it from outside: its signal masks in /proc, and keys through Qt's
// VNC platform, the one way in without a display server, bound to loopback.
#include <signal.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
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

namespace qmtest {

inline constexpr int kHungMs = 60000;

// A port no one listens on now, for the app's VNC server.
inline quint16 freePort() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// True when something listens on `port` and each such socket is bound to a
// loopback address, as the kernel lists them (in hex, as stored).
inline bool listensOnLoopbackOnly(quint16 port) {
  const std::set<std::string> loopback = {"0100007F", "00000000000000000000000001000000",
                                          "0000000000000000FFFF00000100007F"};
  int listening = 0;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      const auto colon = local.rfind(':');
      if (state != "0A" || colon == std::string::npos || std::stoul(local.substr(colon + 1), nullptr, 16) != port)
        continue;
      ++listening;
      if (!loopback.count(local.substr(0, colon))) return false;
    }
  }
  return listening > 0;
}

// Just enough of a VNC viewer (protocol 3.3, no security, raw pixels) to see
// the window painted and to type keys.
class VncKeyboard {
 public:
  bool connectTo(quint16 port) {
    const bool connected = QTest::qWaitFor(
        [&] {
          socket_.abort();
          socket_.connectToHost(QHostAddress::LocalHost, port);
          return socket_.waitForConnected(1000);
        },
        kHungMs);
    if (!connected) return false;
    const QByteArray version = read(12);
    if (!version.startsWith("RFB ")) return false;
    socket_.write(version);
    if (read(4) != QByteArray::fromHex("00000001")) return false;  // no security
    socket_.write(QByteArray(1, '\1'));                            // shared
    const QByteArray init = read(24);
    if (init.size() < 24) return false;
    width_ = qFromBigEndian<quint16>(init.constData());
    height_ = qFromBigEndian<quint16>(init.constData() + 2);
    bytesPerPixel_ = static_cast<unsigned char>(init[4]) / 8;
    read(qFromBigEndian<quint32>(init.constData() + 20));  // its name
    // Its own pixel format, then raw pixels: the server sends nothing before both.
    socket_.write(QByteArray(4, '\0') + init.mid(4, 16));
    socket_.write(QByteArray::fromHex("0200000100000000"));
    return bytesPerPixel_ > 0;
  }
  // Until a whole frame shows more than one colour: the window has painted.
  bool painted() {
    return QTest::qWaitFor([&] { return colours(width_, height_) > 1; }, kHungMs);
  }
  // Presses and releases each key, then asks for a frame: its answer comes
  // once the app has read the keys, which reach their widget before the
  // app reads anything sent later.
  bool type(std::initializer_list<quint32> keysyms) {
    for (quint32 key : keysyms)
      for (char down : {'\1', '\0'}) {
        QByteArray event(8, '\0');
        event[0] = 4;
        event[1] = down;
        qToBigEndian(key, event.data() + 4);
        socket_.write(event);
      }
    return colours(1, 1) == 1;
  }
  // Whether a frame comes when asked for: the app's event loop runs. It
  // may hold more than was asked for, what has changed since the last.
  bool answers() { return colours(1, 1) > 0; }

 private:
  QByteArray read(qint64 n) {
    QByteArray out;
    const QDeadlineTimer deadline(kHungMs);
    while (out.size() < n && !deadline.hasExpired()) {
      if (!socket_.bytesAvailable() && !socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
      out += socket_.read(n - out.size());
    }
    return out;
  }
  // How many colours the top left w x h of the screen shows; 0 when no
  // frame came.
  int colours(int w, int h) {
    QByteArray request(10, '\0');
    request[0] = 3;  // not incremental: answered at once
    qToBigEndian<quint16>(w, request.data() + 6);
    qToBigEndian<quint16>(h, request.data() + 8);
    socket_.write(request);
    const QByteArray head = read(4);
    if (head.size() < 4 || head[0] != 0) return 0;
    std::set<QByteArray> seen;
    for (int r = qFromBigEndian<quint16>(head.constData() + 2); r > 0; --r) {
      const QByteArray rect = read(12);
      if (rect.size() < 12) return 0;
      const qint64 bytes = qint64(qFromBigEndian<quint16>(rect.constData() + 4)) *
                           qFromBigEndian<quint16>(rect.constData() + 6) * bytesPerPixel_;
      const QByteArray pixels = read(bytes);
      if (pixels.size() < bytes) return 0;
      for (qint64 at = 0; at < bytes; at += bytesPerPixel_ * 97) seen.insert(pixels.mid(at, bytesPerPixel_));
    }
    return static_cast<int>(seen.size());
  }

  QTcpSocket socket_;
  int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
};

// Tab, then Down on what that reaches, a few times: a slider or a drop-down
// among them takes another value, whatever the order of the stops.
inline constexpr quint32 kTab = 0xff09, kDown = 0xff54;

// Whether a signal is set in one of the masks of /proc/PID/status ("SigIgn",
// "SigCgt", "ShdPnd").
inline bool inMask(qint64 pid, const std::string& mask, int sig) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(mask + ":")) return (std::stoull(line.substr(mask.size() + 1), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// The real app in a home of its own.
class RealApp {
 public:
  RealApp() {
    env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : env.keys())
      if (key.startsWith("QM_") || key.startsWith("XDG_")) env.remove(key);
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    // The VNC server listens on loopback only (see tests/loopbackbind.cpp);
    // a sanitizer's runtime then no longer comes first, which it would refuse.
    const QString preload = env.value("LD_PRELOAD");
    env.insert("LD_PRELOAD", QMTEST_LOOPBACK_BIND + (preload.isEmpty() ? QString() : ":" + preload));
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
    process.setProcessChannelMode(QProcess::MergedChannels);
  }

  // Starts the app, waits for its window and changes the build by keys.
  testing::AssertionResult startAndChange() {
    const quint16 port = freePort();
    if (!port) return testing::AssertionFailure() << "no free port";
    if (!start(vncPlatform(port))) return testing::AssertionFailure() << "not started";
    return changeThrough(port);
  }
  static QString vncPlatform(quint16 port) { return QString("vnc:size=1280x800:port=%1").arg(port); }
  // Waits for the window of an app started on vncPlatform(port) and changes
  // the build by keys.
  testing::AssertionResult changeThrough(quint16 port) {
    if (!keys_.connectTo(port)) return testing::AssertionFailure() << "no VNC connection";
    if (!listensOnLoopbackOnly(port)) return testing::AssertionFailure() << "VNC listens beyond loopback";
    if (!keys_.painted()) return testing::AssertionFailure() << "window not painted";
    if (!keys_.type({kTab, kDown, kTab, kDown, kTab, kDown, kTab, kDown}))
      return testing::AssertionFailure() << "keys not read";
    return testing::AssertionSuccess();
  }
  // Whether the window still answers: its event loop runs.
  bool answers() { return keys_.answers(); }
  // Starts the app on the offscreen platform, with no socket of Qt's (its
  // network layer ignores SIGPIPE for itself once it has one, as the VNC
  // platform's), and waits until it has taken the end signals.
  testing::AssertionResult startUntouched() {
    if (!start("offscreen")) return testing::AssertionFailure() << "not started";
    if (!QTest::qWaitFor([&] { return inMask(process.processId(), "SigCgt", SIGTERM); }, kHungMs))
      return testing::AssertionFailure() << "SIGTERM not taken";
    return testing::AssertionSuccess();
  }

  // Signals the app while it runs: its id is 0 once it has ended, and
  // kill(0) would signal this test's own process group.
  void send(int sig) {
    const qint64 pid = process.processId();
    ASSERT_GT(pid, 0) << "the app has ended; not sent: " << sigabbrev_np(sig);
    ASSERT_EQ(kill(static_cast<pid_t>(pid), sig), 0);
  }

  // The build the next start reads.
  std::string storedBuild() const {
    const QSettings stored(home.filePath("config/Quellmark/Quellmark.conf"), QSettings::IniFormat);
    return stored.value("savedstate").toString().toStdString();
  }
  // The changed build is stored, whole.
  bool storedTheChange() const {
    const std::string code = storedBuild();
    qm::CalcState next;
    return !code.empty() && code != qm::exportdata(qm::CalcState{}) && qm::setbuild(next, code).ok;
  }
  std::string output() { return process.readAll().toStdString(); }

  QTemporaryDir home;
  QProcessEnvironment env;
  QString program = QM_APP_PATH;
  // Runs in the child between fork and exec.
  std::function<void()> inChild;
  QProcess process;

  // Starts the app on `platform` and waits until it runs.
  bool start(const QString& platform) {
    env.insert("QT_QPA_PLATFORM", platform);
    process.setProcessEnvironment(env);
    // As a terminal starts it, whatever this test's own start left ignored
    // (a background job ignores SIGINT, nohup SIGHUP); then the case's own.
    process.setChildProcessModifier([this] {
      for (int sig : {SIGTERM, SIGINT, SIGHUP}) signal(sig, SIG_DFL);
      if (inChild) inChild();
    });
    process.start(program, {});
    return process.waitForStarted(kHungMs);
  }

 private:
  VncKeyboard keys_;
};

}  // namespace qmtest
