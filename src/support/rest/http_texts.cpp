/*
 * Turns headers, bodies and request addresses into text for logs and crash reports. Headers and
 * bodies pass through a masking step before they are formatted: JSON is masked by field name at
 * any depth, forms are first turned into a JSON object, and other text is searched by pattern. The
 * field names come from a single list that the lookup and the patterns share.
 */
#include "support/rest/http_texts.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace gs::HttpTexts {

namespace {

const QString kAuthorization = QStringLiteral("Authorization");

Json formAsJson(const FormFields& form) {
  Json object = Json::object();
  // A name that occurs twice keeps only its last value.
  for (const auto& [name, value] : form.fields) object[name.toStdString()] = value.toStdString();
  return object;
}

QString scalarText(const Json& json) {
  return json.is_string() ? QString::fromStdString(json.get<std::string>()) : jsonText(json);
}

bool isListOfObjects(const Json& json) {
  // Also true for an empty array, as all_of holds when there is nothing to test.
  return json.is_array() &&
         std::all_of(json.begin(), json.end(), [](const Json& item) { return item.is_object(); });
}

}  // namespace

// Entries must be lower case, because the lookup lowers the name before comparing, and free of
// regular expression characters, because maskedText joins them into its patterns unescaped.
const QStringList& credentialFields() {
  static const QStringList kFields{QStringLiteral("password"),
                                   QStringLiteral("access_token"),
                                   QStringLiteral("refresh_token"),
                                   QStringLiteral("id_token"),
                                   QStringLiteral("settings_pin"),
                                   QStringLiteral("client_secret"),
                                   QStringLiteral("click_house_password")};
  return kFields;
}

bool isCredentialField(const QString& name) {
  static const QSet<QString> kFields(credentialFields().begin(), credentialFields().end());
  return kFields.contains(name.toLower());
}

QString maskedText(const QString& text) {
  const Json json = Json::parse(text.toStdString(), nullptr, false);
  // A bare scalar such as 42 is valid JSON but has no fields, so it goes on to the patterns below.
  if (!json.is_discarded() && json.is_structured()) return jsonText(maskedJson(json));
  // Not whole JSON (cut short, or form fields): mask the pairs that can still be seen.
  static const QString names = credentialFields().join('|');
  // The value may contain escaped quotes, and its closing quote is optional, so a string cut off
  // in the middle, as in "password":"ab, is still matched to its end.
  static const QRegularExpression jsonPair(
      QStringLiteral(R"re(("(?:%1)"\s*:\s*)"(?:[^"\\]|\\.)*"?)re").arg(names),
      QRegularExpression::CaseInsensitiveOption);
  // The name must stand at the start or after ?, & or white space, and the value runs to the next
  // & or white space. In id=7&password=abc&x=1 only abc is replaced.
  static const QRegularExpression formPair(
      QStringLiteral(R"re((^|[?&\s])(%1)=[^&\s]*)re").arg(names),
      QRegularExpression::CaseInsensitiveOption);
  QString masked = text;
  masked.replace(jsonPair, QStringLiteral("\\1\"") + kMask + '"');
  masked.replace(formPair, QStringLiteral("\\1\\2=") + kMask);
  return masked;
}

HttpHeaders maskedHeaders(const HttpHeaders& headers) {
  HttpHeaders masked = headers;
  // Only replaces a header that is there, so the text does not show one that was never sent.
  if (masked.contains(kAuthorization)) masked.set(kAuthorization, kMask);
  return masked;
}

Json maskedJson(Json json) {
  if (json.is_object()) {
    for (auto& [key, value] : json.items()) {
      // A credential field loses its whole value, even an object or array; other values are
      // searched in turn. In {"user":{"password":"x","id":5}} only "x" changes.
      value = isCredentialField(QString::fromStdString(key)) ? Json(kMask.toStdString())
                                                             : maskedJson(std::move(value));
    }
  } else if (json.is_array()) {
    for (auto& item : json) item = maskedJson(std::move(item));
  }
  return json;
}

QStringList headerLines(const HttpHeaders& headers) {
  const HttpHeaders masked = maskedHeaders(headers);
  QStringList lines;
  for (const auto& [name, value] : masked.entries()) lines << name + ": " + value;
  return lines;
}

QString headersMap(const HttpHeaders& headers) {
  return '{' + headerLines(headers).join(QStringLiteral(", ")) + '}';
}

QString headersList(const HttpHeaders& headers) {
  return headerLines(headers).join(QStringLiteral("; "));
}

QString requestBody(const HttpBody& body) {
  if (const auto* json = std::get_if<Json>(&body)) return jsonText(maskedJson(*json));
  if (const auto* form = std::get_if<FormFields>(&body))
    return jsonText(maskedJson(formAsJson(*form)));
  if (const auto* text = std::get_if<QString>(&body)) return maskedText(*text);
  // Stands for a call without a body.
  return QStringLiteral("null");
}

QString responseBody(const HttpBody& body) {
  if (const auto* json = std::get_if<Json>(&body)) {
    const Json masked = maskedJson(*json);
    // Differs from a request body only for a bare JSON string, which prints without its quotes.
    return masked.is_object() || isListOfObjects(masked) ? jsonText(masked) : scalarText(masked);
  }
  return requestBody(body);
}

QString methodAndUrl(const HttpRequestOptions& request) {
  return request.method + ' ' + request.url.toString();
}

}  // namespace gs::HttpTexts
