#pragma once

#include "support/rest/interceptor.h"

namespace gs {

// A multi-line dump of every request, response and error, each line at info level under the
// tag "ControllerApiBase". Credentials are masked as in the compact log.
class DetailedLogInterceptor : public Interceptor {
 public:
  static inline const QString kTag = QStringLiteral("ControllerApiBase");

  QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
  QCoro::Task<ErrorResolution> onError(HttpClientError error) override;
};

}  // namespace gs
