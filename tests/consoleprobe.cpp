// Says console lines and Qt messages with the console set up as the app's
// main sets it up, then ends one way or another, for the console's tests:
//   qm_console_probe SAY N END
// SAY: "lines" (N console lines), "both" (N console lines and N Qt
// warnings, alternately), "threads" (50 N console lines on one thread
// while another says N Qt warnings of 20,000 characters each); END: "return", "exit" (_exit), "abort",
// "terminate" (an exception nobody catches), "fatal" (qFatal).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include "shell/standardstreams.h"
#include "widgets/console.h"

int main(int argc, char** argv) {
  qm::settleStandardStreams();
  qm::takeStandardError();
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s lines|both|threads N return|exit|abort|terminate|fatal\n", argv[0]);
    return 2;
  }
  const std::string say = argv[1], end = argv[3];
  const int n = std::atoi(argv[2]);
  QCoreApplication app(argc, argv);
  if (say == "threads") {
    std::thread warnings([n] {
      const QByteArray wide(20000, 'w');
      for (int i = 0; i < n; ++i) qWarning("warning %d %s", i, wide.constData());
    });
    // Fifty lines to a warning: lines come all the while warnings are said.
    for (int i = 0; i < 50 * n; ++i) qm::consoleLine(QStringLiteral("line %1 of %2").arg(i).arg(50 * n));
    warnings.join();
  }
  for (int i = 0; i < n && say != "threads"; ++i) {
    qm::consoleLine(QStringLiteral("line %1 of %2").arg(i).arg(n));
    if (say == "both") qWarning("warning %d of %d", i, n);
  }
  if (end == "exit") _exit(0);
  if (end == "abort") std::abort();
  if (end == "terminate") throw std::runtime_error("nobody catches this");
  if (end == "fatal") qFatal("fatal after %d", n);
  return 0;
}
