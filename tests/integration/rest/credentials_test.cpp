#include "rest_fixture.h"

#include <QUrl>

namespace gs {
namespace {

using test::FakeBackend;
using test::FakeResponse;

// Drives every path a credential travels (token grant, stored tokens, refresh after a 401,
// a refused grant, a server error, an unreachable auth server) and then searches every log
// line and every crash-report item for the password and the tokens.
class Credentials : public test::RestFixture {};

TEST_F(Credentials, NoPasswordOrTokenReachesALogLineOrACrashReport) {
  backend.terminals.respond("POST", "/api/v1/terminals/t1/tasks",
                            FakeResponse::json({{"task_id", "1"}}));
  backend.terminals.respond("GET", "/api/v1/broken",
                            FakeResponse::json({{"detail", "Broken"}, {"access_token", "x"}}, 500));
  backend.addPayload("A1", FakeBackend::sampleRootPayload());
  auto auth = locate<ServiceAuth>();

  test::runTask(auth->getNewToken(false));
  Registry::instance().unregister<ServiceAuth>();  // restart: tokens come from storage
  Registry::instance().registerLazySingleton<ServiceAuth>();
  locate<ServiceAuth>()->init();

  backend.expireTokens();  // the next call renews the token and is repeated
  test::runTask(locate<PayloadsRestClient>()->getPayload("A1"));
  Request<Json> task(
      terminalsCall(terminalsRequest("POST", "/api/v1/terminals/t1/tasks", Json{{"a", 1}})));
  test::runTask(task.send());
  Request<Json> broken(terminalsCall(terminalsRequest("GET", "/api/v1/broken")));
  test::runTask(broken.send());

  backend.expireTokens();  // the grant is refused: the request framework ends the login
  backend.auth.enqueue("POST", FakeBackend::kTokenPath,
                       FakeResponse::json({{"error", "invalid_grant"}}, 401));
  Request<Json> refused(
      terminalsCall(terminalsRequest("POST", "/api/v1/terminals/t1/tasks", Json{{"a", 2}})));
  test::runTask(refused.send());

  test::runTask(locate<ServiceAuth>()->getNewToken(false));
  backend.expireTokens();  // and the auth server is gone
  backend.auth.stop();
  Request<Json> unreachable(
      terminalsCall(terminalsRequest("POST", "/api/v1/terminals/t1/tasks", Json{{"a", 3}})));
  test::runTask(unreachable.send());

  ASSERT_EQ(backend.accessTokens().size(), 3);
  ASSERT_FALSE(crashes->failedRequests.empty());
  ASSERT_FALSE(crashes->exceptions.empty());
  ASSERT_FALSE(logs->linesContaining("Request => [POST " + backend.auth.baseUrl()).isEmpty());
  QStringList secrets{FakeBackend::kClientPassword,
                      QUrl::toPercentEncoding(FakeBackend::kClientPassword)};
  secrets << backend.accessTokens() << backend.refreshTokens();
  QStringList searched = logs->lines() + crashes->allTexts();
  for (const auto& alert : alerts->alerts) searched << alert.title << alert.debugMessage;
  for (const QString& secret : secrets) {
    for (const QString& text : searched) {
      EXPECT_FALSE(text.contains(secret))
          << "found " << secret.toStdString() << " in: " << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace gs
