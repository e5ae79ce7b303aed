#pragma once
// Named channels to native code ("AppWidgetChannel", "appIconChannel"). A
// Linux desktop has no native side: a call reaches the recorder when one is
// set (tests), else it fails with a console line naming the method only,
// never its argument.
#include <functional>

#include <QString>

namespace qm::platform {

struct ChannelCall {
  QString channel;
  QString method;
  QString argument;
};

class MethodChannel {
 public:
  explicit MethodChannel(QString name) : name_(std::move(name)) {}
  const QString& name() const { return name_; }
  // Sends one call with one text argument; the result is not used. False
  // when no native handler took it.
  bool invokeMethod(const QString& method, const QString& argument) const;

 private:
  QString name_;
};

// Every call of every channel goes to the recorder while one is set.
void setChannelRecorder(std::function<void(const ChannelCall&)> recorder);

}  // namespace qm::platform
