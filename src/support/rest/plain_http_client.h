#pragma once

#include "support/errors.h"
#include "support/timers/scheduler.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

class QNetworkReply;

namespace gs {

// A reply owned by a request coroutine. It may be the sender of the signal that resumed the
// request, so it is deleted later, never under that emission.
struct DeleteReplyLater {
  void operator()(QNetworkReply* reply) const;
};
using OwnedReply = std::unique_ptr<QNetworkReply, DeleteReplyLater>;

// A request that got no HTTP response (connection, TLS or protocol failure).
class NetworkError : public AppError {
  using AppError::AppError;
};

struct PlainHttpResponse {
  int status = 0;
  QString reasonPhrase;
  QByteArray body;

  bool isSuccess() const { return status >= 200 && status < 300; }
};

// A bare HTTP client: no interceptors, no token, only the headers given. Every response with
// an HTTP status is returned, whatever the status; the caller judges it. Each user states the
// largest body it takes.
class PlainHttpClient {
 public:
  using Headers = std::vector<std::pair<QByteArray, QByteArray>>;
  static constexpr milliseconds kTimeout{30000};

  explicit PlainHttpClient(qint64 maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

  // NetworkError without a response or with a body over the limit; TimeoutError after kTimeout
  // (the request is aborted).
  QCoro::Task<PlainHttpResponse> get(QUrl url, Headers headers = {});
  QCoro::Task<PlainHttpResponse> post(QUrl url, QByteArray body, Headers headers = {});

 private:
  QCoro::Task<PlainHttpResponse> send(QByteArray verb, QUrl url, QByteArray body, Headers headers);

  qint64 maxBodyBytes_;
  QNetworkAccessManager manager_;
};

}  // namespace gs
