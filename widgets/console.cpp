#include "widgets/console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include <QLoggingCategory>

#include "appcore/invisible.h"
#include "widgets/consolewriter.h"

namespace qm {

namespace {
// Made with the first line and kept until the process ends: a thread of its
// may still wait on a reader then, and a handler of a dying process asks it.
std::atomic<ConsoleWriter*> made{nullptr};
// When the end began, as steady_clock's count, should it begin before the
// first line; 0 before.
std::atomic<std::int64_t> endAskedAt{0};
ConsoleWriter& console() {
  static ConsoleWriter* const writer = [] {
    auto* w =
        new ConsoleWriter({STDOUT_FILENO, STDERR_FILENO}, ConsoleLimits{.stall = kConsoleStall, .end = kConsoleEnd});
    made = w;
    if (const std::int64_t at = endAskedAt.load()) w->beginEnd(ConsoleTime(ConsoleClock::duration(at)));
    return w;
  }();
  return *writer;
}
// Qt's longest message in one write, as its handler prints it.
constexpr std::size_t kMessageBuffer = 64 * 1024;

std::function<void(const QString&)>& sink() {
  static std::function<void(const QString&)> s;
  return s;
}
// One console line, whatever it carries: a setting or a server's text can
// neither start a line of its own, move the cursor, colour the terminal nor
// turn the text round; a huge one is cut.
constexpr qsizetype kMaxLineChars = 2000;

QString oneSafeLine(const QString& line) {
  const bool needsWork = line.size() > kMaxLineChars || std::any_of(line.begin(), line.end(), [](QChar c) {
                           const auto cat = c.category();
                           return cat == QChar::Other_Control || cat == QChar::Other_Format ||
                                  cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph || c.isSurrogate();
                         });
  if (!needsWork) return line;
  QString out;
  out.reserve(std::min(line.size(), kMaxLineChars) + 16);
  qsizetype chars = 0;
  const QList<uint> points = line.left(kMaxLineChars * 2).toUcs4();
  for (uint cp : points) {
    if (chars >= kMaxLineChars) break;
    ++chars;
    switch (QChar::category(static_cast<char32_t>(cp))) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        if (cp == '\n')
          out += QStringLiteral("\\n");
        else if (cp == '\r')
          out += QStringLiteral("\\r");
        else if (cp == '\t')
          out += QStringLiteral("\\t");
        else if (cp < 0x100)
          out += QStringLiteral("\\x%1").arg(cp, 2, 16, QChar('0'));
        else
          out += QStringLiteral("\\u{%1}").arg(cp, 4, 16, QChar('0'));
        break;
      default: out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    }
  }
  if (chars < static_cast<qsizetype>(points.size()) || line.size() > kMaxLineChars * 2)
    out += QStringLiteral("... (%1 characters in all)").arg(line.size());
  return out;
}
}  // namespace

void consoleLine(const QString& raw) {
  const QString line = oneSafeLine(raw);
  if (sink()) {
    sink()(line);
    return;
  }
  QByteArray utf8 = line.toUtf8();
  utf8 += '\n';
  ConsoleWriter& writer = console();
  // Where both streams are one object, under standard error's lock: a
  // message printed there in more than one write (stdio writes one of
  // several lines up to its last inner line feed, then the rest) has no
  // line of this inside it. Where they are two, a line here never waits on
  // the other's reader.
  static const bool oneObject = writer.oneObject(STDOUT_FILENO, STDERR_FILENO);
  if (oneObject) flockfile(stderr);
  writer.write(STDOUT_FILENO, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (oneObject) funlockfile(stderr);
}

void flushConsole() {
  if (ConsoleWriter* w = made.load()) w->end();
}

void beginConsoleEnd() noexcept {
  std::int64_t none = 0;
  endAskedAt.compare_exchange_strong(none, std::max<std::int64_t>(1, ConsoleClock::now().time_since_epoch().count()));
  if (ConsoleWriter* w = made.load()) w->beginEnd(ConsoleTime(ConsoleClock::duration(endAskedAt.load())));
}

namespace {
ssize_t toStandardError(void*, const char* text, std::size_t size) {
  console().write(STDERR_FILENO, std::string_view(text, size));
  // Taken, whether its reader got it or not: stdio has nothing to try again.
  return static_cast<ssize_t>(size);
}
}  // namespace

namespace {
// The signals a process dies of with no say of its own: an abort (a fatal Qt
// message, QT_FATAL_WARNINGS, an exception nobody catches), GLib's trap, a
// crash.
constexpr int kDyingSignals[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGILL, SIGFPE};
struct sigaction dyingBefore[std::size(kDyingSignals)];

// What a stream's own thread still has to write reaches a reader that takes,
// within the stall; then the process dies as it would have: by the handler
// there was before, or by the default action, with its status and its core.
void onDying(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  if (const ConsoleWriter* w = made.load()) w->letThreadsWrite();
  for (std::size_t i = 0; i < std::size(kDyingSignals); ++i)
    if (kDyingSignals[i] == sig) sigaction(sig, &dyingBefore[i], nullptr);
  // A fault is raised again by its instruction once this returns, with all
  // it tells; a trap is past its instruction, and a signal sent is sent
  // once: raised again here, it comes as this returns.
  if (sig == SIGTRAP || info->si_code <= 0) raise(sig);
  errno = saved;
}

void takeDyingSignals() {
  struct sigaction action = {};
  action.sa_sigaction = onDying;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (std::size_t i = 0; i < std::size(kDyingSignals); ++i) sigaction(kDyingSignals[i], &action, &dyingBefore[i]);
}
}  // namespace

void takeStandardError() {
  cookie_io_functions_t io = {};
  io.write = toStandardError;
  FILE* through = fopencookie(nullptr, "w", io);
  if (!through) return;
  // A line to a write: Qt's handler prints a message and its line feed in
  // one call. Of its own: stdio would pick a buffer of 8 KiB.
  static char buffer[kMessageBuffer];
  setvbuf(through, buffer, _IOLBF, sizeof buffer);
  // Its descriptor is standard error's, where it writes: a library that
  // asks (GLib's log writer refuses a stream without one, and tells a
  // journal or a terminal by it) writes here as it did to stdio's own.
  // stdio writes a stream of this kind through its functions alone.
  through->_fileno = STDERR_FILENO;
  std::fflush(stderr);
  stderr = through;
  std::atexit([] {
    if (ConsoleWriter* w = made.load()) w->end();
  });
  takeDyingSignals();
}

Q_LOGGING_CATEGORY(qmDebug, "qm.debug", QtWarningMsg)

void debugLine(const QString& line) {
  if (sink()) {
    sink()(oneSafeLine(line));
    return;
  }
  if (qmDebug().isDebugEnabled()) consoleLine(line);
}

void setConsoleSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

QString consoleSafe(const std::string& text, int maxBytes) {
  const auto n = static_cast<qsizetype>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxBytes)));
  const QString t = QString::fromUtf8(text.data(), n);
  // By code point: an invisible character past U+FFFF is two UTF-16 units.
  QString out;
  out.reserve(t.size());
  for (const char32_t cp : t.toUcs4()) out += isInvisible(cp) ? QString(QChar(u' ')) : QString::fromUcs4(&cp, 1);
  return out;
}

}  // namespace qm
