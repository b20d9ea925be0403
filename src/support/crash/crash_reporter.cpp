#include "support/crash/crash_reporter.h"

#include "support/errors.h"
#include "support/registry/registry.h"

#include <typeinfo>

namespace gs {

void reportException(const std::exception& error) {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  registry.get<CrashReporter>()->captureException(readableTypeName(typeid(error)), errorText(error));
}

}  // namespace gs
