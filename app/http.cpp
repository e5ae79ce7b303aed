#include "app/http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "app/core/urls.h"

namespace qm {

namespace {
// Replies of the app are small JSON texts; anything larger is not one of them.
constexpr qint64 kMaxReplyBytes = 8 * 1024 * 1024;
}  // namespace

HttpClient::HttpClient(int timeoutMs, const QString& userAgent, QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs),
      userAgent_(userAgent) {}

void HttpClient::get(const QString& url, QObject* context, Callback done) {
  QPointer<QObject> guard(context);
  if (!isWebUrl(url.toStdString())) {
    HttpReply r;
    r.error = "not an http or https address";
    QTimer::singleShot(0, this, [guard, done, r] {
      if (guard) done(r);
    });
    return;
  }
  QNetworkRequest req{QUrl(url)};
  req.setTransferTimeout(timeoutMs_);
  req.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = nam_->get(req);
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    if (received > kMaxReplyBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [reply, guard, done] {
    reply->deleteLater();
    if (!guard) return;
    HttpReply r;
    int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    int err = reply->error();
    // Content (2xx) and server (4xx) error codes stand for an HTTP status the
    // server did send; every other error means there is no usable reply.
    bool answered = err == QNetworkReply::NoError || (err > 200 && err < 300) ||
                    (err > 400 && err < 500);
    if (answered && status != 0) {
      r.status = status;
      r.body = reply->readAll().toStdString();
    } else {
      r.error = reply->errorString().toStdString();
    }
    done(r);
  });
}

}  // namespace qm
