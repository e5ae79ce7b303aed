#pragma once
// Diagnostics: plain text lines on the console. Tests may catch them.
//
// The console's rule, for whatever a user points standard output and error
// at (a terminal, a file, a pipe, one pipe for both, a journal's socket):
// - Whole: a line (a message of several lines too) reaches its stream in
//   one piece, or in pieces with no other line of the app's between them.
// - In order: lines appear in the order they were said, across both
//   streams where those are one object (2>&1, one terminal).
// - In time: a line is written on the thread that says it, before the call
//   returns, whenever its stream can take it then; so the lines said just
//   before an abort, a crash, a fatal Qt warning or an _exit are there, and
//   those said while the app tears down reach a file. A terminal the app
//   cannot reopen (another user's, a pty's master side) is the exception:
//   any write may hold there, so its own thread writes it (and stops a
//   piece its reader has taken nothing of for the stall). When the process
//   dies of a signal (an abort, GLib's trap, a crash), a stream's own
//   thread gets up to the stall to write what waits for a reader that
//   takes, and the process then dies as it would have; what waits at an
//   _exit is lost.
// - Never held: the thread that speaks waits for a reader that takes
//   nothing only past the backlog (below), and then no longer than the
//   stall; it never waits on a write to a terminal that may hold it, nor on
//   the reader of the other stream where the two are two objects. No
//   signal a write raises reaches it (a file at its size limit, a pipe
//   without a reader: the line is dropped and the app goes on) but
//   SIGTTOU: a background job on a terminal set to `tostop` stops, as the
//   terminal's owner asked.
// - A line that meets a full reader waits in a queue, later lines behind it,
//   until the reader takes again. Past 1 MiB waiting, whoever says the next
//   line waits its turn while the reader keeps taking, so a reader that
//   keeps reading, however slowly, gets every line. One seen to take
//   nothing for kConsoleStall (250 ms: five times the pause of a log reader
//   that wakes every 50 ms) loses the lines waiting and those said until it
//   takes again; once it does, the drop is told first, in lines ("console:
//   12 lines dropped; the reader did not keep up"). What "seen to take"
//   means for a pipe, a terminal and a socket: see consoleroutes.h.
// - The end waits kConsoleEnd in all at most, from when it begins (an end
//   signal, the event loop's return, flushConsole: whichever comes first) to
//   the exit, every wait included: flushConsole's, the exit handler's, and
//   a line's past the backlog said as the app tears down. A reader that
//   takes nothing costs it at most the stall. What still waits a stall
//   before the bound is dropped, and the last stall is the drop note's, so
//   a reader that keeps reading gets it; a drop owed from before is told
//   the same way. Each stream is settled on its own: a cut is told on each.
//
// The rules are plain logic given a clock (consolerules.h); the routes that
// write are in consoleroutes.h; ConsoleWriter runs them.
#include <chrono>
#include <functional>
#include <string>

#include <QString>

namespace qm {

constexpr std::chrono::milliseconds kConsoleStall{250};
constexpr std::chrono::milliseconds kConsoleEnd{10'000};

// Every line is written as one line: control, format and separator
// characters are escaped (a line feed as backslash-n, ESC as backslash-x1b)
// and a line past 2000 characters is cut.
void consoleLine(const QString& line);
// The end: waits for what is still queued for a slow reader while it keeps
// taking, and tells a drop, within the end's bound (see above). Lines said
// later get the rest of that bound when the process exits.
void flushConsole();
// The end begins now, unless it has: from here on every wait of the
// console keeps the end's bound. Async-signal-safe: an end signal's handler
// calls it.
void beginConsoleEnd() noexcept;
// Makes stdio's standard error a stream of the console, line-buffered, for
// the rest of the process: Qt's messages, printed by Qt's own handler as
// Qt prints them (QT_MESSAGE_PATTERN, %{backtrace}, a fatal warning before
// its abort), GLib's (GTK's, through Qt's theme), printed by GLib's own
// writer, and any library's keep the rule above. Takes the signals a
// process dies of, to give the console's threads their time first (see
// "In time"), then hands each on to the handler there was before, or to
// its default. Called once, first in main.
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
