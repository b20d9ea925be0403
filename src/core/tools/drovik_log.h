#pragma once

#include "support/logger/log.h"

#include <QString>

#include <optional>

namespace gs {

// Log lines that carry their own fixed "[Class.method]" prefix and are written as given.
void drovikLogInfo(const QString& line);
void drovikLogError(const QString& line, const std::optional<QString>& error = {});

// "[" caller "] " + message at warning level, through the hide list.
void drovikLogWarning(const QString& message, SourceLocation where = SourceLocation::current());

// A console line of the design library: "[DROVIK SDK] " + text on standard output.
void drovikPrint(const QString& text);
// A console line without the prefix.
void consolePrint(const QString& text);

}  // namespace gs
