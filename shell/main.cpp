#include <cstdio>
#include <memory>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include "app/mainwindow.h"
#include "app/transport.h"
#include "shell/application.h"
#include "shell/endsignals.h"
#include "shell/standardstreams.h"
#include "widgets/console.h"
#include "widgets/wholefile.h"

namespace {

// Milliseconds since the process started (Linux), or -1.
qint64 msSinceProcessStart() {
  QFile stat("/proc/self/stat"), uptime("/proc/uptime");
  if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
  QByteArray s = stat.readAll();
  int close = s.lastIndexOf(')');
  if (close < 0) return -1;
  QList<QByteArray> fields = s.mid(close + 2).split(' ');
  // Field 22 (starttime) is the 20th after the command name.
  if (fields.size() < 20) return -1;
  double startTicks = fields[19].toDouble();
  double up = uptime.readAll().split(' ').value(0).toDouble();
  long hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0) return -1;
  return static_cast<qint64>((up - startTicks / hz) * 1000.0);
}

// Reports the time to the first painted frame of the window and quits.
class FirstPaintProbe : public QObject {
 public:
  FirstPaintProbe(QWidget* window, const QElapsedTimer& sinceMain) : sinceMain_(sinceMain) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && !done_) {
      done_ = true;
      // Report after the paint event has been handled and flushed.
      QTimer::singleShot(0, [this] {
        qm::consoleLine(QString("first paint after %1 ms (%2 ms since process start)")
                            .arg(sinceMain_.elapsed())
                            .arg(msSinceProcessStart()));
        QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  const QElapsedTimer& sinceMain_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  qm::settleStandardStreams();
  qm::takeStandardError();
  QElapsedTimer sinceMain;
  sinceMain.start();
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QCoreApplication::setOrganizationName("Quellmark");
  QCoreApplication::setApplicationName("Quellmark");
  // A store that a crash or a kill cut short is undone before anything reads
  // the preferences; one whose failure left Qt holding changes, at the end.
  const QString preferences = QSettings().fileName();
  qm::settleKeptFile(preferences);

  qm::AppOptions options = qm::defaultAppOptions();
  qm::debugLine("settings: " + QString::fromStdString(qm::describeSettings(options.settings)));
  int code = 0;
  // Taken before the window exists, and kept until the process ends: a
  // signal then waits for the event loop, or is not needed.
  qm::EndSignals endSignals;
  {
    qm::Application shell(options);
    std::unique_ptr<FirstPaintProbe> probe;
    if (qEnvironmentVariable("QM_EXIT_AFTER_FIRST_PAINT") == "1")
      probe = std::make_unique<FirstPaintProbe>(&shell.window(), sinceMain);
    shell.start();
    code = app.exec();
    // Whatever ended the loop, the end begins: the console keeps its bound
    // from here through the teardown.
    qm::beginConsoleEnd();
  }
  qm::settleKeptFile(preferences);
  // Only now, and never waited for long: a console that is full or gone
  // can hold up neither the store nor the end.
  endSignals.tellEnd();
  qm::flushConsole();
  // All the shell saves is saved once it has gone; a network library still
  // loading would hold an ordinary exit until its load ends.
  if (qm::transportLeftLoading()) {
    std::fflush(nullptr);
    qm::flushConsole();
    _exit(code);
  }
  return code;
}
