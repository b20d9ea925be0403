#include "support/app/uncaught_errors.h"

#include "support/crash/crash_reporter.h"
#include "support/errors.h"
#include "support/logger/log.h"

namespace gs {

namespace {

UncaughtHandler& handler() {
  static UncaughtHandler current;
  return current;
}

QCoro::Task<> guard(QCoro::Task<> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    reportUncaught(UncaughtSource::Coroutine, std::current_exception());
  }
}

}  // namespace

void setUncaughtHandler(UncaughtHandler newHandler) { handler() = std::move(newHandler); }

void reportUncaught(UncaughtSource source, std::exception_ptr error) {
  try {
    if (handler()) {
      handler()(source, error);
    } else {
      logE(QStringLiteral("Unhandled error: ") + errorText(error));
    }
  } catch (...) {
    // The handler itself failed; the crash service may still take the error.
  }
  try {
    reportException(error);
  } catch (...) {
    // The crash reporter itself failed; there is nowhere left to report to.
  }
}

void runDetached(QCoro::Task<> task) { [[maybe_unused]] auto running = guard(std::move(task)); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    reportUncaught(UncaughtSource::EventHandler, std::current_exception());
    return false;
  }
}

}  // namespace gs
