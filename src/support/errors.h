#pragma once

#include <QString>

#include <chrono>
#include <stdexcept>

namespace gs {

// Root of the program's own error types. The message is kept as UTF-8 so that Russian texts
// survive `what()`.
class AppError : public std::runtime_error {
 public:
  explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString message() const { return QString::fromUtf8(what()); }
};

// A lookup or call made in a state that does not allow it (for example reading before init).
class StateError : public AppError {
  using AppError::AppError;
};

// Text or JSON that does not have the expected form.
class FormatError : public AppError {
  using AppError::AppError;
};

class TimeoutError : public AppError {
 public:
  TimeoutError(const QString& message, std::chrono::milliseconds duration)
      : AppError(message), duration_(duration) {}
  std::chrono::milliseconds duration() const { return duration_; }

 private:
  std::chrono::milliseconds duration_;
};

// The text of any exception, for log lines.
QString errorText(const std::exception& error);
QString errorText(std::exception_ptr error);

}  // namespace gs
