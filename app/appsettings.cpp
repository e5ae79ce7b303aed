#include "app/appsettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "widgets/console.h"

namespace qm {

namespace {
// The file's first `maxBytes` bytes, when it is a regular file. It is opened
// without waiting and checked before any read: a FIFO would hold the start
// until something wrote to it, a device would be read for ever.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    consoleLine("settings file unreadable: " + path);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    consoleLine("settings file not read: it is not a regular file: " + path);
    return std::nullopt;
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    consoleLine("settings file unreadable: " + path);
    return std::nullopt;
  }
  return f.read(maxBytes);
}

// The folder of the app's own preferences file, ~/.config/<organisation>.
QString configFolder() {
  const QString org = QCoreApplication::organizationName();
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
         (org.isEmpty() ? QCoreApplication::applicationName() : org);
}
}  // namespace

QString settingsFilePath() {
  QByteArray fromEnv = qgetenv(kSettingsFileEnv);
  if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
  return configFolder() + "/settings.json";
}

AppSettings loadAppSettings() {
  std::string text;
  QFile f(settingsFilePath());
  // Earlier builds read a file one folder deeper; say so rather than ignore
  // it without a word.
  const QString deeper = configFolder() + "/" + QCoreApplication::applicationName() + "/settings.json";
  if (qEnvironmentVariableIsEmpty(kSettingsFileEnv) && QFile::exists(deeper))
    consoleLine("settings file not read: " + deeper + "; the settings file is " + f.fileName());
  if (f.exists()) {
    // One byte past the cap is enough to refuse it: a huge file is never read
    // whole (a growing file reports no final size).
    if (std::optional<QByteArray> bytes = readRegularFile(f.fileName(), static_cast<qint64>(kMaxSettingsFileBytes) + 1))
      text = bytes->toStdString();
  }
  SettingsResult r = readSettings(text, [](const char* name) -> std::optional<std::string> {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
  });
  if (!r.warning.empty()) consoleLine("settings: " + QString::fromStdString(r.warning));
  return r.settings;
}

}  // namespace qm
