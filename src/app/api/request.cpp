/*
 * Holds the parts of Request that do not depend on its result type. The helpers find their
 * services through the registry, and reporting and popups are skipped when their service is not
 * registered.
 */
#include "app/api/request.h"

#include "app/services/service_auth.h"
#include "support/crash/crash_reporter.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/rest/error_alert_presenter.h"
#include "support/rest/failed_request_interceptor.h"

namespace gs::request_support {

void reportToCrashReporter(const ErrorObject& error) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  // A reporter that throws is only logged, so the request's own failure is still handled.
  try {
    registry.get<CrashReporter>()->captureException(error.typeName(), error.text());
  } catch (const std::exception& failure) {
    logE(QStringLiteral("Crash report failed"), failure);
  }
}

void captureFailedRequest(const HttpClientError& error) {
  FailedRequestInterceptor(BodyCapture::small, BodyCapture::small).onError(error);
}

bool isTokenHeld() {
  // The registration check short-circuits, so locate is not reached without a ServiceAuth.
  return Registry::instance().isRegistered<ServiceAuth>() &&
         locate<ServiceAuth>()->isContainsToken();
}

void clearApp() { locate<ServiceAuth>()->clearApp(); }

void showAlert(const std::optional<QString>& title, const QString& debugMessage) {
  auto& registry = Registry::instance();
  // Without a title there is nothing to show.
  if (!title || !registry.isRegistered<ErrorAlertPresenter>()) return;
  try {
    registry.get<ErrorAlertPresenter>()->showError(*title, debugMessage);
  } catch (const std::exception& failure) {
    logE(QStringLiteral("Error popup failed"), failure);
  }
}

}  // namespace gs::request_support
