/*
 * Assembles a client by filling its interceptor list in a fixed order, which is also the order in
 * which the steps run.
 */
#include "support/rest/http_client_builder.h"

#include "support/rest/compact_log_interceptor.h"
#include "support/rest/detailed_log_interceptor.h"

namespace gs {

std::shared_ptr<HttpClient> HttpClientBuilder::instance(
    const std::function<void(HttpClient&)>& configure,
    RequestConfigureInterceptor::Configure configureRequest, HttpLogType logType,
    HttpLimits limits) {
  auto client = HttpClient::create(limits);
  auto& interceptors = client->interceptors();
  // Goes before the log, so the log prints the request as this step left it.
  interceptors.push_back(
      std::make_shared<RequestConfigureInterceptor>(std::move(configureRequest)));
  if (logType == HttpLogType::compact)
    interceptors.push_back(std::make_shared<CompactLogInterceptor>());
  if (logType == HttpLogType::detailed)
    interceptors.push_back(std::make_shared<DetailedLogInterceptor>());
  // Runs last, when the list is filled, so it can also insert a step ahead of these. An empty
  // function is skipped.
  if (configure) configure(*client);
  return client;
}

}  // namespace gs
