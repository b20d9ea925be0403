/*
 * Pins the exact text that HTTP logging produces and checks that credentials are replaced by three
 * asterisks in it. Two builders supply a token request and a response that carry secrets in a
 * header, a form field or a JSON body. The compact interceptor is tested through its static line
 * functions, the detailed one by running its hooks and reading the recorded log. The last tests
 * call the shared body formatter directly, with JSON, text and empty bodies.
 */
#include "support/rest/http_texts.h"
#include "recorders.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/detailed_log_interceptor.h"
#include "test_env.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// Holds two credentials in different places, the authorization header and the password field, so
// one request exercises both kinds of masking.
HttpRequestOptions tokenRequest() {
  HttpRequestOptions request;
  request.method = "POST";
  request.url = QUrl("https://auth.example/realms/master/protocol/openid-connect/token");
  request.headers.set("content-type", "application/x-www-form-urlencoded");
  request.headers.set("authorization", "Bearer at-secret");
  request.body = FormFields{
      {{"grant_type", "password"}, {"username", "guest-screen-app"}, {"password", "pw-secret"}}};
  return request;
}

// The request is attached because the response line prints its method and address. The x-trace
// value contains a comma, which shows that header values are printed unsplit.
HttpResponse response(int status, HttpBody body) {
  HttpResponse result;
  result.statusCode = status;
  result.headers.set("content-type", "application/json");
  result.headers.set("x-trace", "a, b");
  result.body = std::move(body);
  result.request = tokenRequest();
  return result;
}

TEST(CompactLog, RequestLineMasksAuthorizationAndPasswordField) {
  EXPECT_EQ(
      CompactLogInterceptor::requestLine(tokenRequest()),
      "=> [POST https://auth.example/realms/master/protocol/openid-connect/token] "
      "headers[{content-type: application/x-www-form-urlencoded, authorization: ***}] "
      "data[{\"grant_type\":\"password\",\"username\":\"guest-screen-app\",\"password\":\"***\"}]");
  // With no headers and no body the line still keeps its sections, as an empty pair of braces and
  // the word null.
  HttpRequestOptions get;
  get.method = "GET";
  get.url = QUrl("http://h/p?q=1");
  EXPECT_EQ(CompactLogInterceptor::requestLine(get),
            "=> [GET http://h/p?q=1] headers[{}] data[null]");
}

TEST(CompactLog, ResponseLineMasksTokensInTheBody) {
  const Json tokens = {
      {"access_token", "at-secret"}, {"refresh_token", "rt-secret"}, {"scope", "email"}};
  EXPECT_EQ(CompactLogInterceptor::responseLine(response(200, tokens)),
            "<= [POST https://auth.example/realms/master/protocol/openid-connect/token] code[200] "
            "headers[content-type: application/json; x-trace: a, b] "
            "data[{\"access_token\":\"***\",\"refresh_token\":\"***\",\"scope\":\"email\"}]");
}

TEST(CompactLog, ErrorLinesWithAndWithoutResponse) {
  // With a response, the line shows the status, the request headers, and then the code and body
  // that came back.
  const HttpClientError badResponse(HttpErrorType::badResponse, tokenRequest(), "status 401",
                                    response(401, Json{{"error", "invalid_grant"}}));
  EXPECT_EQ(CompactLogInterceptor::errorLine(badResponse),
            "<= [POST https://auth.example/realms/master/protocol/openid-connect/token] ERROR 401 "
            "headers[{content-type: application/x-www-form-urlencoded, authorization: ***}] "
            "[POST https://auth.example/realms/master/protocol/openid-connect/token] code[401] "
            "data[{\"error\":\"invalid_grant\"}]");
  // Without a response there is no status to print, so the error type and message take its place.
  // The line break in the message becomes a comma and a space, which keeps the log entry on one
  // line.
  const HttpClientError timeout(HttpErrorType::receiveTimeout, tokenRequest(),
                                "line one\nline two");
  EXPECT_EQ(CompactLogInterceptor::errorLine(timeout),
            "<= [POST https://auth.example/realms/master/protocol/openid-connect/token] "
            "headers[{content-type: application/x-www-form-urlencoded, authorization: ***}] "
            "Exception [receiveTimeout] [line one, line two]");
}

TEST(DetailedLog, DumpsEveryLineUnderItsTagWithCredentialsMasked) {
  auto logs = test::recordLogs();
  DetailedLogInterceptor log;
  test::runTask(log.onRequest(tokenRequest()));
  test::runTask(log.onResponse(response(200, Json{{"access_token", "at-secret"}})));
  const QStringList lines = logs->linesContaining("ControllerApiBase ");
  // Equal counts prove that each recorded line carries the tag, so the loop below examines the
  // whole log and not just a part of it.
  EXPECT_EQ(lines.size(), logs->lines().size());
  EXPECT_FALSE(lines.filter("*** Request ***").isEmpty());
  EXPECT_FALSE(lines.filter(" authorization: ***").isEmpty());
  for (const QString& line : lines) {
    // The sample token, bearer value and password all end in "secret", so one search covers the
    // three.
    EXPECT_FALSE(line.contains("secret")) << line.toStdString();
  }
}

TEST(HttpTexts, ResponseBodyTextForms) {
  struct Case {
    HttpBody body;
    QString text;
  };
  // Objects and arrays are printed compactly, a JSON string loses its quotes, and an absent body
  // reads as null. The last row shows masking inside a nested object as well as at the top level.
  const std::vector<Case> cases{
      {Json{{"a", 1}}, R"({"a":1})"},
      {Json::array({Json{{"a", 1}}, Json{{"b", 2}}}), R"([{"a":1},{"b":2}])"},
      {Json("plain"), "plain"},
      {QString("Bad gateway"), "Bad gateway"},
      {std::monostate{}, "null"},
      {Json{{"rabbit", {{"user", "u"}, {"password", "broker-secret"}}}, {"settings_pin", "1234"}},
       R"({"rabbit":{"user":"u","password":"***"},"settings_pin":"***"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpTexts::responseBody(c.body), c.text);
}

// A body's declared type says nothing about what it holds: text bodies are masked too.
TEST(HttpTexts, CredentialsInTextBodiesAreMasked) {
  struct Case {
    QString body;
    QString text;
  };
  // The rows cover whole JSON, JSON cut off in the middle, form text and plain text. The cut row
  // cannot be parsed, so its password must be found in the raw text, with the key's capital letter
  // and the spacing kept. In the form row only the value after "password=" is masked; the word
  // password as the value of grant_type stays.
  const std::vector<Case> cases{
      {R"({"access_token":"at-1","refresh_token":"rt-1","scope":"email"})",
       R"({"access_token":"***","refresh_token":"***","scope":"email"})"},
      {R"([{"config":{"settings_pin":"4321","click_house_password":"ch-1"}}])",
       R"([{"config":{"settings_pin":"***","click_house_password":"***"}}])"},
      {R"(upstream said {"Password": "pw-1", "detail": "cut sh)",
       R"(upstream said {"Password": "***", "detail": "cut sh)"},
      {"grant_type=password&password=pw-1&username=u",
       "grant_type=password&password=***&username=u"},
      {"refresh_token=rt-1", "refresh_token=***"},
      {"Bad gateway", "Bad gateway"},
  };
  for (const auto& c : cases) {
    // The same text goes through both directions, since requests and responses must mask alike.
    EXPECT_EQ(HttpTexts::responseBody(c.body), c.text);
    EXPECT_EQ(HttpTexts::requestBody(c.body), c.text);
  }
}

}  // namespace
}  // namespace gs
