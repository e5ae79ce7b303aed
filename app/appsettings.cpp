#include "app/appsettings.h"

#include <optional>

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include "app/regularfile.h"
#include "widgets/console.h"

namespace qm {

namespace {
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
    // A FIFO would hold the start until something wrote to it.
    const RegularFileRead read = readRegularFile(f.fileName(), static_cast<qint64>(kMaxSettingsFileBytes));
    if (read.status == RegularFileRead::Status::Read)
      text = read.bytes.toStdString();
    else if (read.status == RegularFileRead::Status::TooLarge)
      // Never read: a text past the cap stands for it, which readSettings
      // refuses by its size with the warning it gives any such file.
      text.assign(kMaxSettingsFileBytes + 1, ' ');
    else if (read.status == RegularFileRead::Status::NotRegular)
      consoleLine("settings file not read: it is not a regular file: " + f.fileName());
    else
      consoleLine("settings file unreadable: " + f.fileName());
  }
  SettingsResult r = readSettings(text, [](const char* name) -> std::optional<std::string> {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name).toStdString();
  });
  if (!r.warning.empty()) consoleLine("settings: " + QString::fromStdString(r.warning));
  return r.settings;
}

}  // namespace qm
