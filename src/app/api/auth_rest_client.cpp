/*
 * Logs in at the auth server: getToken posts the credentials as a form and has the JSON answer
 * decoded into AuthData. The call goes through the auth client, which adds neither a bearer header
 * nor a token refresh.
 */
#include "app/api/auth_rest_client.h"

#include "app/api/api_http_clients.h"
#include "support/settings/settings.h"

namespace gs {

AuthRestClient::AuthRestClient()
    : RestClientBase(Settings::instance().authBaseUrl(), ApiHttpClients::auth()) {}

QCoro::Task<AuthData> AuthRestClient::getToken(const QString& password, const QString& realm,
                                               const QString& username) const {
  HttpRequestOptions options;
  options.method = QStringLiteral("POST");
  // The realm is encoded first, so a slash in it cannot change the path.
  options.url = endpoint("/realms/" + pathSegment(realm) + "/protocol/openid-connect/token");
  options.body = FormFields{{{QStringLiteral("grant_type"), QStringLiteral("password")},
                             {QStringLiteral("client_id"), kClientId},
                             {QStringLiteral("username"), username},
                             {QStringLiteral("password"), password}}};
  return fetch<AuthData>(std::move(options));
}

}  // namespace gs
