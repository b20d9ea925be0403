#pragma once

#include <QString>

#include <exception>
#include <source_location>

namespace gs {

// "Class.method" (or "function") of the function named by a compiler signature such as
// "QCoro::Task<void> gs::ServiceAssets::init(int)".
QString callerName(const char* signature);

// Module-level logging: "[" caller "] " + message, after the hide list.
void logT(const QString& message, std::source_location where = std::source_location::current());
void logD(const QString& message, std::source_location where = std::source_location::current());
void logI(const QString& message, std::source_location where = std::source_location::current());
void logE(const QString& message, std::source_location where = std::source_location::current());
void logE(const QString& message, const QString& error,
          std::source_location where = std::source_location::current());
void logE(const QString& message, const std::exception& error,
          std::source_location where = std::source_location::current());

// Tagged lines ("ToolsStorage getString[…]"): tag + " " + text at info or error level,
// through the hide list, without caller prefix.
void logTaggedInfo(const QString& tag, const QString& text);
void logTaggedError(const QString& tag, const QString& text);

}  // namespace gs
