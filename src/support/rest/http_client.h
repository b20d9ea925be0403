#pragma once

#include "support/rest/interceptor.h"
#include "support/timers/scheduler.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace gs {

// Limits of one call: establishing the connection, sending the request without progress,
// waiting for response data without progress, the whole call however it progresses (a peer
// that trickles bytes holds it no longer), and the size of the response body.
struct HttpLimits {
  milliseconds connect{30000};
  milliseconds send{30000};
  milliseconds receive{30000};
  milliseconds total{60000};
  qint64 maxBodyBytes = 1024 * 1024;
};

// HTTP client on QNetworkAccessManager with an ordered interceptor list. A call keeps its
// client alive until it ends, so a client may be dropped while calls are in flight.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  static std::shared_ptr<HttpClient> create(HttpLimits limits = {});
  ~HttpClient();

  const HttpLimits& limits() const { return limits_; }
  std::vector<std::shared_ptr<Interceptor>>& interceptors() { return interceptors_; }

  // Runs the call through the interceptors; fails only with HttpClientError. A body over the
  // limit fails the call like a broken connection.
  QCoro::Task<HttpResponse> send(HttpRequestOptions options);

 private:
  explicit HttpClient(HttpLimits limits);

  QCoro::Task<HttpResponse> transport(const HttpRequestOptions& options);
  static QCoro::Task<HttpResponse> resolveError(std::vector<std::shared_ptr<Interceptor>> chain,
                                                HttpClientError error);

  HttpLimits limits_;
  std::vector<std::shared_ptr<Interceptor>> interceptors_;
  std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace gs
