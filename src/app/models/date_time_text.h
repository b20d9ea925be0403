#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace gs {

// ISO 8601 text of a time in its own zone (local times carry no offset), with milliseconds.
QString isoText(const QDateTime& time);
// The same, or the word null.
QString isoTextOrNull(const std::optional<QDateTime>& time);
// Parses ISO 8601 text with an optional fraction and zone; FormatError when it is no date-time.
QDateTime parseIsoDateTime(const QString& text);

}  // namespace gs
