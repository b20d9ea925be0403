#include "support/rest/http_texts.h"

#include <QSet>

#include <algorithm>

namespace gs::HttpTexts {

namespace {

const QString kAuthorization = QStringLiteral("Authorization");

Json formAsJson(const FormFields& form) {
  Json object = Json::object();
  for (const auto& [name, value] : form.fields) object[name.toStdString()] = value.toStdString();
  return object;
}

QString scalarText(const Json& json) {
  return json.is_string() ? QString::fromStdString(json.get<std::string>()) : jsonText(json);
}

bool isListOfObjects(const Json& json) {
  return json.is_array() &&
         std::all_of(json.begin(), json.end(), [](const Json& item) { return item.is_object(); });
}

}  // namespace

bool isCredentialField(const QString& name) {
  static const QSet<QString> kFields{
      QStringLiteral("password"), QStringLiteral("access_token"), QStringLiteral("refresh_token"),
      QStringLiteral("id_token"), QStringLiteral("settings_pin"), QStringLiteral("client_secret")};
  return kFields.contains(name.toLower());
}

HttpHeaders maskedHeaders(const HttpHeaders& headers) {
  HttpHeaders masked = headers;
  if (masked.contains(kAuthorization)) masked.set(kAuthorization, kMask);
  return masked;
}

Json maskedJson(Json json) {
  if (json.is_object()) {
    for (auto& [key, value] : json.items()) {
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
  if (const auto* text = std::get_if<QString>(&body)) return *text;
  return QStringLiteral("null");
}

QString responseBody(const HttpBody& body) {
  if (const auto* json = std::get_if<Json>(&body)) {
    const Json masked = maskedJson(*json);
    return masked.is_object() || isListOfObjects(masked) ? jsonText(masked) : scalarText(masked);
  }
  return requestBody(body);
}

QString methodAndUrl(const HttpRequestOptions& request) {
  return request.method + ' ' + request.url.toString();
}

}  // namespace gs::HttpTexts
