#include "app/http.h"

#include <algorithm>
#include <chrono>

#include <QHostAddress>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

#include "appcore/urls.h"
#include "app/transport.h"
#include "widgets/console.h"

namespace qm {

namespace {

// At most this many redirects, all on the first address's origin.
constexpr int kMaxRedirects = 5;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// One request, through its redirects.
struct HttpClient::Exchange {
  bool post = false;
  QByteArray body;
  HttpOptions options;
  QPointer<QObject> guard;
  Callback done;
  std::chrono::steady_clock::time_point deadline;
  QUrl first;       // the address first asked, whose origin redirects keep
  std::string url;  // the address asked now
  QString shown;    // the first address as the console prints it
  int redirects = 0;
  quint64 serial = 0;             // its key among the open requests
  Transport::Id transfer = 0;     // the transfer asked now
  int timer = 0;                  // its deadline, kept by the client
  QMetaObject::Connection watch;  // ends the request when its context goes
  bool ended = false;             // answered, or its context went
};

HttpClient::HttpClient(int timeoutMs, const QString& userAgent, QObject* parent)
    : QObject(parent), timeoutMs_(timeoutMs), userAgent_(userAgent) {}

// The transport goes first: once it has, nothing it posted can still come.
HttpClient::~HttpClient() { transport_.reset(); }

void HttpClient::get(const QString& url, QObject* context, Callback done, HttpOptions options) {
  send(false, url, {}, context, std::move(done), options);
}

void HttpClient::post(const QString& url, const QByteArray& body, QObject* context, Callback done,
                      HttpOptions options) {
  send(true, url, body, context, std::move(done), options);
}

bool HttpClient::isSecureAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme == "https") return true;
  if (scheme != "http") return false;
  const QString host = url.host();
  if (host.compare("localhost", Qt::CaseInsensitive) == 0) return true;
  QHostAddress address;
  return address.setAddress(host) && address.isLoopback();
}

std::optional<std::string> HttpClient::requestUrl(const QString& address) {
  const std::optional<WebUrl> u = parseWebUrl(address.toStdString());
  if (!u) return std::nullopt;
  return requestForm(*u);
}

bool HttpClient::sameOrigin(const QUrl& from, const QUrl& to) {
  const QString scheme = from.scheme().toLower();
  const int defaultPort = scheme == "https" ? 443 : 80;
  return to.scheme().toLower() == scheme && to.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
         to.port(defaultPort) == from.port(defaultPort);
}

void HttpClient::fail(HttpFailure failure, const QString& why, QObject* context, Callback done) {
  QPointer<QObject> guard(context);
  HttpReply r;
  r.failure = failure;
  r.error = why.toStdString();
  ++inFlight_;
  QTimer::singleShot(0, this, [this, guard, done = std::move(done), r] {
    --inFlight_;
    if (guard) done(r);
  });
}

void HttpClient::send(bool isPost, const QString& url, const QByteArray& body, QObject* context, Callback done,
                      const HttpOptions& options) {
  // One reading of the address builds both what is printed of it and what is asked.
  const std::optional<WebUrl> parsed = parseWebUrl(url.toStdString());
  if (!parsed) {
    consoleLine("request refused: not an http or https address");
    fail(HttpFailure::BadAddress, "not an http or https address", context, std::move(done));
    return;
  }
  auto ex = std::make_shared<Exchange>();
  ex->url = requestForm(*parsed);
  ex->first = QUrl(qs(ex->url), QUrl::StrictMode);
  ex->shown = qs(outwardForm(*parsed, false));
  if (options.secureOnly && !isSecureAddress(ex->first)) {
    consoleLine("request refused: " + ex->shown + " is not a secure address");
    fail(HttpFailure::Insecure, "not a secure address", context, std::move(done));
    return;
  }
  ex->post = isPost;
  ex->body = body;
  ex->options = options;
  ex->guard = context;
  ex->done = std::move(done);
  ex->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  ex->serial = ++lastSerial_;
  open_.emplace(ex->serial, ex);
  // The transport ends a transfer at its deadline; the client does too, so
  // that one that never answers cannot hold the request.
  ex->timer = startTimer(std::max(timeoutMs_, 0), Qt::PreciseTimer);
  ++inFlight_;
  if (context) {
    // The request ends with its context: its transfer is dropped, its
    // connection closed, and nothing more is read or followed for it.
    std::weak_ptr<Exchange> weak = ex;
    ex->watch = connect(context, &QObject::destroyed, this, [this, weak] {
      if (const std::shared_ptr<Exchange> gone = weak.lock()) end(gone);
    });
  }
  ask(ex);
}

void HttpClient::ask(const std::shared_ptr<Exchange>& ex) {
  TransferRequest t;
  t.url = ex->url;
  t.post = ex->post;
  t.body = ex->body.toStdString();
  t.userAgent = (ex->options.userAgent.isEmpty() ? userAgent_ : ex->options.userAgent).toStdString();
  for (const auto& [name, value] : ex->options.headers) t.headers.push_back((name + ": " + value).toStdString());
  t.deadline = ex->deadline;
  t.maxBytes = static_cast<std::size_t>(std::max<qint64>(ex->options.maxBytes, 0));
  if (held_) {
    waiting_.push_back(ex->serial);
    return;
  }
  // Returns at once: the library is loaded on the transport's own thread.
  if (!transport_) transport_ = openTransport();
  // The result comes on the transport's thread and is settled on this one.
  // Only the serial goes there: the caller's callback stays here.
  const quint64 serial = ex->serial;
  ex->transfer = transport_->start(std::move(t), [this, serial](TransferResult r) {
    QMetaObject::invokeMethod(
        this, [this, serial, r = std::move(r)]() mutable { arrived(serial, std::move(r)); }, Qt::QueuedConnection);
  });
}

void HttpClient::releaseTransport() {
  if (!held_) return;
  held_ = false;
  // In the order asked; one that ended meanwhile is not asked.
  for (const quint64 serial : std::exchange(waiting_, {}))
    if (const auto it = open_.find(serial); it != open_.end()) {
      const std::shared_ptr<Exchange> ex = it->second;
      ask(ex);
    }
}

void HttpClient::arrived(quint64 serial, TransferResult result) {
  const auto it = open_.find(serial);
  // A request that ended (its context went, its deadline passed) drops what was on its way.
  if (it == open_.end()) return;
  const std::shared_ptr<Exchange> ex = it->second;
  settle(ex, std::move(result));
}

void HttpClient::timerEvent(QTimerEvent* event) {
  const auto it = std::find_if(open_.begin(), open_.end(),
                               [id = event->timerId()](const auto& open) { return open.second->timer == id; });
  if (it == open_.end()) {
    QObject::timerEvent(event);
    return;
  }
  const std::shared_ptr<Exchange> ex = it->second;
  if (transport_) transport_->cancel(ex->transfer);
  TransferResult late;
  late.end = TransferResult::End::TimedOut;
  settle(ex, std::move(late));
}

void HttpClient::close(Exchange& ex) {
  if (ex.timer) killTimer(ex.timer);
  ex.timer = 0;
  open_.erase(ex.serial);
}

void HttpClient::end(const std::shared_ptr<Exchange>& ex) {
  if (ex->ended) return;
  ex->ended = true;
  --inFlight_;
  if (transport_) transport_->cancel(ex->transfer);
  close(*ex);
}

void HttpClient::settle(const std::shared_ptr<Exchange>& ex, TransferResult result) {
  // A request whose context went ended then: what was on its way is dropped.
  if (ex->ended) return;
  HttpReply r;
  using End = TransferResult::End;
  switch (result.end) {
    case End::Reply:
      if (ex->options.maxJsonDepth > 0 && !jsonNestedWithin(result.body, ex->options.maxJsonDepth)) {
        r.failure = HttpFailure::TooDeep;
        break;
      }
      r.status = static_cast<int>(result.status);
      r.body = std::move(result.body);
      break;
    case End::Redirect: {
      if (result.location.empty()) {
        r.failure = HttpFailure::NoRedirectAddress;
        r.refusedStatus = static_cast<int>(result.status);
        break;
      }
      const QUrl to = QUrl(qs(ex->url)).resolved(QUrl(qs(result.location), QUrl::StrictMode));
      const std::optional<WebUrl> next =
          to.isValid() ? parseWebUrl(to.toString(QUrl::FullyEncoded).toStdString()) : std::nullopt;
      if (!next) {
        r.failure = HttpFailure::RedirectNotWeb;
      } else if (!sameOrigin(ex->first, to)) {
        r.failure = HttpFailure::Redirect;
      } else if (++ex->redirects > kMaxRedirects) {
        r.failure = HttpFailure::TooManyRedirects;
      } else {
        // As browsers do: a 303, and a 301 or 302 to a POST, is followed by a GET.
        if (result.status == 303 || (ex->post && (result.status == 301 || result.status == 302))) {
          ex->post = false;
          ex->body.clear();
        }
        ex->url = requestForm(*next);
        ask(ex);
        return;
      }
      break;
    }
    case End::Interim:
      r.failure = HttpFailure::InterimReply;
      r.refusedStatus = static_cast<int>(result.status);
      break;
    case End::Incomplete: r.failure = HttpFailure::Incomplete; break;
    case End::TooLarge: r.failure = HttpFailure::TooLarge; break;
    case End::TimedOut: r.failure = HttpFailure::TimedOut; break;
    case End::Unreadable: r.failure = HttpFailure::Unreadable; break;
    case End::Failed:
      r.failure = HttpFailure::Network;
      r.error = std::move(result.error);
      break;
    case End::Unavailable:
      if (!toldNotLoaded_) consoleLine("network library not loaded: " + qs(result.error));
      toldNotLoaded_ = true;
      r.failure = HttpFailure::Network;
      r.error = "The network library could not be loaded";
      break;
  }
  if (r.failure != HttpFailure::None && r.failure != HttpFailure::Network) {
    r.error = failureReason(r);
    consoleLine("request refused: " + ex->shown + ": " + qs(r.error));
  }
  finish(ex, std::move(r));
}

void HttpClient::finish(const std::shared_ptr<Exchange>& ex, HttpReply reply) {
  if (ex->ended) return;
  ex->ended = true;
  disconnect(ex->watch);
  close(*ex);
  --inFlight_;
  if (ex->guard) ex->done(reply);
}

}  // namespace qm
