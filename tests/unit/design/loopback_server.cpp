/*
 * Answers HTTP requests inside the test process: the constructor installs one route and starts
 * listening, and each routed request is recorded before the handler builds its response.
 */
#include "loopback_server.h"

#include "loopback_tls.h"

#include <QHttpServerRequest>

#include <stdexcept>

namespace gs::test {

LoopbackServer::LoopbackServer(bool tls, Handler respond)
    : tls_(tls), respond_(std::move(respond)) {
  if (tls_) server_.sslSetup(loopbackServerTls(LoopbackCertificate::trusted));
  // A QUrl argument matches the rest of the path, slashes included, so this one route also takes
  // nested paths.
  server_.route("/<arg>", [this](const QUrl&, const QHttpServerRequest& request) {
    requests_.push_back({request.url().path(), request.value("Authorization")});
    return respond_(requests_.back());
  });
  // With no port argument the system picks a free one, so clients must build their URLs from
  // origin().
  port_ = server_.listen(QHostAddress::LocalHost);
  if (port_ == 0) throw std::runtime_error("loopback server did not start");
}

QString LoopbackServer::origin() const {
  return (tls_ ? QStringLiteral("https://") : QStringLiteral("http://")) + hostWithPort();
}

QString LoopbackServer::hostWithPort() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

QHttpServerResponse jsonResponse(const QByteArray& body, QHttpServerResponse::StatusCode status) {
  return QHttpServerResponse(QByteArrayLiteral("application/json"), body, status);
}

}  // namespace gs::test
