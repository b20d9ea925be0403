/*
 * Formats and parses ISO 8601 times through Qt, turning Qt's invalid result into an exception.
 */
#include "app/models/date_time_text.h"

#include "support/errors.h"

namespace gs {

QString isoText(const QDateTime& time) { return time.toString(Qt::ISODateWithMs); }

QString isoTextOrNull(const std::optional<QDateTime>& time) {
  return time ? isoText(*time) : QStringLiteral("null");
}

QDateTime parseIsoDateTime(const QString& text) {
  // Surrounding whitespace is ignored for parsing, but the error below quotes the text as it was
  // given.
  const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!time.isValid()) throw FormatError(QStringLiteral("Not an ISO 8601 date-time: ") + text);
  return time;
}

}  // namespace gs
