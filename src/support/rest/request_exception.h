#pragma once

#include "support/rest/http_types.h"

#include <optional>

namespace gs {

// An error answered by the server: the response, the text to show and a machine-readable key.
class RequestException : public AppError {
 public:
  RequestException(HttpResponse response, QString displayText, std::optional<QString> key);

  const HttpResponse& response() const { return response_; }
  const QString& displayText() const { return displayText_; }
  const std::optional<QString>& key() const { return key_; }

 private:
  HttpResponse response_;
  QString displayText_;
  std::optional<QString> key_;
};

// Raised when a request failed without a usable error object.
class ApiUnknownError : public AppError {
 public:
  explicit ApiUnknownError(const QString& message)
      : AppError(QStringLiteral("Unknown error: ") + message) {}
};

// A request the user cancelled from the progress overlay.
class RequestCanceledError : public AppError {
 public:
  RequestCanceledError() : AppError(QStringLiteral("Was Skip")) {}
};

}  // namespace gs
