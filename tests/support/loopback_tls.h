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

// Why this process cannot serve HTTPS on loopback, or null where it can.
const char* whyNoLoopbackTlsServer();

}  // namespace gs::test

// Skips the calling test where it could only fail for want of a loopback HTTPS server.
#define GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER()                      \
  if (const char* reason = ::gs::test::whyNoLoopbackTlsServer()) { \
    GTEST_SKIP() << reason;                                        \
  }
