/*
 * Runs the crash client against a loopback service, from parsing its DSN to delivering a report
 * that an earlier run left on disk. Sending is asynchronous, so the tests wait for received
 * events, a log line or the removal of the report file. A pending report has to be written before
 * init(), because init() is what picks it up.
 */
#include "support/crash/crash_client.h"
#include "fake_crash_service.h"
#include "recorders.h"
#include "support/registry/registry.h"
#include "test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(CrashDsn, Parse) {
  const auto dsn = CrashDsn::parse("https://" + kKey + "@crash.example.test/17");
  ASSERT_TRUE(dsn);
  EXPECT_EQ(dsn->publicKey, kKey);
  // The project number moves into the path, /17 becoming /api/17/envelope/, and the key is left
  // out of the URL.
  EXPECT_EQ(dsn->envelopeUrl.toString(), "https://crash.example.test/api/17/envelope/");
  // In order: empty, no URL, no key, a key that is too short, a project that is not a number, and
  // a scheme other than HTTP.
  for (const QString& bad : QStringList{"", "not a url", "https://crash.example.test/17", "https://short@crash.test/17",
                            "https://" + kKey + "@crash.test/project", "ftp://" + kKey + "@crash.test/1"}) {
    EXPECT_FALSE(CrashDsn::parse(bad)) << bad.toStdString();
  }
}

TEST(CrashClient, OffWithoutAValidDsn) {
  EXPECT_FALSE(CrashClient::init("", "1.0.0"));
  EXPECT_FALSE(CrashClient::init("https://nokey@crash.test/1", "1.0.0"));
  // A refused init() registers no reporter, so other code can tell from the registry that
  // reporting is off.
  EXPECT_FALSE(Registry::instance().isRegistered<CrashReporter>());
}

TEST(CrashClient, SendsExceptionsAndFailedRequestsWithBreadcrumbs) {
  FakeCrashService service;
  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));
  auto reporter = locate<CrashReporter>();
  // Recorded before the capture, because an event carries the breadcrumbs that exist when it is
  // captured.
  reporter->addBreadcrumb("navigation", "DialogConnect");
  reporter->captureException("StateError", "broken", "gs::StateError");
  FailedRequestEvent failed;
  failed.message = "Failed GET https://t.test/api/v1/tasks/1,  status code: 500";
  failed.url = "https://t.test/api/v1/tasks/1";
  failed.method = "GET";
  failed.statusCode = 500;
  // Already masked by the caller; the test shows that the client passes the header on unchanged,
  // not that it masks one.
  failed.headers = {{"Authorization", "Bearer ********"}};
  failed.tags = {{"status_code", "500"}};
  reporter->captureFailedRequest(failed);

  ASSERT_TRUE(test::runUntil([&] { return service.events.size() == 2; }));
  EXPECT_TRUE(service.auth[0].contains("sentry_key=" + kKey.toLatin1()));
  const auto& exception = service.events[0];
  EXPECT_EQ(exception["exception"]["values"][0]["type"], "StateError");
  EXPECT_EQ(exception["breadcrumbs"]["values"][0]["message"], "DialogConnect");
  const auto& request = service.events[1];
  EXPECT_EQ(request["contexts"]["response"]["status_code"], 500);
  EXPECT_EQ(request["request"]["headers"]["Authorization"], "Bearer ********");
  EXPECT_EQ(request["tags"]["status_code"], "500");
}

TEST(CrashClient, ReportLeftByAFatalSignalIsSentAtTheNextStart) {
  FakeCrashService service;
  {
    // The block closes the file, and so flushes it, before init() reads it.
    QFile report(CrashClient::pendingReportPath());
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    // The first line is the exception type, the second the message, and the rest becomes the
    // stack, as the checks below show.
    report.write("FatalSignal\nThe previous run ended on signal 11\n./guest-screen(main+0x1f)\n");
  }
  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));
  ASSERT_TRUE(test::runUntil([&] { return service.events.size() == 1; }));
  const auto& exception = service.events[0]["exception"]["values"][0];
  EXPECT_EQ(exception["type"], "FatalSignal");
  EXPECT_EQ(exception["value"], "The previous run ended on signal 11");
  EXPECT_EQ(service.events[0]["extra"]["stack"], "./guest-screen(main+0x1f)");
  // The file goes only after the service has answered, which can be later than the arrival of the
  // event.
  EXPECT_TRUE(test::runUntil([] { return !QFile::exists(CrashClient::pendingReportPath()); }));
}

TEST(CrashClient, ReportStaysUntilTheServiceTakesIt) {
  FakeCrashService service;
  service.status = 503;
  {
    QFile report(CrashClient::pendingReportPath());
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("FatalSignal\nThe previous run ended on signal 6\n");
  }
  // Recording starts before init(), so the line about the failed delivery cannot be missed.
  auto logs = test::recordLogs();
  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));
  ASSERT_TRUE(test::runUntil(
      [&] { return !logs->linesContaining("Crash report not delivered").isEmpty(); }));
  // One refused attempt, and the file is still there for another start to send.
  EXPECT_EQ(service.replied, 1);
  EXPECT_TRUE(QFile::exists(CrashClient::pendingReportPath()));
}

}  // namespace
}  // namespace gs
