// Says console lines and Qt messages with the console set up as the app's
// main sets it up, then ends one way or another, for the console's tests:
//   qm_console_probe SAY N END
// SAY: "lines" (N console lines), "wide" (N console lines of some 2,000
// characters, 6 KB in UTF-8), "paced" (the same, 20 ms apart), "both" (N console lines and N Qt
// warnings, alternately), "threads" (50 N console lines on one thread
// while another says N Qt warnings of 20,000 characters each), "pairs"
// (the same, with N warnings of two lines each), "glib" (N console lines,
// each followed by a warning of GLib's old log and one of its structured
// log, as GTK and GIO say them), "apart" (console lines on this thread,
// each timed, for up to 3 s, while another thread says warnings of 20,000
// characters without end: N lines at most; "apart-warnings" the same with
// the roles turned round; the count, the median and the longest time in
// microseconds go to descriptor 3 as "N MEDIAN LONGEST"), "teardown" (N
// wide lines, then the end begins as an end signal begins it, then 2 N more);
// END: "return", "exit" (_exit), "abort", "terminate" (an exception nobody
// catches), "fatal" (qFatal), "segv" (a write through a null pointer).
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include "shell/standardstreams.h"
#include "widgets/console.h"

int main(int argc, char** argv) {
  qm::settleStandardStreams();
  qm::takeStandardError();
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: %s lines|wide|paced|both|threads|pairs|glib|apart|apart-warnings|teardown N "
                 "return|exit|abort|terminate|fatal|segv\n",
                 argv[0]);
    return 2;
  }
  const std::string say = argv[1], end = argv[3];
  const int n = std::atoi(argv[2]);
  QCoreApplication app(argc, argv);
  if (say == "threads" || say == "pairs") {
    std::thread warnings([n, say] {
      const QByteArray wide(20000, 'w');
      for (int i = 0; i < n; ++i) {
        if (say == "pairs")
          qWarning("warning %d\nand its second line", i);
        else
          qWarning("warning %d %s", i, wide.constData());
      }
    });
    // Fifty lines to a warning: lines come all the while warnings are said.
    for (int i = 0; i < 50 * n; ++i) qm::consoleLine(QStringLiteral("line %1 of %2").arg(i).arg(50 * n));
    warnings.join();
  } else if (say == "glib") {
    // GLib is in the process through Qt; its log, as a library calls it.
    struct Field {
      const char* key;
      const void* value;
      ssize_t length;
    };
    using Log = void (*)(const char*, int, const char*, ...);
    using Structured = void (*)(int, const Field*, std::size_t);
    const auto log = reinterpret_cast<Log>(dlsym(RTLD_DEFAULT, "g_log"));
    const auto structured = reinterpret_cast<Structured>(dlsym(RTLD_DEFAULT, "g_log_structured_array"));
    if (!log || !structured) return 3;
    constexpr int kWarning = 1 << 4;
    for (int i = 0; i < n; ++i) {
      qm::consoleLine(QStringLiteral("line %1 of %2").arg(i).arg(n));
      log("Probe", kWarning, "old warning %d of %d", i, n);
      const std::string message = "structured warning " + std::to_string(i) + " of " + std::to_string(n);
      const Field fields[] = {{"PRIORITY", "4", -1}, {"GLIB_DOMAIN", "Probe", -1}, {"MESSAGE", message.c_str(), -1}};
      structured(kWarning, fields, 3);
    }
  }
  if (say == "apart" || say == "apart-warnings") {
    const bool timeLines = say == "apart";
    std::atomic<bool> done{false};
    std::thread other([&] {
      const QByteArray wide(20000, 'w');
      const QString wideLine(20000, u'c');
      while (!done) {
        if (timeLines)
          qWarning("warning %s", wide.constData());
        else
          qm::consoleLine(wideLine);
      }
    });
    // Once the other stream's backlog is full and its lines wait their turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> micros;
    const auto from = std::chrono::steady_clock::now();
    while (static_cast<int>(micros.size()) < n && std::chrono::steady_clock::now() - from < std::chrono::seconds(3)) {
      const auto before = std::chrono::steady_clock::now();
      if (timeLines)
        qm::consoleLine(QStringLiteral("line %1").arg(micros.size()));
      else
        qWarning("short warning %d", static_cast<int>(micros.size()));
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    const std::string figures = std::to_string(micros.size()) + " " +
                                std::to_string(sorted.empty() ? 0.0 : sorted[sorted.size() / 2]) + " " +
                                std::to_string(sorted.empty() ? 0.0 : sorted.back()) + "\n";
    [[maybe_unused]] const ssize_t w = write(3, figures.data(), figures.size());
    // The other thread may wait on its reader: it is not waited for.
    _exit(0);
  }
  if (say == "teardown") {
    const QString wideText(1900, QChar(0x8a9e));
    for (int i = 0; i < n; ++i) qm::consoleLine(QStringLiteral("before %1 ").arg(i) + wideText);
    qm::beginConsoleEnd();
    for (int i = 0; i < 2 * n; ++i) qm::consoleLine(QStringLiteral("torn down %1 ").arg(i) + wideText);
  }
  const bool wide = say == "wide" || say == "paced";
  for (int i = 0; i < n && (say == "lines" || say == "both" || wide); ++i) {
    if (say == "paced") std::this_thread::sleep_for(std::chrono::milliseconds(20));
    qm::consoleLine(QStringLiteral("line %1 of %2").arg(i).arg(n) + (wide ? QString(1900, QChar(0x8a9e)) : QString()));
    if (say == "both") qWarning("warning %d of %d", i, n);
  }
  if (end == "exit") _exit(0);
  if (end == "abort") std::abort();
  if (end == "terminate") throw std::runtime_error("nobody catches this");
  if (end == "fatal") qFatal("fatal after %d", n);
  if (end == "segv") {
    // Not null: a sanitizer build checks a null store and reports it
    // instead of the fault.
    volatile int* volatile nowhere = reinterpret_cast<int*>(64);
    *nowhere = n;
  }
  return 0;
}
