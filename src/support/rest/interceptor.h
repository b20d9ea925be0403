#pragma once

#include "support/rest/http_types.h"

#include <QCoro/QCoroTask>

#include <variant>

namespace gs {

// What an error interceptor decides: a response that ends the call successfully, or the error
// (the same or another) to hand to the next interceptor.
using ErrorResolution = std::variant<HttpResponse, HttpClientError>;

// One step of an HttpClient. Every call passes the interceptors in list order: requests on the
// way out, then responses (status 2xx) or errors. Each hook passes its input on by default.
class Interceptor {
 public:
  virtual ~Interceptor() = default;

  // Throwing HttpClientError rejects the call before it is sent.
  virtual QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) {
    co_return options;
  }
  virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response) { co_return response; }
  virtual QCoro::Task<ErrorResolution> onError(HttpClientError error) {
    co_return ErrorResolution(std::move(error));
  }
};

}  // namespace gs
