#pragma once

#include <QString>

#include <exception>
#include <version>

#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace gs {

#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
// clang 14 with libstdc++ 12 (the fuzzing build) has no std::source_location; the function
// name alone is enough there.
struct SourceLocation {
  static constexpr SourceLocation current(const char* function = __builtin_FUNCTION()) {
    return SourceLocation{function};
  }
  constexpr const char* function_name() const { return function_; }
  const char* function_;
};
#endif

// "Class.method" (or "function") of the function named by a compiler signature such as
// "QCoro::Task<void> gs::ServiceAssets::init(int)".
QString callerName(const char* signature);

// Module-level logging: "[" caller "] " + message, after the hide list.
void logT(const QString& message, SourceLocation where = SourceLocation::current());
void logD(const QString& message, SourceLocation where = SourceLocation::current());
void logI(const QString& message, SourceLocation where = SourceLocation::current());
void logE(const QString& message, SourceLocation where = SourceLocation::current());
void logE(const QString& message, const QString& error,
          SourceLocation where = SourceLocation::current());
void logE(const QString& message, const std::exception& error,
          SourceLocation where = SourceLocation::current());

// Tagged lines ("ToolsStorage getString[…]"): tag + " " + text at info or error level,
// through the hide list, without caller prefix.
void logTaggedInfo(const QString& tag, const QString& text);
void logTaggedError(const QString& tag, const QString& text);

}  // namespace gs
