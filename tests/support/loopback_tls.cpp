/*
 * Builds a TLS server configuration from a certificate and key fixture that share a base name. For
 * the trusted certificate it also extends Qt's default configuration, which is process-wide state
 * that stays changed afterwards. Clients that copied the default configuration earlier do not see
 * that change, so ask for the server configuration first.
 */
#include "loopback_tls.h"

#include "host.h"

#include "test_env.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>

#include <stdexcept>

namespace gs::test {

namespace {

QString baseName(LoopbackCertificate which) {
  return which == LoopbackCertificate::trusted ? QStringLiteral("tls/loopback")
                                               : QStringLiteral("tls/private-ca");
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  // Throwing here stops a missing fixture from turning into an empty certificate or key.
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing TLS fixture");
  return file.readAll();
}

void trust(const QSslCertificate& certificate) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  // Repeated calls would otherwise add the same certificate again.
  if (!config.caCertificates().contains(certificate)) {
    config.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(config);
  }
}

}  // namespace

QString loopbackCertificatePath(LoopbackCertificate which) {
  return fixturePath(baseName(which) + ".crt");
}

QSslConfiguration loopbackServerTls(LoopbackCertificate which) {
  const QSslCertificate certificate(readFile(loopbackCertificatePath(which)));
  // The private-CA certificate is left out, so the default configuration gains no trust in it.
  if (which == LoopbackCertificate::trusted) trust(certificate);
  QSslConfiguration server = QSslConfiguration::defaultConfiguration();
  server.setLocalCertificate(certificate);
  server.setPrivateKey(QSslKey(readFile(fixturePath(baseName(which) + ".key")), QSsl::Rsa));
  // Clients are not asked for a certificate of their own.
  server.setPeerVerifyMode(QSslSocket::VerifyNone);
  return server;
}

const char* whyNoLoopbackTlsServer() {
  if (!runsUnderWine()) return nullptr;
  return "under Wine, Qt's Schannel backend as a server closes every connection in the handshake "
         "(its client side works against other servers)";
}

}  // namespace gs::test
