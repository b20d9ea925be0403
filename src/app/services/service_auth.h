#pragma once

#include "app/models/auth_data.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace gs {

// Holds the bearer token for the terminals and payloads services, keeps it across restarts
// (protected at rest) and obtains a new one by the password grant.
class ServiceAuth : public std::enable_shared_from_this<ServiceAuth> {
 public:
  static inline const QString keyStorageAuthData = QStringLiteral("ServiceAuth.keyStorageAuthData");
  static inline const QString kRealm = QStringLiteral("master");
  static inline const QString kUsername = QStringLiteral("guest-screen-app");

  // Restores the stored tokens; FormatError when the stored value is not a token record.
  void init();

  const std::optional<AuthData>& authData() const { return authData_; }
  void setAuthData(std::optional<AuthData> data);
  bool isContainsToken() const;

  // Obtains and keeps a new token. Fails with the request's classified error, or with
  // RequestCanceledError when the user cancels it from the progress overlay.
  QCoro::Task<AuthData> getNewToken(bool withProgressDialog);

  void clear();
  // Forgets the tokens and the start payload: the display must be paired again.
  void clearApp();

 private:
  std::optional<AuthData> authData_;
};

}  // namespace gs
