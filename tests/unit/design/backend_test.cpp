/*
 * Tests the way from a plain HTTP request up to a design configuration fetched from a backend,
 * with servers on the loopback interface in place of remote hosts. The first group covers the HTTP
 * client alone: answers, size limit, timeout and certificate authorities. The fixture tests then
 * run the build configuration service and the font loader on top of it, where a document is
 * fetched over HTTPS, applied, and searched for fonts that are saved as files. Tests that need a
 * working TLS server begin with a skip macro.
 */
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "core/tools/app_builder_exception.h"
#include "core/tools/fonts_loader.h"
#include "design_test_support.h"
#include "fake_http_service.h"
#include "loopback_server.h"
#include "loopback_tls.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "support/settings/settings.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::jsonResponse;
using test::LoopbackServer;
using Status = QHttpServerResponse::StatusCode;

const QByteArray kFontBytes = QByteArrayLiteral("not really a font, only bytes to keep");

// The backend document: a build configuration that also lists brands, some of which name
// their fonts by file path.
const QByteArray kDocument = R"({
  "general_config": {"config": {"preset": "classic", "click_house_password": "hidden-pass",
    "design_config_classic": {"big": {"font_family": "/fonts/Brand-Big.ttf"}}}},
  "brands": [{"config": {"design_config_basic": {"small": {"font_family": "Plain"}}},
              "localizations": [{"config": {"design_config_modern": {"languages": {"ru": {
                "big": {"font_family": "fonts/Local-Ru.otf"}}}}}}]}]
})";

// Any path under /fonts/ gets the same bytes and unknown paths get 404, so a test asks for a
// failing font simply by naming a path outside /fonts/.
QHttpServerResponse backend(const LoopbackServer::Request& request) {
  if (request.path.startsWith("/api/v01/config-app/")) return jsonResponse(kDocument);
  if (request.path.startsWith("/fonts/")) {
    return QHttpServerResponse(QByteArrayLiteral("font/ttf"), kFontBytes);
  }
  return jsonResponse("{}", Status::NotFound);
}

// A file that does not exist reads as empty, which is how a test sees that a font was not saved.
QByteArray documentFile(const QString& name) {
  QFile file(QDir(test::testDocumentsDir()).filePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qint64 kAnyAnswerBytes = 1024 * 1024;

TEST(PlainHttpClient, ReturnsEveryHttpAnswerWithTheHeadersSent) {
  LoopbackServer server(false, [](const LoopbackServer::Request& request) {
    // The authorization header comes back as the body, so reading "K" below proves that the header
    // was sent.
    return request.path == "/ok" ? jsonResponse(request.authorization)
                                 : jsonResponse("missing", Status::NotFound);
  });
  PlainHttpClient client(kAnyAnswerBytes);
  const auto ok =
      test::runTask(client.get(QUrl(server.origin() + "/ok"), {{"Authorization", "K"}}));
  EXPECT_EQ(ok.status, 200);
  EXPECT_TRUE(ok.isSuccess());
  EXPECT_EQ(ok.body, "K");
  // An HTTP error status is still an answer: it is returned with its reason phrase and does not
  // throw.
  const auto missing = test::runTask(client.get(QUrl(server.origin() + "/nothing")));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.reasonPhrase, "Not Found");
  EXPECT_FALSE(missing.isSuccess());
}

// The limit is inclusive: with 1000 allowed, a body of 1000 bytes arrives whole and one of 1001
// fails.
TEST(PlainHttpClient, AnAnswerOverItsLimitIsANetworkError) {
  test::FakeHttpService service;
  service.respond("GET", "/big", test::FakeResponse::text(QByteArray(1001, 'x'), 200));
  service.respond("GET", "/fits", test::FakeResponse::text(QByteArray(1000, 'x'), 200));
  PlainHttpClient client(1000);
  EXPECT_EQ(test::runTask(client.get(QUrl(service.baseUrl() + "/fits"))).body.size(), 1000);
  try {
    test::runTask(client.get(QUrl(service.baseUrl() + "/big")));
    ADD_FAILURE() << "no error";
  } catch (const NetworkError& error) {
    EXPECT_TRUE(error.message().endsWith("the answer is larger than 1000 bytes"))
        << error.message().toStdString();
  }
}

TEST(PlainHttpClient, NoAnswerIsANetworkError) {
  // Listening and closing again yields a port number on which nothing answers, so the connection
  // is refused.
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  PlainHttpClient client(kAnyAnswerBytes);
  EXPECT_THROW(test::runTask(client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)))),
               NetworkError);
}

TEST(PlainHttpClient, GivesUpAfterThirtySeconds) {
  // The virtual clock is installed before the client exists, so the request's time limit runs on
  // it. The sockets still work in real time through the event loop.
  auto& time = test::VirtualTime::install();
  QTcpServer silent;  // accepts and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  PlainHttpClient client(kAnyAnswerBytes);
  test::TaskProbe<PlainHttpResponse> probe(
      client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()))));
  // The clock may move only after the connection has really arrived; otherwise the timeout could
  // strike before the request got that far.
  ASSERT_TRUE(test::runUntil([&] { return silent.hasPendingConnections(); }));
  time.advance(PlainHttpClient::kTimeout - milliseconds(1));
  // Gives a timeout that came 1 ms too early the chance to show itself.
  QCoreApplication::processEvents();
  EXPECT_FALSE(probe.done());
  time.advance(milliseconds(1));
  ASSERT_TRUE(test::runUntil([&] { return probe.done(); }));
  EXPECT_THROW(probe.result(), TimeoutError);
}

TEST(PlainHttpClient, TrustsAPrivateAuthorityOnlyThroughTheSetting) {
  GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER();
  using test::LoopbackCertificate;
  test::FakeHttpService service(test::loopbackServerTls(LoopbackCertificate::privateCa));
  service.respond("GET", "/ok", test::FakeResponse::text("fine", 200));
  // A client keeps its connections with the TLS set-up they began with: one client a try.
  const auto fetch = [url = QUrl(service.baseUrl() + "/ok")] {
    PlainHttpClient client(kAnyAnswerBytes);
    return test::runTask(client.get(url)).body;
  };
  // Three tries with the same server: no setting, a path to a missing file, and the right
  // authority. Only the last one succeeds, so a wrong path does not switch verification off.
  EXPECT_THROW(fetch(), NetworkError) << "unknown authority";

  Settings::instance().loadJson({{"extra_ca_certificates", "/nonexistent/ca.pem"}});
  EXPECT_THROW(fetch(), NetworkError);

  Settings::instance().loadJson(
      {{"extra_ca_certificates",
        test::loopbackCertificatePath(LoopbackCertificate::privateCa).toStdString()}});
  EXPECT_EQ(fetch(), "fine");
}

// Gives each test captured logs and a newly registered design environment, so that services are
// located and not built by hand.
class Backend : public ::testing::Test {
 protected:
  void SetUp() override {
    logs = test::captureLogs();
    test::registerDesignEnvironment();
  }
  std::shared_ptr<test::LogCapture> logs;
};

TEST_F(Backend, FetchGoesOverHttpsWithTheApiKey) {
  GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER();
  LoopbackServer server(true, backend);
  auto service = locate<ServiceDrovikBuildConfig>();
  // The URL says http while the server speaks TLS only, so an answer proves that the fetch changed
  // the scheme to https.
  const QString plainUrl = "http://" + server.hostWithPort() + "/api/v01/config-app/app-id/";
  const BuildConfig config = test::runTask(service->fetchFromBackEnd("Api-Key k3y", plainUrl));
  EXPECT_EQ(config.generalConfig().config().preset(), "classic");
  // Stops here if the count is wrong, because the next line reads the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].authorization, "Api-Key k3y");
  EXPECT_EQ(logs->matching("[ServiceDrovikBuildConfig.fetchFromBackEnd] ответ[").size(), 1);
  // The answer is written to the log, so the password inside it and the API key have to be masked
  // there.
  EXPECT_TRUE(logs->matching("hidden-pass").isEmpty());
  EXPECT_TRUE(logs->matching("k3y").isEmpty());

  // Unlike the plain client, the service turns a 404 into an exception.
  EXPECT_THROW(test::runTask(service->fetchFromBackEnd("Api-Key k3y", server.origin() + "/x")),
               NetworkError);
}

TEST_F(Backend, InitDevAppliesTheBackendConfigurationAndSavesItsFonts) {
  GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER();
  LoopbackServer server(true, backend);
  auto service = locate<ServiceDrovikBuildConfig>();
  service->setDebugUrl(server.origin() + "/api/v01/config-app/app-id/");
  service->setDebugSecret("Api-Key k3y");
  // With this flag init() asks the backend; without it, it reads the installation file.
  service->setBackendConfigActive(true);
  test::runTask(service->init());
  EXPECT_TRUE(locate<ServiceDrovikDesign>()->designConfig().isClassic());
  // A font is saved under the last part of its path, so "/fonts/Brand-Big.ttf" becomes
  // Brand-Big.ttf in the documents folder. "Plain" in the same document is a family name without a
  // path and has no file to fetch.
  EXPECT_EQ(documentFile("Brand-Big.ttf"), kFontBytes);
  EXPECT_EQ(documentFile("Local-Ru.otf"), kFontBytes) << "a relative path joins the backend host";
  EXPECT_TRUE(logs->messages().contains("[ServiceDrovikBuildConfig._initFromBackEnd] завершен"));
}

TEST_F(Backend, InitDevFallsBackToTheBuiltInConfiguration) {
  LoopbackServer server(true, [](const LoopbackServer::Request&) {
    return jsonResponse("{}", Status::InternalServerError);
  });
  auto service = locate<ServiceDrovikBuildConfig>();
  service->setDebugUrl(server.origin() + "/api/v01/config-app/app-id/");
  service->setBackendConfigActive(true);
  test::runTask(service->init());
  // The configurations are compared through their JSON form, which covers all the fields that are
  // written out.
  EXPECT_EQ(service->getBuildConfig().toJson(), service->debugConfig().toJson());
  EXPECT_EQ(logs->matching("[ServiceDrovikBuildConfig.initDev] Ошибка загрузки, подстановка "
                           "тестового конфига (in fetchFromBackEnd)")
                .size(),
            1);
}

// One failed font fails the whole download: B.ttf could be served, yet it is not saved. The error
// names the path as the document has it, while its cause holds the full https URL and the status.
TEST_F(Backend, AFontThatCannotBeFetchedStopsTheDownload) {
  GS_SKIP_WITHOUT_LOOPBACK_TLS_SERVER();
  LoopbackServer server(true, backend);
  FontsLoader loader;
  const Json document = Json::parse(R"({"brands": [{"config": {"design_config_basic": {
      "small": {"font_family": "/missing/A.ttf"}, "big": {"font_family": "/fonts/B.ttf"}}}}]})");
  try {
    test::runTask(loader.download(server.hostWithPort(), document));
    FAIL() << "the download must fail";
  } catch (const AppBuilderException& error) {
    EXPECT_EQ(error.messageText(), "Failed load font: [/missing/A.ttf]");
    EXPECT_EQ(error.cause(), "https://" + server.hostWithPort() + "/missing/A.ttf - 404 Not Found");
  }
  EXPECT_TRUE(documentFile("B.ttf").isEmpty());
  EXPECT_THROW(test::runTask(loader.download(server.hostWithPort(), Json::object())), FormatError)
      << "a document without brands";
}

}  // namespace
}  // namespace gs
