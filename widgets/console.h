#pragma once
// Diagnostics: plain text lines on the console. Tests may catch them.
//
// The console's rule, for whatever a user points standard output and error
// at (a terminal, a file, a pipe, one pipe for both, a journal's socket):
// - Whole: a line (a Qt message of several lines too) reaches its stream in
//   one piece; no other line lands inside it.
// - In order: lines appear in the order they were said, across both
//   streams where those are one object (2>&1, one terminal).
// - In time: a line is written on the thread that says it, before the call
//   returns, whenever its stream can take it then; so the lines said just
//   before an abort, a crash, a fatal Qt warning or an _exit are there, and
//   those said while the app tears down reach a file.
// - Never held: nothing here waits for a reader that takes nothing. A line
//   that meets a full reader waits in a queue, later lines behind it, until
//   the reader reads again. A reader that keeps reading, however slowly,
//   gets every line: past 1 MiB waiting, whoever says the next line waits
//   its turn while the reader takes. "Keeps reading" is a line, or 4 KiB,
//   within each kConsoleStall (250 ms: five times the pause of a log reader
//   that wakes every 50 ms); one that takes less loses the lines waiting
//   and those said until it reads again, and the drop is then told on it
//   once ("console: 12 lines dropped; the reader did not keep up"). See
//   ConsoleWriter.
#include <chrono>
#include <functional>
#include <string>

#include <QString>

namespace qm {

constexpr std::chrono::milliseconds kConsoleStall{250};

// Every line is written as one line: control, format and separator
// characters are escaped (a line feed as backslash-n, ESC as backslash-x1b)
// and a line past 2000 characters is cut.
void consoleLine(const QString& line);
// At the end, waits for the lines still queued for a slow reader while it
// keeps taking them: no longer than the stall once it takes nothing, nor
// 10 s in all. Lines said later get the same wait when the process exits.
void flushConsole();
// Makes stdio's standard error a stream of the console, line-buffered, for
// the rest of the process: Qt's messages, printed by Qt's own handler as
// Qt prints them (QT_MESSAGE_PATTERN, %{backtrace}, a fatal warning before
// its abort), and any library's, keep the rule above. Called once, first in
// main.
void takeStandardError();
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
