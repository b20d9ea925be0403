/*
 * Supplies the behaviour behind the HTTP value types: header lookup that ignores letter case, a
 * response body read as JSON, and the error that carries its request and any response. Headers sit
 * in a plain vector that is scanned from the front, so sending order is kept.
 */
#include "support/rest/http_types.h"

#include "support/json/json_document.h"

#include <algorithm>

namespace gs {

namespace {

auto findHeader(auto& entries, const QString& name) {
  return std::find_if(entries.begin(), entries.end(), [&name](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace

// After "Accept: a", setting "accept: b" leaves the single entry "Accept: b". A name is appended
// only when the scan finds none, so no two entries differ only in case.
void HttpHeaders::set(const QString& name, const QString& value) {
  if (auto it = findHeader(entries_, name); it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace_back(name, value);
  }
}

void HttpHeaders::remove(const QString& name) {
  std::erase_if(entries_, [&name](const Entry& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

std::optional<QString> HttpHeaders::value(const QString& name) const {
  if (auto it = findHeader(entries_, name); it != entries_.end()) return it->second;
  return std::nullopt;
}

Json HttpResponse::jsonBody() const {
  if (const auto* json = std::get_if<Json>(&body)) return *json;
  if (const auto* text = std::get_if<QString>(&body)) return parseJsonDocument(text->toUtf8());
  // Reached with no body and with form fields, which have no JSON reading.
  throw FormatError(QStringLiteral("The response has no JSON body"));
}

QString httpErrorTypeName(HttpErrorType type) {
  switch (type) {
    case HttpErrorType::connectionTimeout:
      return QStringLiteral("connectionTimeout");
    case HttpErrorType::sendTimeout:
      return QStringLiteral("sendTimeout");
    case HttpErrorType::receiveTimeout:
      return QStringLiteral("receiveTimeout");
    case HttpErrorType::badResponse:
      return QStringLiteral("badResponse");
    case HttpErrorType::connectionError:
      return QStringLiteral("connectionError");
    case HttpErrorType::unknown:
      // Leaves the switch so that a value outside the enumerators also gets a name.
      break;
  }
  return QStringLiteral("unknown");
}

// The two-argument arg() fills both places in one pass, so a "%1" inside the message stays as it
// is.
HttpClientError::HttpClientError(HttpErrorType type, HttpRequestOptions request,
                                 const QString& message, std::optional<HttpResponse> response)
    : AppError(QStringLiteral("HttpClientError [%1]: %2").arg(httpErrorTypeName(type), message)),
      type_(type),
      detail_(message),
      request_(std::move(request)),
      response_(std::move(response)) {}

}  // namespace gs
