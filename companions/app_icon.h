#pragma once
// The launcher icon: on iOS the native side changes it over "appIconChannel".
#include <QString>

namespace qm {

struct AppIcon {
  // Calls changeIcon with the icon's name on iOS; does nothing elsewhere.
  static void setLauncherIcon(const QString& iconname);
};

}  // namespace qm
