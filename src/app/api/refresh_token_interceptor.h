#pragma once

#include "support/rest/error_object.h"
#include "support/rest/failed_request_interceptor.h"
#include "support/rest/http_client.h"
#include "support/rest/queued_error_interceptor.h"

namespace gs {

// Renews the token when a service answers 401 and repeats the rejected call through the retry
// client. Errors are handled one at a time, so simultaneous 401s cause one token request: the
// later ones find the token changed and are only repeated.
class RefreshTokenInterceptor : public QueuedErrorInterceptor {
 public:
  explicit RefreshTokenInterceptor(std::shared_ptr<HttpClient> retryClient)
      : retryClient_(std::move(retryClient)) {}

 protected:
  QCoro::Task<ErrorResolution> onQueuedError(HttpClientError error) override;

 private:
  static bool isExempt(const HttpClientError& error);
  QCoro::Task<ErrorResolution> repeat(HttpRequestOptions options,
                                      std::optional<QString> authorization);
  QCoro::Task<ErrorResolution> afterFailedRefresh(HttpClientError error, ErrorObject failure);

  std::shared_ptr<HttpClient> retryClient_;
  FailedRequestInterceptor capture_{BodyCapture::never, BodyCapture::always};
};

}  // namespace gs
