#pragma once

#include "support/rest/request_exception.h"

namespace gs {

// Turns an error response into a RequestException: the server's "error" or "detail" text to
// show (or the unknown-error text) and the error key.
class RequestExceptionMapper {
 public:
  explicit RequestExceptionMapper(QString unknownErrorText)
      : unknownErrorText_(std::move(unknownErrorText)) {}

  // FormatError when "error_code" is present but neither text nor null.
  RequestException instanceException(const HttpResponse& response) const;

  static std::optional<QString> apiMessage(const HttpBody& body);
  static std::optional<QString> errorKey(const HttpBody& body);

 private:
  QString unknownErrorText_;
};

}  // namespace gs
