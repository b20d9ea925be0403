#include "app/api/api_http_clients.h"

#include "app/api/refresh_token_interceptor.h"
#include "app/services/service_auth.h"
#include "support/registry/registry.h"
#include "support/rest/cleartext_guard_interceptor.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/crash_capture_interceptor.h"
#include "support/rest/http_client_builder.h"

namespace gs {

namespace {

// The guard goes before every other step, so a refused request is neither configured nor
// logged; the crash reporter's capture is added last but placed first, so it sees every error.
void addGuardAndCrashCapture(HttpClient& client) {
  auto& list = client.interceptors();
  list.insert(list.begin(), std::make_shared<CleartextGuardInterceptor>());
  list.insert(list.begin(), std::make_shared<CrashCaptureInterceptor>());
}

// A token answer is a few kilobytes; the terminals and payloads services answer with small
// records too, but a payload may carry a long configuration.
constexpr HttpLimits kAuthLimits{.maxBodyBytes = 64 * 1024};
constexpr HttpLimits kServiceLimits{.maxBodyBytes = 1024 * 1024};

}  // namespace

void ApiHttpClients::configureBearer(HttpRequestOptions& options) {
  if (options.extra.contains(QStringLiteral("not_auth"))) return;
  const auto& data = locate<ServiceAuth>()->authData();
  if (data && !data->accessToken.isEmpty()) {
    options.headers.set(QStringLiteral("Authorization"), "Bearer " + data->accessToken);
  }
}

std::shared_ptr<HttpClient> ApiHttpClients::auth() {
  return HttpClientBuilder::instance(addGuardAndCrashCapture, {}, HttpLogType::compact,
                                     kAuthLimits);
}

std::shared_ptr<HttpClient> ApiHttpClients::terminals() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        client.interceptors().push_back(std::make_shared<CompactLogInterceptor>());
        client.interceptors().push_back(std::make_shared<RefreshTokenInterceptor>(retry()));
        addGuardAndCrashCapture(client);
      },
      configureBearer, HttpLogType::none, kServiceLimits);
}

std::shared_ptr<HttpClient> ApiHttpClients::payloads() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        auto& list = client.interceptors();
        list.insert(list.begin(), std::make_shared<RefreshTokenInterceptor>(retry()));
        addGuardAndCrashCapture(client);
      },
      configureBearer, HttpLogType::compact, kServiceLimits);
}

std::shared_ptr<HttpClient> ApiHttpClients::retry() {
  return HttpClientBuilder::instance(
      [](HttpClient& client) {
        client.interceptors().push_back(std::make_shared<CompactLogInterceptor>());
        addGuardAndCrashCapture(client);
      },
      configureBearer, HttpLogType::none, kServiceLimits);
}

}  // namespace gs
