#pragma once

#include "fake_http_service.h"

namespace gs::test {

// The configuration backend on loopback HTTPS (the trusted fixture certificate by default):
// GET /api/v01/config-app/<app id>/ with "Authorization: Api-Key <key>" answers the build
// configuration document; a wrong key gets 401, another app 404.
class FakeConfigBackend {
 public:
  static inline const QString kAppId = QStringLiteral("guest-screen-demo");
  static inline const QString kApiKey = QStringLiteral("fake-config-key-for-the-loopback-backend");

  explicit FakeConfigBackend(
      FakeJson document, std::optional<QSslConfiguration> tls = std::nullopt);

  // The shipped build configuration, as the backend would serve it.
  static FakeJson shippedDocument();

  QString baseUrl() const { return service.baseUrl(); }
  // The address and credential a developer types on the developer screen.
  QString configUrl() const;
  static QString secret() { return "Api-Key " + kApiKey; }

  FakeHttpService service;

 private:
  FakeJson document_;
};

}  // namespace gs::test
