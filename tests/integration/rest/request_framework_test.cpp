/*
 * Runs requests from end to end against the loopback terminals service and checks what each
 * outcome leaves in the returned details, the callbacks, the popups and the crash recorder. A test
 * first programs the backend's answer, then builds a request and attaches its callbacks, and last
 * starts send(). Tests that only need the result run the task to its end; those that act while a
 * call is open hold it in a TaskProbe and turn the event loop until a condition holds. Failures
 * end in one of three places: requestException for error answers, networkError for transport or
 * decoding trouble, and message for internal failures and cancellation.
 */
#include "rest_fixture.h"
#include "virtual_time.h"

namespace gs {
namespace {

using test::FakeJson;
using test::FakeResponse;
using test::TaskProbe;

const QString kPing = QStringLiteral("/api/v1/ping");

class RequestFramework : public test::RestFixture {
 protected:
  void SetUp() override {
    RestFixture::SetUp();
    // Pings carry a token the backend accepts, so a 401 occurs only in tests that expire it.
    signIn();
  }
  // QCoro tasks start running when they are created, so the HTTP call is under way before send().
  // Answers, stopped servers and expired tokens therefore have to be arranged before ping() is
  // called; callbacks can still be attached afterwards.
  Request<Json> ping(RequestOptions options = {}) {
    return Request<Json>(terminalsCall(terminalsRequest("GET", kPing)), options);
  }
  void answerPing(FakeResponse response) {
    backend.terminals.respond("GET", kPing, std::move(response));
  }
};

TEST_F(RequestFramework, SuccessWithoutCallbacksOrProgressStillReturnsDetails) {
  answerPing(FakeResponse::json({{"ok", true}}));
  auto request = ping();
  const auto details = test::runTask(request.send());
  EXPECT_FALSE(details.isError);
  EXPECT_EQ(details.data, Json({{"ok", true}}));
  EXPECT_TRUE(alerts->alerts.empty());
}

TEST_F(RequestFramework, CallbacksRunInTheirFixedOrder) {
  answerPing(FakeResponse::json({{"ok", true}}));
  QStringList calls;
  auto request = ping();
  // The finish callback is attached first yet expected last, which shows that the order of
  // attachment does not decide the order of the calls.
  request.onFinish([&](const auto&) { calls << "finish"; })
      .onResponse([&](const Json&) { calls << "response"; })
      .onFinishWithError([&](const auto&) { calls << "finishWithError"; });
  test::runTask(request.send());
  EXPECT_EQ(calls, (QStringList{"response", "finish"}));

  answerPing(FakeResponse::json({{"detail", "Нет"}}, 404));
  calls.clear();
  auto failing = ping();
  failing.onFinish([&](const auto&) { calls << "finish"; })
      .onErrorApi([&](const RequestException&) { calls << "api 404"; })
      .onFinishWithError([&](const auto&) { calls << "finishWithError"; });
  test::runTask(failing.send());
  EXPECT_EQ(calls, (QStringList{"api 404", "finishWithError", "finish"}));
}

TEST_F(RequestFramework, ApiErrorsShowTheServerTextOrTheUnknownText) {
  struct Case {
    FakeResponse answer;
    QString title;
    std::optional<QString> key;
  };
  // The cases trace the fallbacks. A 502 with plain text has no JSON to take a title from, so the
  // unknown text is shown and the raw body becomes the key. A blank "error" is passed over in
  // favour of "detail", and without an error_code the key is the whole body as compact JSON. With
  // an error_code, that code is the key.
  const std::vector<Case> cases{
      {FakeResponse::text("upstream down", 502), "Что-то пошло не так", "upstream down"},
      {FakeResponse::json({{"error", " "}, {"detail", "Код не найден"}}, 400), "Код не найден",
       R"({"error":" ","detail":"Код не найден"})"},
      {FakeResponse::json({{"error", "Нет доступа"}, {"error_code", "E403"}}, 403), "Нет доступа",
       "E403"},
  };
  for (const auto& c : cases) {
    // Popups are counted per case and need clearing; the crash recorder is left to add up over all
    // cases for the total after the loop.
    alerts->alerts.clear();
    answerPing(c.answer);
    auto request = ping();
    const auto details = test::runTask(request.send());
    ASSERT_TRUE(details.requestException);
    EXPECT_EQ(details.requestException->displayText(), c.title);
    EXPECT_EQ(details.requestException->key(), c.key);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, c.title);
    EXPECT_EQ(alerts->alerts[0].debugMessage, QString::fromUtf8(details.requestException->what()));
  }
  // Every API failure also goes to the failed-request capture.
  EXPECT_EQ(crashes->failedRequests.size(), 3u + 1u);  // the 502 is also a server error
}

// The same reaction is attached in both rounds. For 404 it runs once and no popup appears; for 500
// it stays at 0 and the server's "detail" becomes the popup title.
TEST_F(RequestFramework, A404ReactionReplacesTheDefaultPopupButA500StillShowsIt) {
  for (const int status : {404, 500}) {
    alerts->alerts.clear();
    answerPing(FakeResponse::json({{"detail", "Ошибка"}}, status));
    int reacted = 0;
    auto request = ping();
    request.onErrorApi([&](const RequestException&) { ++reacted; });
    test::runTask(request.send());
    EXPECT_EQ(reacted, status == 404 ? 1 : 0);
    EXPECT_EQ(alerts->titles(), status == 404 ? QStringList{} : QStringList{"Ошибка"});
  }
}

TEST_F(RequestFramework, WithoutDefaultErrorsNothingIsShownAndFinishCallbacksRun) {
  answerPing(FakeResponse::json({{"detail", "Ошибка"}}, 500));
  int finished = 0;
  auto request = ping({.isAutoCatchTokenError = true, .isShowDefaultErrors = false});
  // Both callbacks raise the same counter, so 2 means that each ran once.
  request.onFinishWithError([&](const auto&) { ++finished; }).onFinish([&](const auto&) {
    ++finished;
  });
  const auto details = test::runTask(request.send());
  EXPECT_TRUE(details.isError);
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(alerts->alerts.empty());
  // Turning default errors off does not move a 500 to the notification bar; a failed token renewal
  // does appear there, as a later test checks.
  EXPECT_EQ(locate<ToolsFlushbar>()->current(), nullptr);
}

// With the server stopped there is no HTTP answer to map, so the failure arrives as an
// HttpClientError in networkError. It is reported as an exception, under its C++ type name.
TEST_F(RequestFramework, NetworkFailuresShowTheConnectionTextAndAreReported) {
  backend.terminals.stop();
  auto request = ping();
  const auto details = test::runTask(request.send());
  ASSERT_TRUE(details.networkError);
  ASSERT_TRUE(details.networkError->as<HttpClientError>());
  EXPECT_EQ(details.networkError->as<HttpClientError>()->type(), HttpErrorType::connectionError);
  EXPECT_EQ(alerts->titles(), QStringList{"Не удалось подключиться к интернету"});
  EXPECT_EQ(alerts->alerts[0].debugMessage, details.networkError->text());
  ASSERT_EQ(crashes->exceptions.size(), 1u);
  EXPECT_EQ(crashes->exceptions[0].type, "gs::HttpClientError");
}

TEST_F(RequestFramework, AnUndecodableResponseIsANetworkFailure) {
  FakeJson payload = test::FakeBackend::sampleRootPayload();
  // The body stays valid JSON and only the typed decoding fails. That is why this test goes
  // through getPayload(): a ping returns plain JSON and would accept the answer.
  payload.erase("seconds_left");
  backend.addPayload("123", payload);
  Request<RootPayload> request(locate<PayloadsRestClient>()->getPayload("123"));
  const auto details = test::runTask(request.send());
  ASSERT_TRUE(details.networkError);
  EXPECT_TRUE(details.networkError->as<FormatError>());
  EXPECT_EQ(alerts->titles(), QStringList{"Не удалось подключиться к интернету"});
}

TEST_F(RequestFramework, AMappingFailureIsAnInternalFailure) {
  // The code is a number where a string is expected, so turning the error answer into a
  // RequestException itself fails. The FormatError then ends in message, whereas one raised while
  // decoding a successful answer ends in networkError.
  answerPing(FakeResponse::json({{"error_code", 42}}, 400));
  auto request = ping();
  const auto details = test::runTask(request.send());
  ASSERT_TRUE(details.message);
  EXPECT_TRUE(details.message->as<FormatError>());
  EXPECT_EQ(alerts->titles(), QStringList{"Что-то пошло не так"});
  EXPECT_EQ(
      logs->linesContaining("RequestBase catchInternalError \n\nException[gs::FormatError][\n")
          .size(),
      1);
  EXPECT_EQ(crashes->exceptions.size(), 1u);
}

// Two popups are expected in this order: the failed sign-in, then the text of the rejected ping.
// The onErrorApiDefault callback runs beside the default popup, while an onErrorApi reaction to a
// 404 replaces it. Both the token and the payload's connection data must be gone afterwards.
TEST_F(RequestFramework, A401WhileHoldingATokenEndsTheLogin) {
  holdPayload();
  backend.expireTokens();
  // Makes the renewal fail as well. Without this answer the auth server would issue a new token
  // and the ping would be repeated with it.
  backend.auth.enqueue("POST", test::FakeBackend::kTokenPath,
                       FakeResponse::json({{"error", "invalid_grant"}}, 401));
  int apiReactions = 0;
  auto request = ping();
  request.onErrorApiDefault([&](const RequestException&) { ++apiReactions; });
  const auto details = test::runTask(request.send());
  // The status belongs to the ping, which was rejected before the renewal was tried.
  EXPECT_EQ(details.requestException->response().statusCode, 401);
  EXPECT_EQ(alerts->titles(), (QStringList{"Не удалось войти в аккаунт", "Not authenticated"}));
  EXPECT_EQ(apiReactions, 1);
  EXPECT_FALSE(locate<ServiceAuth>()->authData());
  EXPECT_FALSE(locate<ServicePayloads>()->pluginConnectionData());
}

TEST_F(RequestFramework, A401WithoutDefaultErrorsShowsTheNotificationBar) {
  backend.expireTokens();
  backend.auth.enqueue("POST", test::FakeBackend::kTokenPath,
                       FakeResponse::json({{"error", "invalid_grant"}}, 401));
  // Only the place of the message changes with the popups off: the login still ends, as the token
  // check below shows.
  auto request = ping({.isAutoCatchTokenError = true, .isShowDefaultErrors = false});
  test::runTask(request.send());
  EXPECT_TRUE(alerts->alerts.empty());
  ASSERT_NE(locate<ToolsFlushbar>()->current(), nullptr);
  EXPECT_FALSE(locate<ServiceAuth>()->isContainsToken());
}

TEST_F(RequestFramework, CancellingFromTheOverlayEndsAtOnceWithoutCallbacks) {
  answerPing(FakeResponse::hanging());
  int callbacks = 0;
  auto request = ping();
  request.withProgressDialog()
      .onResponse([&](const Json&) { ++callbacks; })
      .onFinish([&](const auto&) { ++callbacks; })
      .onFinishWithError([&](const auto&) { ++callbacks; });
  TaskProbe<ResponseDetails<Json>> probe(request.send());
  // Waits until the server has received the call, so the dismissal hits a request that is really
  // open and not one still being sent.
  ASSERT_TRUE(test::runUntil([&] { return backend.terminals.count("GET", kPing) == 1; }));
  EXPECT_TRUE(locate<ToolsProgressIndicator>()->isOverlayShown());
  locate<ToolsProgressIndicator>()->dismissAttempt();
  // The event loop does not turn between the dismissal and this check, so cancelling has to
  // complete the task synchronously.
  ASSERT_TRUE(probe.done());
  const auto details = probe.result();
  EXPECT_TRUE(details.isError);
  EXPECT_TRUE(details.isSkipped());
  // A cancelled request counts as an error with isSkipped() set, and its reason is carried in
  // message.
  EXPECT_EQ(details.message->text(), "Was Skip");
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(alerts->alerts.empty());
}

TEST_F(RequestFramework, OverlappingRequestsShareOneOverlay) {
  auto& time = test::VirtualTime::install();
  auto progress = locate<ToolsProgressIndicator>();
  backend.terminals.respond("GET", "/api/v1/fast", FakeResponse::json({{"ok", 1}}));
  backend.terminals.respond(
      "GET", "/api/v1/slow",
      FakeResponse{200, "{}", "application/json", std::chrono::milliseconds(300)});
  int shows = 0;
  Request<Json> fast(terminalsCall(terminalsRequest("GET", "/api/v1/fast")));
  Request<Json> slow(terminalsCall(terminalsRequest("GET", "/api/v1/slow")));
  fast.withProgressDialog().onShowProgress([&] { ++shows; });
  slow.withProgressDialog().onShowProgress([&] { ++shows; });
  TaskProbe<ResponseDetails<Json>> fastProbe(fast.send());
  TaskProbe<ResponseDetails<Json>> slowProbe(slow.send());
  QWidget* overlay = progress->overlay();
  // No event loop has run since send(), so the overlay has to be up as soon as the requests are
  // sent.
  ASSERT_NE(overlay, nullptr);
  // Each request announces its progress, although both share one widget.
  EXPECT_EQ(shows, 2);

  ASSERT_TRUE(test::runUntil([&] { return fastProbe.done(); }));
  // This is longer than the 100 ms stepped through below, so an overlay closed by the end of the
  // fast request would be gone by now. Comparing pointers also rules out one that was closed and
  // built again.
  time.advance(std::chrono::milliseconds(200));
  EXPECT_EQ(progress->overlay(), overlay);
  ASSERT_TRUE(test::runUntil([&] { return slowProbe.done(); }));
  // Checks the edge of the closing delay: 99 ms after the slow request is seen to be done the
  // overlay is still up, and at 100 ms it is gone.
  time.advance(std::chrono::milliseconds(99));
  EXPECT_TRUE(progress->isOverlayShown());
  time.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(progress->isOverlayShown());
}

}  // namespace
}  // namespace gs
