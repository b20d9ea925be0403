#include "support/crash/crash_client.h"
#include "support/registry/registry.h"
#include "test_env.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>

#include <gtest/gtest.h>

namespace gs {
namespace {

const QString kKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// A loopback crash service that keeps every envelope it receives.
struct FakeCrashService {
  FakeCrashService() {
    server.route("/api/42/envelope/", [this](const QHttpServerRequest& request) {
      auth << request.value("X-Sentry-Auth");
      const QList<QByteArray> lines = request.body().split('\n');
      events.push_back(nlohmann::json::parse(lines.value(2).toStdString(), nullptr, false));
      return QHttpServerResponse("{}");
    });
    port = server.listen(QHostAddress::LocalHost);
  }
  QString dsn() const { return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(kKey).arg(port); }

  QHttpServer server;
  quint16 port = 0;
  QList<QByteArray> auth;
  std::vector<nlohmann::json> events;
};

TEST(CrashDsn, Parse) {
  const auto dsn = CrashDsn::parse("https://" + kKey + "@crash.example.test/17");
  ASSERT_TRUE(dsn);
  EXPECT_EQ(dsn->publicKey, kKey);
  EXPECT_EQ(dsn->envelopeUrl.toString(), "https://crash.example.test/api/17/envelope/");
  for (const QString& bad : QStringList{"", "not a url", "https://crash.example.test/17", "https://short@crash.test/17",
                            "https://" + kKey + "@crash.test/project", "ftp://" + kKey + "@crash.test/1"}) {
    EXPECT_FALSE(CrashDsn::parse(bad)) << bad.toStdString();
  }
}

TEST(CrashClient, OffWithoutAValidDsn) {
  EXPECT_FALSE(CrashClient::init("", "1.0.0"));
  EXPECT_FALSE(CrashClient::init("https://nokey@crash.test/1", "1.0.0"));
  EXPECT_FALSE(Registry::instance().isRegistered<CrashReporter>());
}

TEST(CrashClient, SendsExceptionsAndFailedRequestsWithBreadcrumbs) {
  FakeCrashService service;
  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));
  auto reporter = locate<CrashReporter>();
  reporter->addBreadcrumb("navigation", "DialogConnect");
  reporter->captureException("StateError", "broken", "gs::StateError");
  FailedRequestEvent failed;
  failed.message = "Failed GET https://t.test/api/v1/tasks/1,  status code: 500";
  failed.url = "https://t.test/api/v1/tasks/1";
  failed.method = "GET";
  failed.statusCode = 500;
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
    QFile report(CrashClient::pendingReportPath());
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("11");
  }
  ASSERT_TRUE(CrashClient::init(service.dsn(), "1.0.0"));
  ASSERT_TRUE(test::runUntil([&] { return service.events.size() == 1; }));
  EXPECT_EQ(service.events[0]["exception"]["values"][0]["value"], "The previous run ended on signal 11");
  EXPECT_FALSE(QFile::exists(CrashClient::pendingReportPath()));
}

}  // namespace
}  // namespace gs
