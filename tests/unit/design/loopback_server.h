#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QString>

#include <functional>

namespace gs::test {

// A fake backend on 127.0.0.1, over HTTPS with the fixture certificate (which this process
// then trusts) or plain HTTP. Every request is answered by `respond`.
class LoopbackServer {
 public:
  struct Request {
    QString path;
    QByteArray authorization;
  };
  using Handler = std::function<QHttpServerResponse(const Request&)>;

  LoopbackServer(bool tls, Handler respond);

  // "https://127.0.0.1:<port>" (or http).
  QString origin() const;
  // "127.0.0.1:<port>".
  QString hostWithPort() const;
  const std::vector<Request>& requests() const { return requests_; }

 private:
  QHttpServer server_;
  quint16 port_ = 0;
  bool tls_;
  Handler respond_;
  std::vector<Request> requests_;
};

QHttpServerResponse jsonResponse(const QByteArray& body, QHttpServerResponse::StatusCode status =
                                                             QHttpServerResponse::StatusCode::Ok);

}  // namespace gs::test
