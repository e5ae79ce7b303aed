#include "widgets/console.h"

#include <algorithm>
#include <cstdio>

#include <QLoggingCategory>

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
  std::fflush(stdout);
}

Q_LOGGING_CATEGORY(qmDebug, "qm.debug", QtWarningMsg)

void debugLine(const QString& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  if (qmDebug().isDebugEnabled()) consoleLine(line);
}

void setConsoleSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

QString consoleSafe(const std::string& text, int maxBytes) {
  const auto n = static_cast<qsizetype>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(maxBytes)));
  QString t = QString::fromUtf8(text.data(), n);
  for (QChar& c : t) {
    switch (c.category()) {
      case QChar::Other_Control:
      case QChar::Other_Format:  // U+202E and the other direction marks
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        c = ' ';
        break;
      default:
        break;
    }
  }
  return t;
}

}  // namespace qm
