#pragma once

#include "support/rest/error_object.h"
#include "support/rest/request_exception.h"

#include <optional>

namespace gs {

// The outcome of one request: the data, or the error of one of the three kinds.
template <class T>
struct ResponseDetails {
  std::optional<T> data;
  std::optional<ErrorObject> networkError;  // no HTTP response
  std::optional<ErrorObject> message;       // internal failure, or "Was Skip" when cancelled
  std::optional<RequestException> requestException;  // the server answered with an error
  bool isError = false;

  static ResponseDetails success(T value) {
    ResponseDetails details;
    details.data = std::move(value);
    return details;
  }
  static ResponseDetails ofNetworkError(ErrorObject error) {
    ResponseDetails details;
    details.networkError = std::move(error);
    details.isError = true;
    return details;
  }
  static ResponseDetails ofRequestException(RequestException exception) {
    ResponseDetails details;
    details.requestException = std::move(exception);
    details.isError = true;
    return details;
  }
  static ResponseDetails ofMessage(ErrorObject error) {
    ResponseDetails details;
    details.message = std::move(error);
    details.isError = true;
    return details;
  }

  bool isSkipped() const { return message && message->as<RequestCanceledError>().has_value(); }

  // The error this outcome stands for, most specific first; none on success.
  std::optional<ErrorObject> error() const {
    if (requestException) return ErrorObject::of(*requestException);
    if (networkError) return networkError;
    return message;
  }
};

}  // namespace gs
