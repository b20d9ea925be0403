/*
 * Keeps plain http requests on this machine by throwing from the request step, which sends the
 * call to the client's error handling instead of the network.
 */
#include "support/rest/cleartext_guard_interceptor.h"

#include <QHostAddress>

namespace gs {

bool CleartextGuardInterceptor::isRefused(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return false;
  const QString host = url.host();
  return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
         !QHostAddress(host).isLoopback();
}

QCoro::Task<HttpRequestOptions> CleartextGuardInterceptor::onRequest(HttpRequestOptions options) {
  if (isRefused(options.url)) {
    // Built before options is moved into the error below.
    const QString address = options.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    const QString reason =
        QStringLiteral("Refused %1 %2: a service address with http:// is allowed on this machine "
                       "only, since credentials would travel in clear; use https://")
            .arg(options.method, address);
    throw HttpClientError(HttpErrorType::connectionError, std::move(options), reason);
  }
  co_return options;
}

}  // namespace gs
