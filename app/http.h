#pragma once
// HTTP on the UI thread: one GET with a transfer time-out, its reply handed to
// a callback as a plain record. The callback does not run once its context
// object is gone.
#include <functional>

#include <QObject>
#include <QString>

#include "app/core/startupreplies.h"

class QNetworkAccessManager;

namespace qm {

class HttpClient : public QObject {
  Q_OBJECT
 public:
  HttpClient(int timeoutMs, const QString& userAgent, QObject* parent = nullptr);

  using Callback = std::function<void(const HttpReply&)>;
  // Only http and https addresses are requested; any other ends at once with
  // status 0 and an error.
  void get(const QString& url, QObject* context, Callback done);

  QNetworkAccessManager* manager() const { return nam_; }
  int timeoutMs() const { return timeoutMs_; }

 private:
  QNetworkAccessManager* nam_;
  int timeoutMs_;
  QString userAgent_;
};

}  // namespace qm
