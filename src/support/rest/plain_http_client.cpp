#include "support/rest/plain_http_client.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace gs {

QCoro::Task<PlainHttpResponse> PlainHttpClient::get(const QUrl& url, const Headers& headers) {
  QNetworkRequest request(url);
  for (const auto& [name, value] : headers) request.setRawHeader(name, value);
  std::unique_ptr<QNetworkReply> reply(manager_.get(request));
  bool timedOut = false;
  auto limit = scheduler().singleShot(kTimeout, [&timedOut, raw = reply.get()] {
    timedOut = true;
    raw->abort();
  });
  co_await reply.get();
  limit.reset();
  const QString target = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
  if (timedOut) {
    throw TimeoutError(QStringLiteral("GET %1: no response within %2 ms")
                           .arg(target)
                           .arg(kTimeout.count()),
                       kTimeout);
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    throw NetworkError(QStringLiteral("GET %1: %2").arg(target, reply->errorString()));
  }
  co_return PlainHttpResponse{
      status.toInt(),
      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
      reply->readAll()};
}

}  // namespace gs
