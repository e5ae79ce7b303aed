/*
 * Names the platform from an override if one is set, else from Qt's system information.
 */
#include "platform/platforminfo.h"

#include <QString>
#include <QSysInfo>

namespace qm::platform {

namespace {
std::optional<OsKind>& overridden() {
  static std::optional<OsKind> os;
  return os;
}
}  // namespace

OsKind currentOs() {
  if (overridden()) return *overridden();
  const QString product = QSysInfo::productType();
  if (product == "android") return OsKind::Android;
  if (product == "ios") return OsKind::IOS;
  if (product == "macos" || product == "osx") return OsKind::MacOS;
  if (product == "windows") return OsKind::Windows;
  // On a Linux desktop productType() names the distribution, such as "ubuntu", so the kernel
  // decides. Android runs on a Linux kernel too, so its product test has to come first.
  const QString kernel = QSysInfo::kernelType();
  if (kernel == "linux") return OsKind::Linux;
  if (kernel.contains("fuchsia")) return OsKind::Fuchsia;
  return OsKind::Other;
}

void overrideOs(std::optional<OsKind> os) { overridden() = os; }

}  // namespace qm::platform
