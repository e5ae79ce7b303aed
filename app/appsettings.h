#pragma once
// Reads the app's settings from the environment and the settings file.
#include <QString>

#include "appcore/settings.h"

namespace qm {

// The settings file: $QM_SETTINGS_FILE, else settings.json in the folder of
// the app's preferences (~/.config/Quellmark on Linux). A missing file is
// fine.
QString settingsFilePath();
AppSettings loadAppSettings();

}  // namespace qm
