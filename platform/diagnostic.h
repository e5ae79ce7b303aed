#pragma once
// Diagnostic lines of the platform stand-ins. The app points them at its
// console; until then they go to Qt's log.
#include <functional>

#include <QString>

namespace qm::platform {

void diagnostic(const QString& line);
void setDiagnosticSink(std::function<void(const QString&)> sink);

}  // namespace qm::platform
