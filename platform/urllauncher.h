#pragma once
// The URL launcher: asks whether an address can be opened and opens it in
// the system browser. Tests put a recording stand-in in its place.
#include <functional>

#include <QUrl>

namespace qm::platform {

struct UrlLauncher {
  std::function<bool(const QUrl&)> canLaunch;
  std::function<bool(const QUrl&)> launch;
};

// The launcher in use; the desktop's unless replaced.
const UrlLauncher& urlLauncher();
// Replaces the launcher; an empty one brings the desktop's back.
void setUrlLauncher(UrlLauncher launcher);

}  // namespace qm::platform
