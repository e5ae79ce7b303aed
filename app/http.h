#pragma once
// The one HTTP client of the app (UI thread). Every request goes through it,
// and it applies the same rules to all of them:
//  - only http and https addresses are requested, each as it is printed:
//    one reading of it builds both;
//  - the user agent (the client's, or the request's own);
//  - one time-out for the whole request, from send to last byte, redirects
//    included;
//  - a size limit on the body, unpacked (a larger reply fails as "too large"),
//    and on the header section;
//  - a nesting check on the body before any caller parses it as JSON;
//  - redirects only to http or https on the same scheme, host and port.
// Whatever ends a request, its connection is closed unless its reply came
// whole (app/transport.h). The reply comes to the callback as a plain
// record. A request ends with its context object: its transfer is dropped and
// its connection closed, and no redirect is followed for it; nor does any
// callback run once the client is gone. The transport, and the network
// library under it, is loaded on the transport's own thread when the first
// request is asked (or, held, when the client is let); the request waits
// there, never in get() or post(). The client keeps each request's deadline
// itself too, whatever the transport does; and a callback, with what it
// holds, is freed on the client's thread. See also appcore/reply.h.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "appcore/reply.h"

class QTimerEvent;
class QUrl;

namespace qm {

class Transport;
struct TransferResult;

struct HttpOptions {
  // A body larger than this fails with HttpFailure::TooLarge.
  qint64 maxBytes = static_cast<qint64>(kDefaultMaxReplyBytes);
  // Empty: the client's user agent.
  QString userAgent;
  // Extra request headers (name, value).
  QList<std::pair<QByteArray, QByteArray>> headers;
  // For requests that carry a secret: https only (plain http only to a
  // loopback address); otherwise HttpFailure::Insecure and nothing is sent.
  bool secureOnly = false;
  // A body nested deeper fails with HttpFailure::TooDeep; 0 skips the check.
  int maxJsonDepth = kMaxJsonDepth;
};

class HttpClient : public QObject {
  Q_OBJECT
 public:
  HttpClient(int timeoutMs, const QString& userAgent, QObject* parent = nullptr);
  // Ends every request still open, closing its connection.
  ~HttpClient() override;

  using Callback = std::function<void(const HttpReply&)>;
  void get(const QString& url, QObject* context, Callback done, HttpOptions options = {});
  void post(const QString& url, const QByteArray& body, QObject* context, Callback done, HttpOptions options = {});

  int timeoutMs() const { return timeoutMs_; }
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  const QString& userAgent() const { return userAgent_; }
  // Requests sent whose callback has not run yet and whose context is still there.
  int inFlight() const { return inFlight_; }

  // Holds the transport back: requests asked meanwhile wait (their deadlines
  // running) until releaseTransport(). The app holds it until its window has
  // first painted, so that loading the network library costs the start
  // nothing.
  void holdTransport() { held_ = true; }
  void releaseTransport();

  // True when a secret may be sent to the address: https, or http to a
  // loopback address.
  static bool isSecureAddress(const QUrl& url);
  // True when a redirect from `from` to `to` stays on one scheme, host and port.
  static bool sameOrigin(const QUrl& from, const QUrl& to);
  // What is requested for an address: the parts parseWebUrl reads, put
  // together again without the fragment; nullopt for any other address.
  static std::optional<std::string> requestUrl(const QString& address);

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Exchange;
  void send(bool isPost, const QString& url, const QByteArray& body, QObject* context, Callback done,
            const HttpOptions& options);
  void fail(HttpFailure failure, const QString& why, QObject* context, Callback done);
  void ask(const std::shared_ptr<Exchange>& ex);
  // Ends a request whose context went, cancelling its transfer.
  void end(const std::shared_ptr<Exchange>& ex);
  // A transfer's result, come from the transport's thread.
  void arrived(quint64 serial, TransferResult result);
  void settle(const std::shared_ptr<Exchange>& ex, TransferResult result);
  void finish(const std::shared_ptr<Exchange>& ex, HttpReply reply);
  // Takes the request out of the open ones, its deadline with it.
  void close(Exchange& ex);

  std::unique_ptr<Transport> transport_;
  bool held_ = false;
  std::vector<quint64> waiting_;  // asked while held
  bool toldNotLoaded_ = false;
  // The requests asked and not ended, by serial: the transport's callbacks
  // carry only the serial, so what a caller gave is freed here.
  std::map<quint64, std::shared_ptr<Exchange>> open_;
  quint64 lastSerial_ = 0;
  int timeoutMs_;
  QString userAgent_;
  int inFlight_ = 0;
};

}  // namespace qm
