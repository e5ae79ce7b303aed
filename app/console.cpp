/*
 * Prints diagnostic lines as UTF-8 on stdout, or passes them to one shared sink while that is set.
 */
#include "app/console.h"

#include <cstdio>

namespace qm {

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
}  // namespace

void consoleLine(const QString& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
  std::fputc('\n', stdout);
  // Flushed so a line shows at once when stdout is a pipe.
  std::fflush(stdout);
}

void setConsoleSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

}  // namespace qm
