#pragma once
// Diagnostics: plain text lines on the console. Tests may catch them.
// Nothing here waits for the console's reader: a line it does not take is
// dropped (see ConsoleWriter).
#include <functional>
#include <string>

#include <QString>

namespace qm {

// Every line is written as one line: control, format and separator
// characters are escaped (a line feed as backslash-n, ESC as backslash-x1b)
// and a line past 2000 characters is cut.
void consoleLine(const QString& line);
// Waits a moment for the lines handed over so far to be written: at the end,
// so that a reader sees the last ones. Never longer than 100 ms once the
// reader takes nothing, nor 500 ms in all.
void flushConsole();
// Sends Qt's own messages (its warnings, a plugin's) to the standard error
// the same way, in the format Qt gives them.
void takeQtMessages();
// A developer's trace line (values read from a build, the tick of the
// autosave): printed only while the logging category "qm.debug" is on
// (QT_LOGGING_RULES="qm.debug.debug=true": a rule names the category, then the type); a test's sink sees it always.
void debugLine(const QString& line);
// Replaces the console while set (tests); pass nullptr to restore it.
void setConsoleSink(std::function<void(const QString&)> sink);

// A text from outside (a server's) made safe for one console line: at most
// `maxBytes` of it, bad UTF-8 replaced, and control, format (bidirectional
// overrides among them) and line-separator characters turned into blanks.
QString consoleSafe(const std::string& text, int maxBytes = 200);

}  // namespace qm
