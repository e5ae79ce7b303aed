#pragma once
// Diagnostics: plain text lines on the console. Tests may catch them.
#include <functional>

#include <QString>

namespace qm {

void consoleLine(const QString& line);
// Replaces the console while set (tests); pass nullptr to restore it.
void setConsoleSink(std::function<void(const QString&)> sink);

}  // namespace qm
