#pragma once

#include <QString>

#include <optional>
#include <source_location>

namespace gs {

// Log lines that carry their own fixed "[Class.method]" prefix and are written as given.
void drovikLogInfo(const QString& line);
void drovikLogError(const QString& line, const std::optional<QString>& error = {});

// "[" caller "] " + message at warning level, through the hide list.
void drovikLogWarning(const QString& message,
                      std::source_location where = std::source_location::current());

// A console line of the design library: "[DROVIK SDK] " + text on standard output.
void drovikPrint(const QString& text);
// A console line without the prefix.
void consolePrint(const QString& text);

}  // namespace gs
