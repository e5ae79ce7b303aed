#include "app/http.h"

#include <algorithm>
#include <memory>

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/core/urls.h"
#include "widgets/console.h"

namespace qm {

namespace {

// At most this many redirects, all on the first address's origin.
constexpr int kMaxRedirects = 5;

// Qt's buffer of a reply (compressed as it came, when it did). Smaller
// buffers stall Qt's unpacking of a compressed reply before its own bomb
// check (at 10 MB unpacked) can end it.
constexpr qint64 kReadBufferBytes = 16 * 1024 * 1024;

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::optional<QUrl> builtUrl(const WebUrl& u) {
  QUrl url;
  url.setScheme(qs(u.scheme));
  if (!u.userInfo.empty()) url.setUserInfo(qs(u.userInfo), QUrl::TolerantMode);
  url.setHost(qs(u.host), QUrl::StrictMode);
  const int port = u.port.empty() ? -1 : std::stoi(u.port);
  url.setPort(port);
  url.setPath(qs(u.path), QUrl::TolerantMode);
  if (!u.query.empty()) url.setQuery(qs(u.query), QUrl::TolerantMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  // An IPv6 address may come back written another way; a name only in
  // another case.
  bool sameHost = false;
  if (u.host.front() == '[') {
    const QHostAddress given(qs(u.host.substr(1, u.host.size() - 2)));
    sameHost = !given.isNull() && given.isEqual(QHostAddress(url.host()));
  } else {
    sameHost = url.host(QUrl::FullyEncoded).compare(qs(u.host), Qt::CaseInsensitive) == 0;
  }
  const bool samePath = url.path(QUrl::FullyDecoded) == QUrl::fromPercentEncoding(QByteArray::fromStdString(u.path));
  if (!sameHost || url.port() != port || !samePath) return std::nullopt;
  return url;
}

}  // namespace

HttpClient::HttpClient(int timeoutMs, const QString& userAgent, QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs), userAgent_(userAgent) {}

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

std::optional<QUrl> HttpClient::requestUrl(const QString& address) {
  const std::optional<WebUrl> u = parseWebUrl(address.toStdString());
  return u ? builtUrl(*u) : std::nullopt;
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
  QTimer::singleShot(0, this, [guard, done = std::move(done), r] {
    if (guard) done(r);
  });
}

void HttpClient::send(bool isPost, const QString& url, const QByteArray& body, QObject* context, Callback done,
                      const HttpOptions& options) {
  // One reading of the address builds both what is printed of it and what is asked.
  const std::optional<WebUrl> parsed = parseWebUrl(url.toStdString());
  const std::optional<QUrl> built = parsed ? builtUrl(*parsed) : std::nullopt;
  if (!built) {
    consoleLine("request refused: not an http or https address");
    fail(HttpFailure::BadAddress, "not an http or https address", context, std::move(done));
    return;
  }
  const QUrl target = *built;
  const QString shown = qs(outwardForm(*parsed, false));
  if (options.secureOnly && !isSecureAddress(target)) {
    consoleLine("request refused: " + shown + " is not a secure address");
    fail(HttpFailure::Insecure, "not a secure address", context, std::move(done));
    return;
  }

  QNetworkRequest req(target);
  req.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent.isEmpty() ? userAgent_ : options.userAgent);
  for (const auto& [name, value] : options.headers) req.setRawHeader(name, value);
  // Each redirect is checked below before it is followed.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  // One more than this client follows: the count below ends a loop first,
  // as a failure of its own.
  req.setMaximumRedirectsAllowed(kMaxRedirects + 1);

  QNetworkReply* reply = isPost ? nam_->post(req, body) : nam_->get(req);
  const qint64 maxBytes = options.maxBytes;
  // Qt tells of a body framed in chunks only once its buffer is full: without
  // a bound it would keep all of an endless one, and the checks below would
  // never run.
  reply->setReadBufferSize(std::max(maxBytes + 1, kReadBufferBytes));

  // Why this client ended the exchange itself; None while it runs.
  auto refusal = std::make_shared<HttpFailure>(HttpFailure::None);
  auto refuse = [reply, refusal](HttpFailure why) {
    if (*refusal != HttpFailure::None || reply->isFinished()) return;
    *refusal = why;
    reply->abort();
  };

  // One time-out for the whole exchange: a server that drips a byte at a time
  // cannot keep it open.
  auto* timer = new QTimer(reply);
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, reply, [refuse] { refuse(HttpFailure::TimedOut); });
  timer->start(timeoutMs_);

  auto redirects = std::make_shared<int>(0);
  connect(reply, &QNetworkReply::redirected, reply, [reply, target, refuse, redirects](const QUrl& to) {
    if (!sameOrigin(target, reply->url().resolved(to)))
      refuse(HttpFailure::Redirect);
    else if (++*redirects > kMaxRedirects)
      refuse(HttpFailure::TooManyRedirects);
    else
      emit reply->redirectAllowed();
  });
  connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, refuse] {
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && length > maxBytes) refuse(HttpFailure::TooLarge);
  });
  connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, refuse](qint64 received, qint64) {
    if (received > maxBytes) refuse(HttpFailure::TooLarge);
  });
  // What is buffered counts after decompression: a small compressed reply
  // may unpack to far more. It is read only once the reply is whole: Qt
  // stalls a compressed reply whose buffer was read from while it came.
  connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, refuse] {
    if (reply->bytesAvailable() > maxBytes) refuse(HttpFailure::TooLarge);
  });

  QPointer<QObject> guard(context);
  const int maxDepth = options.maxJsonDepth;
  connect(
      reply, &QNetworkReply::finished, this,
      [reply, guard, done = std::move(done), refusal, maxBytes, maxDepth, shown, redirects] {
        reply->deleteLater();
        HttpReply r;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const int err = reply->error();
        // Content (2xx) and server (4xx) error codes stand for an HTTP error
        // status the server did send. A content error without one is the
        // client's own: a body it could not unpack (or refused to, as a
        // decompression bomb). Every other error means there is no usable reply.
        const bool contentError = err > 200 && err < 300;
        if (*refusal == HttpFailure::None && contentError && status < 400) *refusal = HttpFailure::Unreadable;
        // A redirect status with nowhere to go is no answer, and says so
        // (the network layer calls it an unknown protocol).
        if (*refusal == HttpFailure::None && status >= 300 && status < 400 && status != 304 &&
            reply->rawHeader("Location").trimmed().isEmpty()) {
          *refusal = HttpFailure::NoRedirectAddress;
          r.refusedStatus = status;
        }
        // A redirect loop ends here, however the network layer gave up on it:
        // with its own error, or with a last hop that is no answer (a 1xx or
        // 3xx status after redirects were followed).
        const bool noAnswerAfterRedirects =
            *redirects > 0 && status != 0 && (status < 200 || (status >= 300 && status < 400));
        if (*refusal == HttpFailure::None && (err == QNetworkReply::TooManyRedirectsError || noAnswerAfterRedirects))
          *refusal = HttpFailure::TooManyRedirects;
        const bool answered = err == QNetworkReply::NoError || contentError || (err > 400 && err < 500);
        if (*refusal == HttpFailure::None && answered && status != 0) {
          // The whole body counts, however it arrived.
          const QByteArray bytes = reply->read(maxBytes + 1);
          if (bytes.size() > maxBytes || reply->bytesAvailable() > 0)
            *refusal = HttpFailure::TooLarge;
          else
            r.body = bytes.toStdString();
          if (*refusal == HttpFailure::None && maxDepth > 0 && !jsonNestedWithin(r.body, maxDepth))
            *refusal = HttpFailure::TooDeep;
          if (*refusal == HttpFailure::None) r.status = status;
        }
        if (*refusal != HttpFailure::None) {
          r.body.clear();
          r.failure = *refusal;
          r.error = failureReason(r);
          consoleLine("request refused: " + shown + ": " + QString::fromStdString(r.error));
        } else if (r.status == 0) {
          r.failure = HttpFailure::Network;
          r.error = reply->errorString().toStdString();
        }
        if (guard) done(r);
      });
}

}  // namespace qm
