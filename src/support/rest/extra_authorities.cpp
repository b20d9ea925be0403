/*
 * Reads additional certificate authorities from the PEM file named in the settings, keeps the list
 * between calls and adds it to a request's TLS configuration.
 */
#include "support/rest/extra_authorities.h"

#include "support/logger/log.h"
#include "support/settings/settings.h"

#include <QSslConfiguration>

namespace gs {

namespace {

QList<QSslCertificate> load(const QString& path) {
  QList<QSslCertificate> found = QSslCertificate::fromPath(path, QSsl::Pem);
  if (found.isEmpty()) {
    logE(QStringLiteral("extra_ca_certificates: no certificate could be read from %1").arg(path));
  } else {
    logI(QStringLiteral("extra_ca_certificates: %1 certificate authorities trusted from %2")
             .arg(found.size())
             .arg(path));
  }
  return found;
}

}  // namespace

QList<QSslCertificate> extraCertificateAuthorities() {
  // Read once per path: the file is only looked at again when the setting names another one.
  static QString loadedPath;
  static QList<QSslCertificate> loaded;
  const QString path = Settings::instance().extraCaCertificates();
  // Leaves the cached list in place, so setting the same path again later does not read the file a
  // second time.
  if (path.isEmpty()) return {};
  if (path != loadedPath) {
    loaded = load(path);
    // Remembered even when nothing could be read, so a bad file is logged once and not on each
    // request. A file corrected under the same path is not noticed while that path stays loaded.
    loadedPath = path;
  }
  return loaded;
}

void trustExtraAuthorities(QNetworkRequest& request) {
  const QList<QSslCertificate> extra = extraCertificateAuthorities();
  if (extra.isEmpty()) return;
  // This is a copy, so the additions take effect only once it is set back on the request.
  QSslConfiguration tls = request.sslConfiguration();
  tls.addCaCertificates(extra);
  request.setSslConfiguration(tls);
}

}  // namespace gs
