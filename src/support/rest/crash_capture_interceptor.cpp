/*
 * Records the outcome of each response or error that reaches it as a breadcrumb, and passes server
 * errors on to the failed-request capture as well.
 */
#include "support/rest/crash_capture_interceptor.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"

namespace gs {

namespace {

// Does nothing when no reporter is registered. A std::exception from reporting is logged here, so
// it does not replace the call's own outcome.
void breadcrumb(const HttpRequestOptions& request, const QString& outcome) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  try {
    const QUrl url = request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    registry.get<CrashReporter>()->addBreadcrumb(
        QStringLiteral("http"), request.method + ' ' + url.toString() + " [" + outcome + ']');
  } catch (const std::exception& failure) {
    logE(QStringLiteral("HTTP breadcrumb failed"), failure);
  }
}

}  // namespace

QCoro::Task<HttpResponse> CrashCaptureInterceptor::onResponse(HttpResponse response) {
  breadcrumb(response.request, QString::number(response.statusCode));
  co_return response;
}

QCoro::Task<ErrorResolution> CrashCaptureInterceptor::onError(HttpClientError error) {
  const auto& response = error.response();
  breadcrumb(error.request(), response ? QString::number(response->statusCode) : error.typeName());
  // A 404 leaves only its breadcrumb, while a 503 is also captured. The error is moved out last
  // because these lines still read it.
  if (response && response->statusCode >= 500 && response->statusCode <= 599)
    capture_.onError(error);
  co_return ErrorResolution(std::move(error));
}

}  // namespace gs
