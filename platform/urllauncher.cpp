#include "platform/urllauncher.h"

#include <QDesktopServices>

namespace qm::platform {

namespace {

UrlLauncher desktop() {
  UrlLauncher l;
  // The desktop opens web addresses with the browser; other schemes are not
  // offered to it at all.
  l.canLaunch = [](const QUrl& url) {
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
  };
  l.launch = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  return l;
}

UrlLauncher& current() {
  static UrlLauncher l = desktop();
  return l;
}

}  // namespace

const UrlLauncher& urlLauncher() { return current(); }

void setUrlLauncher(UrlLauncher launcher) { current() = launcher.launch ? std::move(launcher) : desktop(); }

}  // namespace qm::platform
