/*
 * Reads the token answer strictly and writes it back, either in full or masked. The fields are
 * read in turn, so the error names the first key that is missing, null or of the wrong type.
 */
#include "app/models/auth_data.h"

#include "app/models/json_fields.h"

namespace gs {

namespace {
// Begins the path of each read error, as in "AuthData.expires_in: is missing".
constexpr const char* kRecord = "AuthData";
const std::string kMask = "***";
}  // namespace

AuthData AuthData::fromJson(const Json& json) {
  using namespace JsonFields;
  AuthData data;
  data.accessToken = requiredText(json, kRecord, "access_token");
  data.expiresIn = requiredInteger(json, kRecord, "expires_in");
  data.refreshExpiresIn = requiredInteger(json, kRecord, "refresh_expires_in");
  data.refreshToken = requiredText(json, kRecord, "refresh_token");
  data.tokenType = requiredText(json, kRecord, "token_type");
  // This key is spelt with hyphens, unlike the others with their underscores.
  data.notBeforePolicy = requiredInteger(json, kRecord, "not-before-policy");
  data.sessionState = requiredText(json, kRecord, "session_state");
  data.scope = requiredText(json, kRecord, "scope");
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
  // Masks a copy, so the record keeps its tokens; the other six fields stay readable.
  Json json = toJson();
  json["access_token"] = kMask;
  json["refresh_token"] = kMask;
  return json;
}

}  // namespace gs
