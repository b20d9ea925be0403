#include "app/api/payloads_rest_client.h"

#include "app/api/api_http_clients.h"
#include "support/settings/settings.h"

namespace gs {

PayloadsRestClient::PayloadsRestClient()
    : RestClientBase(Settings::instance().payloadsBaseUrl(), ApiHttpClients::payloads()) {}

// The code is typed by staff: it is encoded so that it can only ever name one path segment.
QCoro::Task<RootPayload> PayloadsRestClient::getPayload(const QString& code) const {
  HttpRequestOptions options;
  options.method = QStringLiteral("GET");
  options.url = endpoint("/api/v1/payload/" + pathSegment(code));
  return fetch<RootPayload>(std::move(options));
}

}  // namespace gs
