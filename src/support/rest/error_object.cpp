/*
 * Reads the text and type of a held exception by rethrowing it once at construction, since an
 * exception_ptr gives no direct access to what it holds.
 */
#include "support/rest/error_object.h"

#include <boost/core/demangle.hpp>

#include <typeinfo>

namespace gs {

// The pointer must not be null, as std::rethrow_exception requires.
ErrorObject::ErrorObject(std::exception_ptr error) : error_(std::move(error)) {
  try {
    std::rethrow_exception(error_);
  } catch (const std::exception& e) {
    text_ = QString::fromUtf8(e.what());
    // typeid on the caught reference yields the type actually thrown, not std::exception.
    typeName_ = QString::fromStdString(boost::core::demangle(typeid(e).name()));
  } catch (...) {
    text_ = QStringLiteral("unknown error");
    typeName_ = QStringLiteral("unknown");
  }
}

}  // namespace gs
