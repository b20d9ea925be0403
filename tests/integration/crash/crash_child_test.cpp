#include "fake_crash_service.h"
#include "support/crash/crash_client.h"
#include "host.h"
#include "test_env.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace gs {
namespace {

// A child process that fails as `mode` says, with crash reporting to `service`.
void startChild(QProcess& child, const QString& mode, const FakeCrashService& service) {
  child.start(QStringLiteral(GS_HELPER_crash_child),
              {mode, service.dsn(), test::testDocumentsDir()});
  ASSERT_TRUE(child.waitForStarted());
}

struct Uncaught {
  const char* mode;
  const char* type;
  const char* message;
};

class UncaughtErrors : public ::testing::TestWithParam<Uncaught> {};

TEST_P(UncaughtErrors, ReachTheCrashServiceAndTheProcessGoesOn) {
  FakeCrashService service;
  QProcess child;
  startChild(child, GetParam().mode, service);
  EXPECT_TRUE(test::runUntil([&] { return !service.ofType(GetParam().type).empty(); }));
  EXPECT_EQ(child.state(), QProcess::Running);
  child.kill();
  child.waitForFinished();
  const auto found = service.ofType(GetParam().type);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["exception"]["values"][0]["value"], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Sources, UncaughtErrors,
                         ::testing::Values(Uncaught{"slot", "gs::StateError", "slot failed"},
                                           Uncaught{"task", "gs::FormatError", "task failed"}));

struct Fatal {
  const char* mode;
  const char* type;     // patterns: a native crash is a signal on Linux, an exception on Windows
  const char* message;
  const char* frame;  // a function the stack must name
};

bool matches(const nlohmann::json& value, const char* pattern) {
  const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
  return value.is_string() &&
         expression.match(QString::fromStdString(value.get<std::string>())).hasMatch();
}

class FatalErrors : public ::testing::TestWithParam<Fatal> {};

TEST_P(FatalErrors, LeaveAReportWithTheStackThatTheNextStartSends) {
#ifdef __SANITIZE_ADDRESS__
  // The address sanitizer takes a bad memory access for its own report before any handler.
  if (QString::fromLatin1(GetParam().mode) == QStringLiteral("segv")) {
    GTEST_SKIP() << "SIGSEGV belongs to the address sanitizer in this build";
  }
#endif
  FakeCrashService service;
  QProcess child;
  startChild(child, GetParam().mode, service);
  ASSERT_TRUE(child.waitForFinished());
  // Windows ends an aborted process with status 3 rather than as a crash.
  EXPECT_TRUE(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
  ASSERT_TRUE(QFile::exists(CrashClient::pendingReportPath()));
  EXPECT_TRUE(service.events.empty());

  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));  // the next start
  ASSERT_TRUE(test::runUntil([&] { return service.events.size() == 1; }));
  const auto& event = service.events[0];
  EXPECT_TRUE(matches(event["exception"]["values"][0]["type"], GetParam().type)) << event.dump();
  EXPECT_TRUE(matches(event["exception"]["values"][0]["value"], GetParam().message)) << event.dump();
  const std::string stack = event["extra"].value("stack", "");
  EXPECT_FALSE(stack.empty());
  // Wine's dbghelp reads only the runtime's few debug lines, not the export table that names
  // the program's functions on Windows.
  if (!test::runsUnderWine()) {
    EXPECT_NE(stack.find(GetParam().frame), std::string::npos) << stack;
  }
  EXPECT_TRUE(test::runUntil([] { return !QFile::exists(CrashClient::pendingReportPath()); }));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FatalErrors,
                         ::testing::Values(Fatal{"terminate", "std::runtime_error",
                                                 "terminate failed", "CrashClient11onTerminate"},
                                           Fatal{"segv", "FatalSignal|FatalException",
                                                 "The previous run ended on (signal 11|"
                                                 "exception 0xc0000005)",
                                                 "gsCrashChildWriteThroughNull"}));

}  // namespace
}  // namespace gs
