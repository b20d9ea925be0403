#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QtHttpServer/QAbstractHttpServer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHttpServerResponder;

namespace gs::test {

using FakeJson = nlohmann::ordered_json;

// One request as a fake service received it.
struct RecordedRequest {
  QString method;
  QString path;  // percent-encoded as sent
  QString query;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;

  // The header's value (any letter case of the name), empty when absent.
  QString header(const QByteArray& name) const;
  // The url-encoded form fields, in order.
  std::vector<std::pair<QString, QString>> formFields() const;
  QString formField(const QString& name) const;
  FakeJson json() const;
};

// What a fake service answers.
struct FakeResponse {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";
  std::chrono::milliseconds delay{0};  // real time before answering
  bool hang = false;                   // accept the request and never answer
  QList<QPair<QByteArray, QByteArray>> headers{};  // besides Content-Type

  static FakeResponse json(const FakeJson& body, int status = 200);
  static FakeResponse text(const QByteArray& body, int status);
  static FakeResponse hanging();
};

// A scriptable HTTP service on 127.0.0.1 and a free port. Each request is recorded, then
// answered by the first of: a queued response for its route, the authorizer's refusal, the
// route's handler, or 404. Path patterns match segment by segment; "*" matches any one segment.
// When several routes match, the latest one set wins.
class FakeHttpService : public QAbstractHttpServer {
 public:
  using Handler = std::function<FakeResponse(const RecordedRequest&)>;
  // Returns a refusal, or none to let the request through.
  using Authorizer = std::function<std::optional<FakeResponse>(const RecordedRequest&)>;

  // Plain HTTP, or HTTPS with the given server configuration.
  explicit FakeHttpService(std::optional<QSslConfiguration> tls = std::nullopt);
  ~FakeHttpService() override;

  // "http://127.0.0.1:<port>" or "https://…".
  QString baseUrl() const;
  quint16 port() const { return port_; }
  // Stops listening and drops open connections: later calls are refused.
  void stop();

  void route(const QString& method, const QString& pattern, Handler handler);
  void respond(const QString& method, const QString& pattern, FakeResponse response);
  void enqueue(const QString& method, const QString& pattern, FakeResponse response);
  void setAuthorizer(Authorizer authorizer) { authorizer_ = std::move(authorizer); }

  const std::vector<RecordedRequest>& requests() const { return requests_; }
  std::vector<RecordedRequest> requests(const QString& method, const QString& pattern) const;
  int count(const QString& method, const QString& pattern) const;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  struct Route {
    QString method;
    QString pattern;
    Handler handler;
    std::deque<FakeResponse> queued;
  };
  Route* findRoute(const RecordedRequest& request);
  Route& routeFor(const QString& method, const QString& pattern);
  FakeResponse answerFor(const RecordedRequest& request);
  void send(QHttpServerResponder&& responder, const FakeResponse& response);

  bool tls_ = false;
  quint16 port_ = 0;
  std::vector<std::unique_ptr<Route>> routes_;
  Authorizer authorizer_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::unique_ptr<QHttpServerResponder>> hanging_;
};

bool pathMatches(const QString& pattern, const QString& path);

}  // namespace gs::test
