#include "app/api/api_http_clients.h"

#include "app/api/refresh_token_interceptor.h"
#include "app/services/service_auth.h"
#include "support/registry/registry.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/crash_capture_interceptor.h"
#include "support/rest/http_client_builder.h"

namespace gs {

namespace {

// The crash reporter's capture is added last but placed first, so it sees every error.
void addCrashCapture(HttpClient& client) {
  client.interceptors().insert(client.interceptors().begin(),
                               std::make_shared<CrashCaptureInterceptor>());
}

}  // namespace

void ApiHttpClients::configureBearer(HttpRequestOptions& options) {
  if (options.extra.contains(QStringLiteral("not_auth"))) return;
  const auto& data = locate<ServiceAuth>()->authData();
  if (data && !data->accessToken.isEmpty()) {
    options.headers.set(QStringLiteral("Authorization"), "Bearer " + data->accessToken);
  }
}

std::shared_ptr<HttpClient> ApiHttpClients::auth() {
  return HttpClientBuilder::instance(addCrashCapture, {}, HttpLogType::compact);
}

std::shared_ptr<HttpClient> ApiHttpClients::terminals() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        client.interceptors().push_back(std::make_shared<CompactLogInterceptor>());
        client.interceptors().push_back(std::make_shared<RefreshTokenInterceptor>(retry()));
        addCrashCapture(client);
      },
      configureBearer, HttpLogType::none);
}

std::shared_ptr<HttpClient> ApiHttpClients::payloads() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        auto& list = client.interceptors();
        list.insert(list.begin(), std::make_shared<RefreshTokenInterceptor>(retry()));
        addCrashCapture(client);
      },
      configureBearer, HttpLogType::compact);
}

std::shared_ptr<HttpClient> ApiHttpClients::retry() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        client.interceptors().push_back(std::make_shared<CompactLogInterceptor>());
        addCrashCapture(client);
      },
      configureBearer, HttpLogType::none);
}

}  // namespace gs
