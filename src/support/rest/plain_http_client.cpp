/*
 * Sends single requests over Qt's network manager and turns the reply into a status, reason and
 * body, or an exception. Both verbs go through send(), where a timer and a size limit watch the
 * reply while the coroutine waits. Either one ends the wait by aborting the reply, so the flags
 * they leave are read afterwards to tell the causes apart.
 */
#include "support/rest/plain_http_client.h"

#include "support/rest/extra_authorities.h"
#include "support/rest/reply_size_limit.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace gs {

void DeleteReplyLater::operator()(QNetworkReply* reply) const { reply->deleteLater(); }

QCoro::Task<PlainHttpResponse> PlainHttpClient::get(QUrl url, Headers headers) {
  return send("GET", std::move(url), {}, std::move(headers));
}

QCoro::Task<PlainHttpResponse> PlainHttpClient::post(QUrl url, QByteArray body, Headers headers) {
  return send("POST", std::move(url), std::move(body), std::move(headers));
}

QCoro::Task<PlainHttpResponse> PlainHttpClient::send(QByteArray verb, QUrl url, QByteArray body,
                                                     Headers headers) {
  QNetworkRequest request(url);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  trustExtraAuthorities(request);
  OwnedReply reply(manager_.sendCustomRequest(request, verb, body));
  ReplySizeLimit sizeLimit(reply.get(), maxBodyBytes_);
  bool timedOut = false;
  auto limit = scheduler().singleShot(kTimeout, [&timedOut, raw = reply.get()] {
    // Set before abort(), which finishes the reply and may resume the coroutine at once.
    timedOut = true;
    raw->abort();
  });
  co_await reply.get();
  // The timer's callback refers to a local of this coroutine and to the raw reply, so it is
  // dropped as soon as the wait ends.
  limit.reset();
  // User info and query can carry credentials, so they stay out of the error texts.
  const QString target = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
  if (timedOut) {
    throw TimeoutError(QStringLiteral("%1 %2: no response within %3 ms")
                           .arg(QString::fromLatin1(verb), target)
                           .arg(kTimeout.count()),
                       kTimeout);
  }
  if (sizeLimit.exceeded()) {
    throw NetworkError(QStringLiteral("%1 %2: the answer is larger than %3 bytes")
                           .arg(QString::fromLatin1(verb), target)
                           .arg(maxBodyBytes_));
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Tested after both flags, since an aborted reply may already have a status. A 404 has one too
  // and is returned, not thrown.
  if (!status.isValid()) {
    throw NetworkError(
        QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(verb), target, reply->errorString()));
  }
  co_return PlainHttpResponse{
      status.toInt(), reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
      reply->readAll()};
}

}  // namespace gs
