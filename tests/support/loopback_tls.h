#pragma once

#include <QSslConfiguration>
#include <QString>

namespace gs::test {

// Fixture certificates for HTTPS on 127.0.0.1 (tests/fixtures/tls).
enum class LoopbackCertificate { trusted, privateCa };

QString loopbackCertificatePath(LoopbackCertificate which);
// The server side: that certificate with its key. Serving the trusted one makes this process
// trust it, as a client would trust a public authority.
QSslConfiguration loopbackServerTls(LoopbackCertificate which);

}  // namespace gs::test
