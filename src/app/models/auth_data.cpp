#include "app/models/auth_data.h"

#include "app/models/backend_json.h"

namespace gs {

namespace {
constexpr const char* kRecord = "AuthData";
const std::string kMask = "***";
}  // namespace

AuthData AuthData::fromJson(const Json& json) {
  using namespace BackendJson;
  AuthData data;
  data.accessToken = requireText(json, kRecord, "access_token");
  data.expiresIn = requireTruncatedInteger(json, kRecord, "expires_in");
  data.refreshExpiresIn = requireTruncatedInteger(json, kRecord, "refresh_expires_in");
  data.refreshToken = requireText(json, kRecord, "refresh_token");
  data.tokenType = requireText(json, kRecord, "token_type");
  data.notBeforePolicy = requireTruncatedInteger(json, kRecord, "not-before-policy");
  data.sessionState = requireText(json, kRecord, "session_state");
  data.scope = requireText(json, kRecord, "scope");
  return data;
}

Json AuthData::toJson() const {
  return Json{
      {"access_token", accessToken.toStdString()},   {"expires_in", expiresIn},
      {"refresh_expires_in", refreshExpiresIn},      {"refresh_token", refreshToken.toStdString()},
      {"token_type", tokenType.toStdString()},       {"not-before-policy", notBeforePolicy},
      {"session_state", sessionState.toStdString()}, {"scope", scope.toStdString()}};
}

Json AuthData::maskedJson() const {
  Json json = toJson();
  json["access_token"] = kMask;
  json["refresh_token"] = kMask;
  return json;
}

}  // namespace gs
