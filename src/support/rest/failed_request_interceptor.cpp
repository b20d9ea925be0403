/*
 * Turns a failed HTTP call into a crash reporter event. An error that carries a response becomes a
 * structured event with its url, masked headers, tags and those bodies that fit the configured
 * limits, while an error without one is reported as a plain exception. Both paths start in
 * onError, which does nothing when no reporter is registered.
 */
#include "support/rest/failed_request_interceptor.h"

#include "support/json/json_document.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/rest/http_texts.h"

#include <limits>

namespace gs {

namespace {

std::optional<QString> admitted(const QString& text, BodyCapture capture) {
  // Too long a text is left out whole, not cut: under small, 4000 characters pass and 4001 do not.
  // The limit of never is -1, so even an empty text is refused, as 0 is greater than -1.
  if (text.size() > FailedRequestInterceptor::limitOf(capture)) return std::nullopt;
  return text;
}

std::map<QString, QString> tagsFor(const HttpResponse& response) {
  std::map<QString, QString> tags;
  const Json* body = std::get_if<Json>(&response.body);
  if (body && body->is_object()) {
    if (auto detail = body->find("detail"); detail != body->end()) {
      // A string is taken without its JSON quotes; another value, such as a list of validation
      // errors, is kept as JSON text.
      tags["error_message"] = detail->is_string()
                                  ? QString::fromStdString(detail->get<std::string>())
                                  : jsonText(*detail);
    }
    auto code = jsonString(*body, "code");
    // Only a fallback: when both fields are present, "code" wins.
    if (!code) code = jsonString(*body, "error_code");
    if (code) tags["error_code"] = *code;
  }
  // Set whatever the body is, whereas the tags above need a JSON object.
  tags["status_code"] = QString::number(response.statusCode);
  return tags;
}

std::optional<qint64> contentLength(const HttpHeaders& headers) {
  bool isNumber = false;
  // A missing header becomes an empty string, which fails to parse and so counts as unknown. "0"
  // is a valid size, "-5" is not.
  const qint64 size =
      headers.value(QStringLiteral("content-length")).value_or(QString()).toLongLong(&isNumber);
  if (!isNumber || size < 0) return std::nullopt;
  return size;
}

std::map<QString, QString> headerMap(const HttpHeaders& headers) {
  const HttpHeaders masked = HttpTexts::maskedHeaders(headers);
  std::map<QString, QString> map;
  for (const auto& [name, value] : masked.entries()) map[name] = value;
  return map;
}

}  // namespace

qsizetype FailedRequestInterceptor::limitOf(BodyCapture capture) {
  switch (capture) {
    case BodyCapture::never:
      return -1;
    case BodyCapture::small:
      return 4000;
    case BodyCapture::medium:
      return 10000;
    case BodyCapture::always:
      // Leaves the switch for the return below it, which means no limit.
      break;
  }
  return std::numeric_limits<qsizetype>::max();
}

FailedRequestEvent FailedRequestInterceptor::eventFor(const HttpClientError& error,
                                                      const HttpResponse& response) const {
  const HttpRequestOptions& request = error.request();
  const QString query = request.url.query(QUrl::FullyEncoded);
  FailedRequestEvent event;
  event.message = "Failed " + HttpTexts::methodAndUrl(request) +
                  ",  status code: " + QString::number(response.statusCode);
  event.mechanismDescription = error.message();
  event.url = request.url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
  if (!query.isEmpty()) event.queryString = query;
  event.headers = headerMap(request.headers);
  event.method = request.method;
  // An absent body leaves the field unset; without this check the event would carry the text
  // "null" that HttpTexts gives for it.
  if (!std::holds_alternative<std::monostate>(request.body)) {
    event.requestBody = admitted(HttpTexts::requestBody(request.body), requestBodies_);
  }
  event.statusCode = response.statusCode;
  if (!std::holds_alternative<std::monostate>(response.body)) {
    event.responseBody = admitted(HttpTexts::responseBody(response.body), responseBodies_);
  }
  // The size the server declared, filled in even when the body itself was over the limit.
  event.responseBodySize = contentLength(response.headers);
  event.transaction = request.url.path();
  event.tags = tagsFor(response);
  return event;
}

void FailedRequestInterceptor::onError(const HttpClientError& error) const {
  auto& registry = Registry::instance();
  if (!registry.isRegistered<CrashReporter>()) return;
  try {
    auto reporter = registry.get<CrashReporter>();
    if (const auto& response = error.response()) {
      reporter->captureFailedRequest(eventFor(error, *response));
    } else {
      // Without a response there is no status, header or body to report, so only the type and
      // message go out.
      reporter->captureException(error.typeName(), error.message());
    }
  } catch (const std::exception& failure) {
    logE(QStringLiteral("Failed request capture failed"), failure);
  }
}

}  // namespace gs
