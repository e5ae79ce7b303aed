#pragma once
// Which platform the app runs on, asked at run time.
#include <optional>

#include "platform/oskind.h"

namespace qm::platform {

OsKind currentOs();
inline bool isIOS() { return currentOs() == OsKind::IOS; }
inline bool isMobile() { return currentOs() == OsKind::IOS || currentOs() == OsKind::Android; }
// Tests pose as another platform; nullopt ends that.
void overrideOs(std::optional<OsKind> os);

}  // namespace qm::platform
