/*
 * Frames builder failures for the console and keeps them one level deep.
 */
#include "core/tools/app_builder_exception.h"

namespace gs {

namespace {
const QString kBang = QString(62, '!') + '\n';
}

AppBuilderException::AppBuilderException(const QString& message, const QString& cause,
                                         const QString& stackTrace)
    : AppError(framed(message, cause)), message_(message), cause_(cause), stackTrace_(stackTrace) {}

QString AppBuilderException::framed(const QString& message, const QString& cause) {
  return QStringLiteral("[DROVIK SDK]\n") + kBang + kBang + message +
         QStringLiteral("\nException:\n") + cause + '\n' + kBang + kBang;
}

void throwError(const QString& message, std::exception_ptr cause, const QString& stackTrace) {
  // Rethrowing is the way to learn the cause's type. A null cause, or one of another type, ends up
  // at the last throw.
  try {
    if (cause) std::rethrow_exception(cause);
  } catch (const AppBuilderException& inner) {
    // Thrown inside a handler, this is not caught by the catch (...) next to it.
    throw AppBuilderException(message, inner.cause(), inner.stackTrace());
  } catch (...) {
  }
  throw AppBuilderException(message, errorText(cause), stackTrace);
}

}  // namespace gs
