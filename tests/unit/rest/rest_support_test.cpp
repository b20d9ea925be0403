/*
 * Covers three helpers around failed or delayed requests: choosing which error reactions run, the
 * switch that slows chosen requests, and the report built from a failed request. Reactions record
 * their names in a list, which shows both the selection and the order. The slowdown settings are
 * static and are therefore switched off again at the end of their test. The report tests build one
 * server error with known headers and bodies, then vary the capture limits.
 */
#include "support/rest/error_executor.h"
#include "support/rest/failed_request_interceptor.h"
#include "support/rest/request_slowdown.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ErrorReactions, DefaultsRunOnlyWhenNoOtherReactionRan) {
  QStringList ran;
  auto reaction = [&ran](const char* name, std::optional<int> code, bool isDefault) {
    // The name is captured by value because it is a parameter that is gone when the reaction runs;
    // the list is captured by reference so the test sees what was added.
    return ErrorExecutor<int>{code, isDefault, [&ran, name](const int&) { ran << name; }};
  };
  const std::vector<ErrorExecutor<int>> reactions{
      reaction("default", std::nullopt, true), reaction("404", 404, false),
      reaction("any", std::nullopt, false), reaction("default 500", 500, true)};

  // The 404 reaction matches the status and "any" has no code to match, so both run in list order.
  // Since they ran, the plain default is held back.
  EXPECT_TRUE(runReactions(reactions, 0, 404));
  EXPECT_EQ(ran, (QStringList{"404", "any"}));

  ran.clear();
  // Leaves out "any", which would match each status and so keep the defaults from running.
  const std::vector<ErrorExecutor<int>> defaultsOnly{reactions[0], reactions[1], reactions[3]};
  // Nothing but defaults matches 500, so both run: the one without a code and the one coded 500.
  EXPECT_TRUE(runReactions(defaultsOnly, 0, 500));
  EXPECT_EQ(ran, (QStringList{"default", "default 500"}));

  ran.clear();
  EXPECT_TRUE(runReactions(defaultsOnly, 0, std::nullopt));  // a coded reaction needs a status
  EXPECT_EQ(ran, (QStringList{"default"}));
  EXPECT_FALSE(runReactions(std::vector<ErrorExecutor<int>>{}, 0, 500));
}

TEST(RequestSlowdown, OnOnlyWithSwitchUrlPartAndPositiveMilliseconds) {
  struct Case {
    bool enabled;
    QString url;
    QString ms;
    QString expectedUrl;
    int expectedMs;
  };
  // Only the first row meets the three conditions; each later row breaks one of them. Because the
  // rows run in sequence on the same static settings, the empty results also show that configure
  // clears the earlier values.
  const std::vector<Case> cases{{true, "payload", "3000", "payload", 3000},
                                {false, "payload", "3000", "", 0},
                                {true, "", "3000", "", 0},
                                {true, "payload", "0", "", 0},
                                {true, "payload", "-5", "", 0},
                                {true, "payload", "3s", "", 0}};
  for (const auto& c : cases) {
    RequestSlowdown::configure(c.enabled, c.url, c.ms);
    EXPECT_EQ(RequestSlowdown::slowRequestsUrl(), c.expectedUrl);
    EXPECT_EQ(RequestSlowdown::slowRequestsMs(), c.expectedMs);
  }
  // The address part is matched without regard to case, anywhere in the path.
  RequestSlowdown::configure(true, "PayLoad", "10");
  EXPECT_TRUE(RequestSlowdown::appliesTo(QUrl("http://h/api/v1/PAYLOAD/1")));
  EXPECT_FALSE(RequestSlowdown::appliesTo(QUrl("http://h/api/v1/terminals")));
  // The settings outlive this test, so they are turned off for whatever runs next in the process.
  RequestSlowdown::configure(false, "", "");
}

// A non-empty longBody replaces the JSON request body, which lets a test choose its size.
// Content-Length is a fixed 42 and does not follow the real body length.
HttpClientError serverError(const Json& body, const QString& longBody = {}) {
  HttpRequestOptions request;
  request.method = "POST";
  request.url = QUrl("http://h:1/api/v1/tasks?x=1&y=2");
  request.headers.set("Authorization", "Bearer at-secret");
  request.body = longBody.isEmpty() ? HttpBody(Json{{"user", "u"}, {"password", "pw-secret"}})
                                    : HttpBody(longBody);
  HttpResponse response;
  response.statusCode = 500;
  response.headers.set("Content-Length", "42");
  response.body = body;
  response.request = request;
  return HttpClientError(HttpErrorType::badResponse, request, "status 500", response);
}

TEST(FailedRequestCapture, EventFieldsTagsAndMasking) {
  const auto error =
      serverError(Json{{"detail", "Broken"}, {"code", 17}, {"access_token", "at-secret"}});
  const auto event = FailedRequestInterceptor(BodyCapture::small, BodyCapture::small)
                         .eventFor(error, *error.response());
  // The message keeps the whole address, while the fields below split it into the part before the
  // question mark, the query and the bare path.
  EXPECT_EQ(event.message, "Failed POST http://h:1/api/v1/tasks?x=1&y=2,  status code: 500");
  EXPECT_EQ(event.url, "http://h:1/api/v1/tasks");
  EXPECT_EQ(event.queryString, "x=1&y=2");
  EXPECT_EQ(event.transaction, "/api/v1/tasks");
  EXPECT_EQ(event.headers.at("Authorization"), "***");
  EXPECT_EQ(event.requestBody, R"({"user":"u","password":"***"})");
  EXPECT_EQ(event.responseBody, R"({"detail":"Broken","code":17,"access_token":"***"})");
  // The size is taken from the Content-Length header, not measured from the body.
  EXPECT_EQ(event.responseBodySize, 42);
  EXPECT_EQ(event.tags,
            (std::map<QString, QString>{{"error_message", "Broken"}, {"status_code", "500"}}));

  const auto coded = serverError(Json{{"code", 5}, {"error_code", "E5"}});
  // The tag is read from the response body even though neither body is captured. Only error_code
  // feeds it: the numeric code field of the first error produced no such tag.
  EXPECT_EQ(FailedRequestInterceptor(BodyCapture::never, BodyCapture::never)
                .eventFor(coded, *coded.response())
                .tags.at("error_code"),
            "E5");
}

TEST(FailedRequestCapture, BodiesOnlyWithinTheirLimit) {
  // 4001 characters are just too many for the small limit but fit the medium one.
  const auto error = serverError(Json{{"detail", "x"}}, QString(4001, 'a'));
  const auto small = FailedRequestInterceptor(BodyCapture::small, BodyCapture::small)
                         .eventFor(error, *error.response());
  EXPECT_FALSE(small.requestBody);
  // The limit is applied to each body separately, so an oversized request body does not suppress
  // the short response.
  EXPECT_TRUE(small.responseBody);
  EXPECT_EQ(small.statusCode, 500);
  EXPECT_EQ(small.headers.size(), 1u);
  const auto never = FailedRequestInterceptor(BodyCapture::never, BodyCapture::always)
                         .eventFor(error, *error.response());
  EXPECT_FALSE(never.requestBody);
  EXPECT_EQ(never.responseBody, R"({"detail":"x"})");
  EXPECT_TRUE(FailedRequestInterceptor(BodyCapture::medium, BodyCapture::never)
                  .eventFor(error, *error.response())
                  .requestBody);
}

}  // namespace
}  // namespace gs
