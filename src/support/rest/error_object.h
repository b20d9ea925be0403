#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace gs {

// Any thrown value, kept with its text and type name for reactions, logs and crash reports.
class ErrorObject {
 public:
  explicit ErrorObject(std::exception_ptr error);
  template <class E>
  static ErrorObject of(E error) {
    return ErrorObject(std::make_exception_ptr(std::move(error)));
  }

  const std::exception_ptr& pointer() const { return error_; }
  const QString& text() const { return text_; }
  const QString& typeName() const { return typeName_; }
  [[noreturn]] void rethrow() const { std::rethrow_exception(error_); }

  // A copy of the error when it is an E.
  template <class E>
  std::optional<E> as() const {
    try {
      std::rethrow_exception(error_);
    } catch (const E& error) {
      return error;
    } catch (...) {
    }
    return std::nullopt;
  }

 private:
  std::exception_ptr error_;
  QString text_;
  QString typeName_;
};

}  // namespace gs
