#include "widgets/console.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <unistd.h>

#include <QLoggingCategory>

#include "appcore/invisible.h"
#include "widgets/consolewriter.h"

namespace qm {

namespace {
// The writers of standard output and error, each made with its first line
// and kept until the process ends: it may still wait on its reader then.
struct Writer {
  const int fd;
  std::once_flag made;
  std::atomic<ConsoleWriter*> writer{nullptr};
};
Writer streams[] = {{STDOUT_FILENO, {}, {}}, {STDERR_FILENO, {}, {}}};

ConsoleWriter& writerOf(Writer& s) {
  std::call_once(s.made, [&s] { s.writer = new ConsoleWriter(s.fd); });
  return *s.writer;
}
ConsoleWriter& out() { return writerOf(streams[0]); }
ConsoleWriter& err() { return writerOf(streams[1]); }
// At the end, a reader that takes the last lines gets them; one that takes
// nothing holds the end no longer than kStall.
constexpr std::chrono::milliseconds kStall{100}, kFlushLimit{500};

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
  out().write(utf8.toStdString());
}

void flushConsole() {
  for (Writer& s : streams)
    if (ConsoleWriter* w = s.writer.load()) w->flush(kStall, kFlushLimit);
}

namespace {
void qtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // As Qt's own handler writes it, the pattern and its filters too.
  const QString formatted = qFormatLogMessage(type, context, message);
  if (formatted.isNull()) return;
  QByteArray text = formatted.toLocal8Bit();
  text += '\n';
  err().write(text.toStdString());
  // Qt aborts once this returns.
  if (type == QtFatalMsg) err().flush(kStall, kFlushLimit);
}
}  // namespace

void takeQtMessages() { qInstallMessageHandler(qtMessage); }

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
