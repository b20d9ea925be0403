#pragma once

#include "support/errors.h"
#include "support/json/json_serializable_model.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace gs {

// Header names compare without regard to letter case; the first spelling and position are kept.
class HttpHeaders {
 public:
  using Entry = std::pair<QString, QString>;

  void set(const QString& name, const QString& value);
  void remove(const QString& name);
  std::optional<QString> value(const QString& name) const;
  bool contains(const QString& name) const { return value(name).has_value(); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// Form fields in the order they are sent.
struct FormFields {
  std::vector<std::pair<QString, QString>> fields;
};

// No body, a JSON value, url-encoded form fields or plain text.
using HttpBody = std::variant<std::monostate, Json, FormFields, QString>;

struct HttpRequestOptions {
  QString method;
  QUrl url;
  HttpHeaders headers;
  HttpBody body;
  // Per-request switches read by interceptors ("not_auth", "public", "ignoreTokenError").
  QVariantMap extra;

  bool isExtraTrue(const QString& key) const { return extra.value(key).toBool(); }
};

struct HttpResponse {
  int statusCode = 0;
  HttpHeaders headers;
  // JSON when the server declared JSON and sent a valid document, else the text.
  HttpBody body;
  HttpRequestOptions request;

  // The body as JSON whatever the declared type; FormatError when it is not JSON.
  Json jsonBody() const;
};

enum class HttpErrorType {
  connectionTimeout,
  sendTimeout,
  receiveTimeout,
  badResponse,
  connectionError,
  unknown,
};

QString httpErrorTypeName(HttpErrorType type);

// Every failure of an HTTP call: with a response for a status outside 2xx, without one for
// time-outs and connection problems.
class HttpClientError : public AppError {
 public:
  HttpClientError(HttpErrorType type, HttpRequestOptions request, const QString& message,
                  std::optional<HttpResponse> response = std::nullopt);

  HttpErrorType type() const { return type_; }
  QString typeName() const { return httpErrorTypeName(type_); }
  // The message without the type prefix of what().
  const QString& detail() const { return detail_; }
  const HttpRequestOptions& request() const { return request_; }
  const std::optional<HttpResponse>& response() const { return response_; }

 private:
  HttpErrorType type_;
  QString detail_;
  HttpRequestOptions request_;
  std::optional<HttpResponse> response_;
};

}  // namespace gs
