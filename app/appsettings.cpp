#include "app/appsettings.h"

#include <QFile>
#include <QStandardPaths>

#include "widgets/console.h"

namespace qm {

QString settingsFilePath() {
  QByteArray fromEnv = qgetenv(kSettingsFileEnv);
  if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/settings.json";
}

AppSettings loadAppSettings() {
  std::string text;
  QFile f(settingsFilePath());
  if (f.exists()) {
    if (f.open(QIODevice::ReadOnly))
      text = f.readAll().toStdString();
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
