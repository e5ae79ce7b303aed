/*
 * Keeps one recorder for all channels; while it is set, invokeMethod() hands it the call and
 * reports success.
 */
#include "platform/nativechannel.h"

#include "platform/diagnostic.h"

namespace qm::platform {

namespace {
std::function<void(const ChannelCall&)>& recorder() {
  static std::function<void(const ChannelCall&)> r;
  return r;
}
}  // namespace

bool MethodChannel::invokeMethod(const QString& method, const QString& argument) const {
  if (recorder()) {
    recorder()({name_, method, argument});
    return true;
  }
  diagnostic("no native handler for " + name_ + "." + method);
  return false;
}

// An empty function ends the recording, and calls then return false again.
void setChannelRecorder(std::function<void(const ChannelCall&)> r) { recorder() = std::move(r); }

}  // namespace qm::platform
