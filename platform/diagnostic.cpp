/*
 * Hands each line to the sink if one is set, else to Qt's log; setting an empty function restores
 * the log.
 */
#include "platform/diagnostic.h"

#include <QDebug>

namespace qm::platform {

namespace {
std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
}  // namespace

void diagnostic(const QString& line) {
  if (sink())
    sink()(line);
  else
    qInfo().noquote() << line;
}

void setDiagnosticSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

}  // namespace qm::platform
