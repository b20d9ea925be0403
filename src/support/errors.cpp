/*
 * Turns exceptions into text; a stored one is rethrown to learn its type, and a null pointer gives
 * an empty text.
 */
#include "support/errors.h"

namespace gs {

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

QString errorText(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return errorText(e);
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace gs
