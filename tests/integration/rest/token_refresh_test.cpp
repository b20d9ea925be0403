/*
 * Checks how access tokens are fetched, kept and renewed when the terminals service answers 401.
 * The tests compare two sides: the requests the fake auth and terminals services received, and the
 * token ServiceAuth holds afterwards. Calls skip the request framework, so a failure comes out of
 * the task as an exception, and none of the framework's own handling, such as ending the login,
 * takes part.
 */
#include "rest_fixture.h"

namespace gs {
namespace {

using test::FakeBackend;
using test::FakeResponse;
using test::TaskProbe;

const QString kTasks = QStringLiteral("/api/v1/terminals/t1/tasks");

class TokenRefresh : public test::RestFixture {
 protected:
  // No sign-in here: the first tests need to start without a token, and the others call signIn()
  // themselves.
  void SetUp() override {
    RestFixture::SetUp();
    backend.terminals.respond("POST", kTasks, FakeResponse::json({{"task_id", "1"}}));
  }
  // A terminals call straight through its HTTP client, without the request framework.
  QCoro::Task<Json> postTask(QVariantMap extra = {}) {
    auto options = terminalsRequest("POST", kTasks, Json{{"type", "subscribe"}});
    options.extra = std::move(extra);
    return terminalsCall(std::move(options));
  }
  QStringList refreshLog() const { return logs->linesContaining("[RefreshTokenInterceptor] "); }
};

TEST_F(TokenRefresh, GetNewTokenSendsThePasswordGrantAndKeepsTheToken) {
  const AuthData data = test::runTask(locate<ServiceAuth>()->getNewToken(false));
  // Nothing was issued before this request, so the first token in the backend's list is the one it
  // returned.
  EXPECT_EQ(data.accessToken, backend.accessTokens().value(0));
  EXPECT_EQ(locate<ServiceAuth>()->authData(), data);
  const auto sent = backend.auth.requests().at(0);
  EXPECT_EQ(sent.formFields(),
            (std::vector<std::pair<QString, QString>>{{"grant_type", "password"},
                                                      {"client_id", "services-cli"},
                                                      {"username", "guest-screen-app"},
                                                      {"password", FakeBackend::kClientPassword}}));
  EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
  // A missing header reads as an empty string: the token request goes out without a bearer token.
  EXPECT_EQ(sent.header("Authorization"), "");
}

TEST_F(TokenRefresh, ATokenRequestCancelledFromTheOverlayFailsWithACancellation) {
  backend.auth.enqueue("POST", FakeBackend::kTokenPath, FakeResponse::hanging());
  // The argument true brings up the overlay that is dismissed below.
  TaskProbe<AuthData> token(locate<ServiceAuth>()->getNewToken(true));
  ASSERT_TRUE(test::runUntil([&] { return backend.tokenRequests() == 1; }));
  locate<ToolsProgressIndicator>()->dismissAttempt();
  ASSERT_TRUE(token.done());
  EXPECT_THROW(token.result(), RequestCanceledError);
  EXPECT_FALSE(locate<ServiceAuth>()->authData());
}

TEST_F(TokenRefresh, TwoSimultaneous401sMakeOneTokenRequestAndTwoRepeats) {
  signIn();
  backend.expireTokens();
  TaskProbe<Json> first(postTask());
  // Both calls start before the event loop turns, so both leave with the expired token and are
  // rejected.
  TaskProbe<Json> second(postTask());
  ASSERT_TRUE(test::runUntil([&] { return first.done() && second.done(); }));
  EXPECT_EQ(first.result(), Json({{"task_id", "1"}}));
  EXPECT_EQ(second.result(), Json({{"task_id", "1"}}));
  EXPECT_EQ(backend.tokenRequests(), 1);
  const auto calls = backend.terminals.requests("POST", kTasks);
  // Two rejected calls come first, at 0 and 1, then their repeats at 2 and 3. The repeats carry
  // the one renewed token and the original body.
  ASSERT_EQ(calls.size(), 4u);
  const QString renewed = "Bearer " + backend.accessTokens().last();
  EXPECT_EQ(calls[2].header("Authorization"), renewed);
  EXPECT_EQ(calls[3].header("Authorization"), renewed);
  EXPECT_EQ(calls[3].json(), Json({{"type", "subscribe"}}));
  EXPECT_EQ(refreshLog().filter("Try refresh token on error").size(), 1);
}

TEST_F(TokenRefresh, TheTokenEndpointAnswering401KeepsTokensAndIsReported) {
  const AuthData held = signIn();
  backend.expireTokens();
  backend.auth.enqueue(
      "POST", FakeBackend::kTokenPath,
      FakeResponse::json(
          {{"error", "invalid_grant"}, {"error_description", "Invalid user credentials"}}, 401));
  TaskProbe<Json> call(postTask());
  ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
  try {
    call.result();
    // Reached only if result() does not throw; without it a call that wrongly succeeded would
    // pass.
    FAIL();
  } catch (const HttpClientError& error) {
    EXPECT_EQ(error.response()->statusCode, 401);
    // The caller gets the 401 of its own call and not the one from the token endpoint, which goes
    // to the crash recorder as a RequestException.
    EXPECT_EQ(error.request().url.path(), kTasks);
  }
  EXPECT_EQ(locate<ServiceAuth>()->authData(), held);
  ASSERT_EQ(crashes->exceptions.size(), 1u);
  EXPECT_EQ(crashes->exceptions[0].type, "gs::RequestException");
  EXPECT_EQ(refreshLog().filter("Failed refresh token http").size(), 1);
  // Without a new token the call is not repeated.
  EXPECT_EQ(backend.terminals.count("POST", kTasks), 1);
}

TEST_F(TokenRefresh, AnUnreachableTokenEndpointCapturesTheRejectedRequest) {
  const AuthData held = signIn();
  backend.expireTokens();
  // The renewal now fails without any HTTP answer, so what gets captured is the terminals call
  // that was rejected with 401.
  backend.auth.stop();
  TaskProbe<Json> call(postTask());
  ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
  EXPECT_TRUE(call.failed());
  EXPECT_EQ(locate<ServiceAuth>()->authData(), held);
  ASSERT_EQ(crashes->failedRequests.size(), 1u);
  const auto& event = crashes->failedRequests[0];
  EXPECT_EQ(event.transaction, kTasks);
  EXPECT_EQ(event.statusCode, 401);
  EXPECT_EQ(event.responseBody, R"({"detail":"Not authenticated"})");
  // The call did send a JSON body, but the event leaves it out, and the token is masked in the
  // headers.
  EXPECT_FALSE(event.requestBody);
  EXPECT_EQ(event.headers.at("Authorization"), "***");
}

TEST_F(TokenRefresh, IgnoreTokenErrorPassesThe401Untouched) {
  signIn();
  backend.expireTokens();
  TaskProbe<Json> call(postTask({{"ignoreTokenError", true}}));
  ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
  EXPECT_TRUE(call.failed());
  // The 401 goes straight to the caller: no renewal is tried and the interceptor logs nothing.
  EXPECT_EQ(backend.tokenRequests(), 0);
  EXPECT_TRUE(refreshLog().isEmpty());
}

TEST_F(TokenRefresh, AfterARestartStoredTokensAreUsedUntilA401) {
  const AuthData stored = signIn();
  auto& registry = Registry::instance();
  // Dropping the service and the client discards their instances while the storage stays
  // registered, so the token used below can only come from there.
  registry.unregister<ServiceAuth>();
  registry.unregister<TerminalsRestClient>();
  registry.registerLazySingleton<ServiceAuth>();
  registry.registerLazySingleton<TerminalsRestClient>();
  locate<ServiceAuth>()->init();

  test::runTask(postTask());
  test::runTask(postTask());
  EXPECT_EQ(backend.tokenRequests(), 0);
  EXPECT_EQ(backend.terminals.requests().back().header("Authorization"),
            "Bearer " + stored.accessToken);

  backend.expireTokens();
  // The stored token is now rejected, so this call completes only through one renewal and a
  // repeat.
  test::runTask(postTask());
  EXPECT_EQ(backend.tokenRequests(), 1);
  EXPECT_EQ(locate<ServiceAuth>()->authData()->accessToken, backend.accessTokens().last());
}

}  // namespace
}  // namespace gs
