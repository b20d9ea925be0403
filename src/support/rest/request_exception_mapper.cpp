/*
 * Reads an error body for two things: a text to show and a key for code to test. Both readers
 * first pass the body through prepared(), so JSON sent as plain text is treated like declared
 * JSON.
 */
#include "support/rest/request_exception_mapper.h"

#include "support/rest/http_texts.h"

namespace gs {

namespace {

// A text body is read as JSON when it is JSON.
HttpBody prepared(const HttpBody& body) {
  if (const auto* text = std::get_if<QString>(&body)) {
    const QByteArray bytes = text->toUtf8();
    // The last argument turns parse exceptions off: invalid text gives a discarded value and the
    // body stays text.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!json.is_discarded()) return json;
  }
  return body;
}

// The value must be an object. A missing, non-text or blank entry counts as absent; other text is
// returned untrimmed.
std::optional<QString> nonBlankText(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  const QString text = QString::fromStdString(it->get<std::string>());
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

std::optional<QString> RequestExceptionMapper::apiMessage(const HttpBody& body) {
  const HttpBody ready = prepared(body);
  const Json* json = std::get_if<Json>(&ready);
  if (!json || !json->is_object()) return std::nullopt;
  // A blank "error" does not hide "detail": {"error": " ", "detail": "Gone"} gives "Gone".
  if (auto error = nonBlankText(*json, "error")) return error;
  return nonBlankText(*json, "detail");
}

std::optional<QString> RequestExceptionMapper::errorKey(const HttpBody& body) {
  const HttpBody ready = prepared(body);
  if (std::holds_alternative<std::monostate>(ready)) return std::nullopt;
  if (const Json* json = std::get_if<Json>(&ready); json && json->is_object()) {
    if (auto code = json->find("error_code"); code != json->end()) {
      if (code->is_null()) return std::nullopt;
      if (!code->is_string())
        throw FormatError(QStringLiteral("\"error_code\" is neither text nor null"));
      return QString::fromStdString(code->get<std::string>());
    }
  }
  // Without an "error_code" the masked text of the whole body serves as the key.
  return HttpTexts::responseBody(ready);
}

RequestException RequestExceptionMapper::instanceException(const HttpResponse& response) const {
  return RequestException(response, apiMessage(response.body).value_or(unknownErrorText_),
                          errorKey(response.body));
}

}  // namespace gs
