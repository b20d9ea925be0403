#pragma once

#include "support/errors.h"

#include <exception>

namespace gs {

// A failure of the design library's builders, framed for the console:
// "[DROVIK SDK]", two lines of "!", the message, "Exception:", the cause, two lines of "!".
class AppBuilderException : public AppError {
 public:
  AppBuilderException(const QString& message, const QString& cause, const QString& stackTrace);

  const QString& messageText() const { return message_; }
  const QString& cause() const { return cause_; }
  const QString& stackTrace() const { return stackTrace_; }

  static QString framed(const QString& message, const QString& cause);

 private:
  QString message_;
  QString cause_;
  QString stackTrace_;
};

// Raises AppBuilderException with the message. When the cause is itself an AppBuilderException
// its own cause and stack trace are taken, so that these exceptions never nest.
[[noreturn]] void throwError(const QString& message, std::exception_ptr cause,
                             const QString& stackTrace);

}  // namespace gs
