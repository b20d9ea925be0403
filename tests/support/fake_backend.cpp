/*
 * Ties five loopback services into one backend that shares a single token store. A password grant
 * on the auth service mints a token pair, and the terminals and payloads services look up each
 * bearer token in the set which that grant fills. The services listen from construction on, so
 * their addresses can be turned into settings at once.
 */
#include "fake_backend.h"

#include "support/settings/settings.h"

#include <QUuid>

namespace gs::test {

FakeBackend::FakeBackend() : logs(kLogUser, kLogPassword) {
  // The handlers capture this object. It cannot be copied or moved, because its services are
  // QObjects, so the captured pointer stays right.
  auth.route("POST", kTokenPath, [this](const RecordedRequest& request) { return grant(request); });
  auto authorizer = [this](const RecordedRequest& request) { return refuseWithoutToken(request); };
  // A queued response is served before the authorizer is asked, so a test can enqueue an answer
  // that needs no token.
  terminals.setAuthorizer(authorizer);
  payloads.setAuthorizer(authorizer);
  // This wildcard must be registered before the routes of addPayload: the newest matching route
  // wins, so only codes that were never added end in this 404.
  payloads.route("GET", kPayloadPath, [](const RecordedRequest&) {
    return FakeResponse::json({{"detail", "Payload not found"}}, 404);
  });
  crash.respond("POST", kCrashEnvelopePath, FakeResponse::json({{"id", "0"}}));
}

void FakeBackend::applySettings(const FakeJson& extra) const {
  Settings::instance().loadJson(settingsJson(extra));
}

FakeJson FakeBackend::settingsJson(const FakeJson& extra) const {
  FakeJson settings{{"auth_base_url", auth.baseUrl().toStdString()},
                    {"terminals_base_url", terminals.baseUrl().toStdString()},
                    {"payloads_base_url", payloads.baseUrl().toStdString()},
                    {"log_service_url", logs.baseUrl().toStdString()},
                    {"log_service_user", kLogUser.toStdString()},
                    {"log_service_password", kLogPassword.toStdString()},
                    {"auth_client_password", kClientPassword.toStdString()}};
  // Keys in `extra` replace those above. A nested object is replaced whole, not merged, and
  // `extra` must itself be a JSON object or update throws.
  settings.update(extra);
  return settings;
}

FakeJson FakeBackend::issueToken() {
  // Counting up before use makes the first pair "at1-…" and "rt1-…", with "session-1" as its
  // session state.
  ++issued_;
  // Random parts make every token unique, so a test can search for it anywhere.
  const QString salt = QUuid::createUuid().toString(QUuid::Id128);
  const QString access = QStringLiteral("at%1-%2").arg(issued_).arg(salt);
  const QString refresh = QStringLiteral("rt%1-%2").arg(issued_).arg(salt);
  accessTokens_ << access;
  refreshTokens_ << refresh;
  // Only the access token becomes valid, so a refresh token sent as a bearer gets 401. The
  // lifetimes below are merely reported: no timer runs here, and a token works until expireTokens
  // is called.
  validTokens_.insert(access);
  return FakeJson{{"access_token", access.toStdString()},
                  {"expires_in", 300},
                  {"refresh_expires_in", 1800},
                  {"refresh_token", refresh.toStdString()},
                  {"token_type", "Bearer"},
                  {"not-before-policy", 0},
                  {"session_state", "session-" + std::to_string(issued_)},
                  {"scope", "profile email"}};
}

FakeResponse FakeBackend::grant(const RecordedRequest& request) {
  // The fields are compared after form decoding, so a client must percent-encode the password: a
  // raw '&' would cut it short and a raw '+' would arrive as a space.
  const bool valid = request.formField("grant_type") == "password" &&
                     request.formField("client_id") == "services-cli" &&
                     request.formField("username") == "guest-screen-app" &&
                     request.formField("password") == kClientPassword;
  if (!valid) {
    return FakeResponse::json(
        {{"error", "invalid_grant"}, {"error_description", "Invalid user credentials"}}, 401);
  }
  return FakeResponse::json(issueToken());
}

std::optional<FakeResponse> FakeBackend::refuseWithoutToken(const RecordedRequest& request) const {
  const QString header = request.header("Authorization");
  // "Bearer " is seven characters long, so mid(7) leaves the bare token. A missing header reads as
  // empty and fails the prefix test.
  if (header.startsWith("Bearer ") && validTokens_.contains(header.mid(7))) return std::nullopt;
  return FakeResponse::json({{"detail", "Not authenticated"}}, 401);
}

void FakeBackend::addPayload(const QString& code, const FakeJson& rootPayload) {
  // The payload is captured by value, so the caller's object may go away. Adding the same code
  // again replaces the earlier answer.
  payloads.route("GET", "/api/v1/payload/" + code,
                 [rootPayload](const RecordedRequest&) { return FakeResponse::json(rootPayload); });
}

FakeJson FakeBackend::samplePayloadData() {
  return FakeJson{
      {"connection", {{"terminal_id", "pos-terminal-7"}, {"component_name", "iiko-plugin"}}},
      {"terminal_info",
       {{"terminal", {{"id", "t-1"}, {"name", "Касса 1"}}},
        {"terminal_group", {{"id", "g-1"}, {"name", "Зал"}}},
        {"restaurant",
         {{"name", "Ромашка"}, {"company_name", "ООО Ромашка"}, {"address", "ул. Ленина, 1"}}}}}};
}

FakeJson FakeBackend::sampleRootPayload(const FakeJson& secondsLeft) {
  return FakeJson{{"seconds_left", secondsLeft}, {"payload", samplePayloadData()}};
}

}  // namespace gs::test
