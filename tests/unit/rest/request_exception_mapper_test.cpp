/*
 * Checks how a failed HTTP response becomes an exception with a text for the user and a key. The
 * text comes from the body's error field, then from detail, then from the fallback given to the
 * mapper. The key is the body's error_code or, when that field is absent, the body itself as text.
 */
#include "support/rest/request_exception_mapper.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

const QString kUnknown = QStringLiteral("Что-то пошло не так");

HttpResponse withBody(int status, HttpBody body) {
  HttpResponse response;
  response.statusCode = status;
  response.body = std::move(body);
  return response;
}

TEST(RequestExceptionMapper, DisplayTextAndKey) {
  struct Case {
    const char* name;
    HttpBody body;
    QString displayText;
    std::optional<QString> key;
  };
  // A blank or non-text error does not count as a message. An error_code that is present but null
  // yields no key, whereas a missing one falls back to the body text. Text bodies are tried as
  // JSON first.
  const std::vector<Case> cases{
      {"plain text body", QString("<html>Bad gateway</html>"), kUnknown,
       "<html>Bad gateway</html>"},
      {"text body that is JSON", QString(R"({"error":"Denied","error_code":"E1"})"), "Denied",
       "E1"},
      {"blank error falls to detail", Json{{"error", "  "}, {"detail", "Code not found"}},
       "Code not found", R"({"error":"  ","detail":"Code not found"})"},
      {"error wins over detail", Json{{"error", "E"}, {"detail", "D"}}, "E",
       R"({"error":"E","detail":"D"})"},
      {"non-text error ignored", Json{{"error", 5}}, kUnknown, R"({"error":5})"},
      {"null error_code", Json{{"detail", "x"}, {"error_code", nullptr}}, "x", std::nullopt},
      {"no body", std::monostate{}, kUnknown, std::nullopt},
      {"list body", Json::array({1, 2}), kUnknown, "[1,2]"},
  };
  const RequestExceptionMapper mapper(kUnknown);
  for (const auto& c : cases) {
    const RequestException exception = mapper.instanceException(withBody(502, c.body));
    EXPECT_EQ(exception.displayText(), c.displayText) << c.name;
    EXPECT_EQ(exception.key(), c.key) << c.name;
    // The response travels with the exception, so callers can still read its status.
    EXPECT_EQ(exception.response().statusCode, 502);
  }
}

TEST(RequestExceptionMapper, TextFormAndNonTextErrorCode) {
  const RequestExceptionMapper mapper(kUnknown);
  EXPECT_STREQ(
      mapper.instanceException(withBody(404, Json{{"detail", "Нет"}, {"error_code", "E404"}}))
          .what(),
      "RequestException displayText[Нет] key[E404]");
  EXPECT_STREQ(mapper.instanceException(withBody(404, std::monostate{})).what(),
               "RequestException displayText[Что-то пошло не так] key[null]");
  // A numeric error_code is refused with a format error instead of being turned into "17" or
  // ignored.
  EXPECT_THROW(mapper.instanceException(withBody(400, Json{{"error_code", 17}})), FormatError);
}

}  // namespace
}  // namespace gs
