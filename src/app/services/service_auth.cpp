/*
 * Keeps the token record in memory and in ToolsStorage in step: changes go through setAuthData,
 * which writes or removes the stored copy. init fills the memory from storage at the start, and
 * getNewToken replaces both after a successful request.
 */
#include "app/services/service_auth.h"

#include "app/api/auth_rest_client.h"
#include "app/api/request.h"
#include "app/services/service_payloads.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/json/json_document.h"
#include "support/settings/settings.h"
#include "support/storage/tools_storage.h"

namespace gs {

void ServiceAuth::init() {
  const auto stored = locate<ToolsStorage>()->getStringNullable(keyStorageAuthData);
  if (stored) authData_ = AuthData::fromJson(parseJsonDocument(stored->toUtf8()));
}

void ServiceAuth::setAuthData(std::optional<AuthData> data) {
  // The log gets the masked form; the full record goes only to storage below.
  logI(QStringLiteral("Вызван ") + (data ? jsonText(data->maskedJson()) : QStringLiteral("null")));
  authData_ = std::move(data);
  auto storage = locate<ToolsStorage>();
  if (authData_) {
    storage->putString(keyStorageAuthData, jsonText(authData_->toJson()));
  } else {
    storage->remove(keyStorageAuthData);
  }
}

bool ServiceAuth::isContainsToken() const {
  // Either token is enough, so a record with just a refresh token counts too.
  return authData_ && (!authData_->accessToken.isEmpty() || !authData_->refreshToken.isEmpty());
}

QCoro::Task<AuthData> ServiceAuth::getNewToken(bool withProgressDialog) {
  // Holds this object alive while the request is suspended; it needs the service to be owned by a
  // shared_ptr.
  auto self = shared_from_this();
  Request<AuthData> request(
      locate<AuthRestClient>()->getToken(Settings::instance().authClientPassword(), kRealm,
                                         kUsername),
      RequestOptions{.isAutoCatchTokenError = false, .isShowDefaultErrors = false});
  if (withProgressDialog) request.withProgressDialog();
  const auto details = co_await request.send();
  if (!details.isError) {
    setAuthData(*details.data);
    co_return *details.data;
  }
  // A failed request leaves the earlier token in place. Its own error is thrown on when there is
  // one, and ApiUnknownError covers a failure without one.
  if (auto error = details.error()) error->rethrow();
  throw ApiUnknownError(QStringLiteral("Failed auth.getToken"));
}

void ServiceAuth::clear() { setAuthData(std::nullopt); }

void ServiceAuth::clearApp() {
  clear();
  locate<ServicePayloads>()->clear();
}

}  // namespace gs
