#pragma once

#include "support/rest/http_client.h"
#include "support/rest/request_configure_interceptor.h"

#include <functional>

namespace gs {

// Which log interceptor a built client gets.
enum class HttpLogType { none = 1, compact = 2, detailed = 3 };

// Builds every HTTP client the same way: the given limits, the request-configuration step,
// then the chosen log; `configure` may then add or insert further interceptors.
class HttpClientBuilder {
 public:
  static std::shared_ptr<HttpClient> instance(
      const std::function<void(HttpClient&)>& configure,
      RequestConfigureInterceptor::Configure configureRequest,
      HttpLogType logType = HttpLogType::compact, HttpLimits limits = {});
};

}  // namespace gs
