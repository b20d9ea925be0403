#pragma once

#include "fake_http_service.h"
#include "loki_receiver.h"

#include <QSet>
#include <QStringList>

namespace gs::test {

// The maker's backend on loopback: auth server, terminals, payloads, log and crash services.
// The auth server runs the password grant against the client password below and issues fresh,
// unique tokens; the terminals and payloads services accept only those tokens until they are
// expired. Everything stays scriptable per service.
class FakeBackend {
 public:
  static inline const QString kClientPassword = QStringLiteral("Pw9&x=+%!?:;,Q@#~$");
  static inline const QString kTokenPath =
      QStringLiteral("/realms/master/protocol/openid-connect/token");
  static inline const QString kPayloadPath = QStringLiteral("/api/v1/payload/*");
  static inline const QString kLogUser = QStringLiteral("gs-log-agent");
  static inline const QString kLogPassword = QStringLiteral("Lg7!pw#q2Zr=5x%");
  static inline const QString kCrashEnvelopePath = QStringLiteral("/api/*/envelope/");

  FakeBackend();

  FakeHttpService auth;
  FakeHttpService terminals;
  FakeHttpService payloads;
  LokiReceiver logs;
  FakeHttpService crash;

  // Points the deployment settings at these services, with the client password and the log
  // service credentials above and the `extra` settings.
  void applySettings(const FakeJson& extra = FakeJson::object()) const;
  // Those settings as the deployment settings file holds them (for a program started here).
  FakeJson settingsJson(const FakeJson& extra = FakeJson::object()) const;

  int tokenRequests() const { return auth.count("POST", kTokenPath); }
  const QStringList& accessTokens() const { return accessTokens_; }
  const QStringList& refreshTokens() const { return refreshTokens_; }
  // A token record as the auth server issues it (also registers its access token as valid).
  FakeJson issueToken();
  // Every token issued so far is refused from now on.
  void expireTokens() { validTokens_.clear(); }

  void addPayload(const QString& code, const FakeJson& rootPayload);
  static FakeJson samplePayloadData();
  static FakeJson sampleRootPayload(const FakeJson& secondsLeft = 300);

 private:
  FakeResponse grant(const RecordedRequest& request);
  std::optional<FakeResponse> refuseWithoutToken(const RecordedRequest& request) const;

  QStringList accessTokens_;
  QStringList refreshTokens_;
  QSet<QString> validTokens_;
  int issued_ = 0;
};

}  // namespace gs::test
