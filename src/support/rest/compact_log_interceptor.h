#pragma once

#include "support/rest/interceptor.h"

namespace gs {

// One log line per request, response and error under the tag "Request", in the form the log
// viewer parses back. Also applies the developer request slowdown to responses.
class CompactLogInterceptor : public Interceptor {
 public:
  static inline const QString kTag = QStringLiteral("Request");

  QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
  QCoro::Task<ErrorResolution> onError(HttpClientError error) override;

  static QString requestLine(const HttpRequestOptions& request);
  static QString responseLine(const HttpResponse& response);
  static QString errorLine(const HttpClientError& error);
};

}  // namespace gs
