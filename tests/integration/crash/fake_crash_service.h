/*
 * Receives crash envelopes over HTTP on a free loopback port, keeps the auth header and the event
 * of each, and answers with a status the test may change. A client is pointed at it with dsn(),
 * whose project 42 must match the route. The two lists grow together, so equal indexes belong to
 * the same request.
 */
#pragma once

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

#include <vector>

namespace gs {

inline const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// A loopback crash service that keeps every envelope it receives.
struct FakeCrashService {
  FakeCrashService() {
    server.route("/api/42/envelope/", [this](const QHttpServerRequest& request) {
      auth << request.value("X-Sentry-Auth");
      const QList<QByteArray> lines = request.body().split('\n');
      // An envelope has its header, the item header and then the payload on separate lines, hence
      // index 2. A missing or malformed payload is stored as a discarded value instead of
      // throwing.
      events.push_back(nlohmann::json::parse(lines.value(2).toStdString(), nullptr, false));
      ++replied;
      return QHttpServerResponse("application/json", "{}",
                                 static_cast<QHttpServerResponse::StatusCode>(status));
    });
    port = server.listen(QHostAddress::LocalHost);
  }
  QString dsn() const { return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(kKey).arg(port); }

  QHttpServer server;
  quint16 port = 0;
  QList<QByteArray> auth;
  std::vector<nlohmann::json> events;
  int status = 200;  // the answer to every envelope
  int replied = 0;

  // The events whose exception has this type.
  std::vector<nlohmann::json> ofType(const std::string& type) const {
    std::vector<nlohmann::json> found;
    for (const auto& event : events) {
      if (event["exception"]["values"][0]["type"] == type) found.push_back(event);
    }
    return found;
  }
};

}  // namespace gs
