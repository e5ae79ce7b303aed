/*
 * Hands the icon name to native code through a method channel on iOS; elsewhere it returns at
 * once.
 */
#include "companions/app_icon.h"

#include "platform/nativechannel.h"
#include "platform/platforminfo.h"

namespace qm {

void AppIcon::setLauncherIcon(const QString& iconname) {
  if (!platform::isIOS()) return;
  platform::MethodChannel(QStringLiteral("appIconChannel")).invokeMethod(QStringLiteral("changeIcon"), iconname);
}

}  // namespace qm
