// Widget tests run offscreen, with preferences in a temporary folder and
// secrets in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/secretstore.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir prefs;
  QStandardPaths::setTestModeEnabled(true);
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, prefs.path());
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  QCoreApplication::setOrganizationName("QuellmarkTests");
  QCoreApplication::setApplicationName("QuellmarkTests");
  // Tests never touch the desktop's keyring.
  qm::platform::SecretStore::instance().useMemoryOnly();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
