/*
 * Serves one stored document over HTTPS through a single wildcard route, which checks the
 * credential first and the application id second.
 */
#include "fake_config_backend.h"

#include "loopback_tls.h"
#include "test_env.h"

#include <QFile>

#include <stdexcept>

namespace gs::test {

FakeConfigBackend::FakeConfigBackend(FakeJson document, std::optional<QSslConfiguration> tls)
    : service(tls ? std::move(tls) : loopbackServerTls(LoopbackCertificate::trusted)),
      document_(std::move(document)) {
  // The trailing slash counts as an empty last segment, so a request without it does not match and
  // gets the service's own 404.
  service.route("GET", "/api/v01/config-app/*/", [this](const RecordedRequest& request) {
    if (request.header("Authorization") != secret()) {
      return FakeResponse::json({{"detail", "Invalid API key"}}, 401);
    }
    // Splitting the path at '/' leaves an empty section 0 before the leading slash, which puts the
    // application id in section 4.
    if (request.path.section('/', 4, 4) != kAppId) {
      return FakeResponse::json({{"detail", "Not found"}}, 404);
    }
    return FakeResponse::json(document_);
  });
}

FakeJson FakeConfigBackend::shippedDocument() {
  QFile file(shippedAssetPath("build_config.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no shipped build_config.json");
  return FakeJson::parse(file.readAll().toStdString());
}

QString FakeConfigBackend::configUrl() const {
  return baseUrl() + "/api/v01/config-app/" + kAppId + '/';
}

}  // namespace gs::test
