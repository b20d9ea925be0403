/*
 * Passes errors and breadcrumbs to the CrashReporter found in the registry at the moment of the
 * call, and names exceptions by their type. With no reporter registered they are dropped, so
 * callers need not ask first.
 */
#include "support/crash/crash_reporter.h"

#include "support/errors.h"
#include "support/registry/registry.h"

#include <typeinfo>

namespace gs {

namespace {
std::shared_ptr<CrashReporter> registeredReporter() {
  auto& registry = Registry::instance();
  return registry.isRegistered<CrashReporter>() ? registry.get<CrashReporter>() : nullptr;
}
}  // namespace

void reportException(const std::exception& error) {
  if (auto reporter = registeredReporter()) {
    // typeid of a reference gives the object's real type: a std::runtime_error passed as
    // std::exception is named as the former.
    reporter->captureException(readableTypeName(typeid(error)), errorText(error));
  }
}

void reportException(std::exception_ptr error) {
  if (auto reporter = registeredReporter()) {
    reporter->captureException(exceptionTypeName(error), errorText(error));
  }
}

void leaveBreadcrumb(const QString& category, const QString& message) {
  if (auto reporter = registeredReporter()) reporter->addBreadcrumb(category, message);
}

QString exceptionTypeName(std::exception_ptr error) {
  try {
    // Rethrowing gives access to the held object. The pointer must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return readableTypeName(typeid(e));
  } catch (...) {
    return QStringLiteral("unknown");
  }
}

}  // namespace gs
