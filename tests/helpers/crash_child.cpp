// Fails in the way its first argument names, with crash reporting on: "slot" throws from a
// timer's slot, "task" from a task nobody awaits, "terminate" ends in std::terminate, "segv"
// dereferences a null pointer. Arguments: mode, crash-service DSN, documents directory.
// The surviving modes keep running until killed.
#include "support/app/uncaught_errors.h"
#include "support/crash/crash_client.h"
#include "support/errors.h"
#include "support/logger/logger_setup.h"
#include "support/platform/paths.h"
#include "support/timers/scheduler.h"

#include <QTimer>

#include <cstdio>

// Read at run time, so the compiler cannot see the null pointer and specialise the function.
volatile int* volatile gsCrashTarget = nullptr;

// Exported and kept out of line so that the crash report's stack can name it.
extern "C" __attribute__((noinline)) void gsCrashChildWriteThroughNull() { *gsCrashTarget = 1; }

namespace {

QCoro::Task<> failLater() {
  co_await gs::delay(gs::milliseconds(1));
  throw gs::FormatError(QStringLiteral("task failed"));
}

void throwRuntimeError() { throw std::runtime_error("terminate failed"); }

// An error leaving a noexcept function ends in std::terminate.
void callNoexcept(void (*function)()) noexcept { function(); }

void fail(const QString& mode) {
  if (mode == "slot") throw gs::StateError(QStringLiteral("slot failed"));
  if (mode == "task") gs::runDetached(failLater());
  if (mode == "terminate") callNoexcept(throwRuntimeError);
  if (mode == "segv") gsCrashChildWriteThroughNull();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  gs::GuardedApplication app(argc, argv);
  const QString documents = QString::fromLocal8Bit(argv[3]);
  gs::Paths::overrideDirectories(documents, documents, documents);
  gs::registerLogger(false);
  if (!gs::CrashClient::init(QString::fromLocal8Bit(argv[2]), QStringLiteral("test"))) return 3;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  QTimer::singleShot(0, &app, [mode] { fail(mode); });
  std::puts("armed");
  std::fflush(stdout);
  return app.exec();
}
