#pragma once

#include "app/models/auth_data.h"
#include "support/rest/rest_client_base.h"

namespace gs {

// The auth server's token endpoint (OAuth 2 password grant).
class AuthRestClient : public RestClientBase {
 public:
  static inline const QString kClientId = QStringLiteral("services-cli");

  AuthRestClient();

  QCoro::Task<AuthData> getToken(const QString& password, const QString& realm,
                                 const QString& username) const;
};

}  // namespace gs
