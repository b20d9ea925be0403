/*
 * Records each incoming request, picks an answer for it and sends that at once, after a delay or
 * never. Routes pair a method and a path pattern with a lasting handler and a queue of one-time
 * responses. The sockets and timers are driven by Qt's event loop, so the service's thread must
 * run one for answers to go out.
 */
#include "fake_http_service.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>

#include <stdexcept>

namespace gs::test {

namespace {

QString methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get:
      return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
      return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
      return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
      return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
      return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
      return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
      return QStringLiteral("PATCH");
    default:
      return QStringLiteral("OTHER");
  }
}

RecordedRequest record(const QHttpServerRequest& request) {
  // Path and query keep their percent-encoding, so an encoded slash (%2F) stays inside its segment
  // when patterns are matched.
  return RecordedRequest{methodName(request.method()), request.url().path(QUrl::FullyEncoded),
                         request.url().query(QUrl::FullyEncoded), request.headers(),
                         request.body()};
}

}  // namespace

QString RecordedRequest::header(const QByteArray& name) const {
  // When a header is repeated, the first one wins.
  for (const auto& [key, value] : headers) {
    if (key.compare(name, Qt::CaseInsensitive) == 0) return QString::fromUtf8(value);
  }
  return {};
}

std::vector<std::pair<QString, QString>> RecordedRequest::formFields() const {
  std::vector<std::pair<QString, QString>> fields;
  for (const QByteArray& pair : body.split('&')) {
    const qsizetype equals = pair.indexOf('=');
    // Plus signs become spaces before the percent-decoding, so an encoded plus survives: "a+b%2Bc"
    // gives "a b+c".
    auto decode = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
    // Only the first '=' separates name and value: "a=b=c" gives the name "a" and the value "b=c".
    fields.emplace_back(decode(pair.left(equals)),
                        equals < 0 ? QString() : decode(pair.mid(equals + 1)));
  }
  return fields;
}

QString RecordedRequest::formField(const QString& name) const {
  for (const auto& [key, value] : formFields()) {
    if (key == name) return value;
  }
  return {};
}

// Throws a parse error when the body is empty or is not JSON.
FakeJson RecordedRequest::json() const { return FakeJson::parse(body.toStdString()); }

FakeResponse FakeResponse::json(const FakeJson& body, int status) {
  return FakeResponse{status, QByteArray::fromStdString(body.dump()), "application/json"};
}

FakeResponse FakeResponse::text(const QByteArray& body, int status) {
  return FakeResponse{status, body, "text/plain"};
}

FakeResponse FakeResponse::hanging() {
  FakeResponse response;
  response.hang = true;
  return response;
}

bool pathMatches(const QString& pattern, const QString& path) {
  const QStringList want = pattern.split('/');
  const QStringList have = path.split('/');
  if (want.size() != have.size()) return false;
  for (qsizetype i = 0; i < want.size(); ++i) {
    if (want[i] != QLatin1String("*") && want[i] != have[i]) return false;
  }
  return true;
}

FakeHttpService::FakeHttpService(std::optional<QSslConfiguration> tls) : tls_(tls.has_value()) {
  // The TLS configuration applies to the next listen call, so it has to be set first. Port 0 lets
  // the system pick a free port, and listen returns 0 only on failure.
  if (tls) sslSetup(*tls);
  port_ = listen(QHostAddress::LocalHost, 0);
  if (port_ == 0) throw std::runtime_error("the fake service could not listen");
}

// Defined here because the header only forward-declares QHttpServerResponder, and destroying
// `hanging_` needs the complete type.
FakeHttpService::~FakeHttpService() = default;

QString FakeHttpService::baseUrl() const {
  return QStringLiteral("%1://127.0.0.1:%2")
      .arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
      .arg(port_);
}

void FakeHttpService::stop() {
  for (QTcpServer* server : servers()) {
    // Closing only ends the accepting of new connections; those already open are children of the
    // server and must be aborted one by one. The port number is kept, so baseUrl still gives the
    // old address.
    server->close();
    for (QTcpSocket* connection : server->findChildren<QTcpSocket*>()) connection->abort();
  }
}

FakeHttpService::Route& FakeHttpService::routeFor(const QString& method, const QString& pattern) {
  for (auto& route : routes_) {
    if (route->method == method && route->pattern == pattern) return *route;
  }
  // Routes are held by pointer so that their addresses survive growth of the vector, for instance
  // when a handler adds a route while its own is in use.
  routes_.push_back(std::make_unique<Route>(Route{method, pattern, {}, {}}));
  return *routes_.back();
}

void FakeHttpService::route(const QString& method, const QString& pattern, Handler handler) {
  routeFor(method, pattern).handler = std::move(handler);
}

void FakeHttpService::respond(const QString& method, const QString& pattern,
                              FakeResponse response) {
  route(method, pattern, [response](const RecordedRequest&) { return response; });
}

void FakeHttpService::enqueue(const QString& method, const QString& pattern,
                              FakeResponse response) {
  // Works without a handler too. Once the queue of such a route is empty it answers 404, even if
  // an older route also matches, because findRoute stops at the newest match.
  routeFor(method, pattern).queued.push_back(std::move(response));
}

FakeHttpService::Route* FakeHttpService::findRoute(const RecordedRequest& request) {
  // The latest matching route wins, so a test can override a default.
  for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
    if ((*it)->method == request.method && pathMatches((*it)->pattern, request.path))
      return it->get();
  }
  return nullptr;
}

std::vector<RecordedRequest> FakeHttpService::requests(const QString& method,
                                                       const QString& pattern) const {
  std::vector<RecordedRequest> matching;
  for (const auto& request : requests_) {
    if (request.method == method && pathMatches(pattern, request.path)) matching.push_back(request);
  }
  return matching;
}

int FakeHttpService::count(const QString& method, const QString& pattern) const {
  return static_cast<int>(requests(method, pattern).size());
}

FakeResponse FakeHttpService::answerFor(const RecordedRequest& request) {
  Route* route = findRoute(request);
  if (route && !route->queued.empty()) {
    FakeResponse response = route->queued.front();
    route->queued.pop_front();
    return response;
  }
  // Runs even when no route matched, so a refused request to an unknown path gets the refusal and
  // not a 404.
  if (authorizer_) {
    if (auto refusal = authorizer_(request)) return *refusal;
  }
  if (route && route->handler) return route->handler(request);
  return FakeResponse::json({{"detail", "Not found"}}, 404);
}

bool FakeHttpService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // Recording comes before answering, so a handler that calls count already sees its own request,
  // and refused or hanging requests are counted as well.
  requests_.push_back(record(request));
  const FakeResponse response = answerFor(requests_.back());
  auto responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
  if (response.hang) {
    // Held unwritten for as long as the service lives, so the client waits until it gives up or
    // stop drops the connection.
    hanging_.push_back(std::move(responder));
  } else if (response.delay.count() > 0) {
    // The responder can only be moved; the shared pointer makes the lambda that carries it
    // copyable.
    auto shared = std::make_shared<std::unique_ptr<QHttpServerResponder>>(std::move(responder));
    QPointer<QTcpSocket> alive(socket);
    QTimer::singleShot(response.delay, this, [this, shared, alive, response] {
      // The pointer is null if the connection was destroyed during the delay, and then nothing is
      // written. Passing the service as the timer's context cancels the call if the service goes
      // first.
      if (alive) send(std::move(**shared), response);
    });
  } else {
    send(std::move(*responder), response);
  }
  // True tells the base class that the request is dealt with, including one left hanging or
  // delayed.
  return true;
}

void FakeHttpService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  send(makeResponder(request, socket), FakeResponse::json({{"detail", "Not found"}}, 404));
}

void FakeHttpService::send(QHttpServerResponder&& responder, const FakeResponse& response) {
  responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(response.status));
  responder.writeHeader("Content-Type", response.contentType);
  for (const auto& [name, value] : response.headers) responder.writeHeader(name, value);
  // The length is counted from the body here, so a response's extra headers should not bring their
  // own.
  responder.writeHeader("Content-Length", QByteArray::number(response.body.size()));
  responder.writeBody(response.body);
}

}  // namespace gs::test
