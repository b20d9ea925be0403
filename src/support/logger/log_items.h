#pragma once

#include "support/json/json_serializable_model.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace gs {

// One entry of the log viewer: a log line (with the lines that continue it), an HTTP request
// line taken apart, or a section title made by the viewer.
struct LogItem {
  enum class Kind { text, request, title };

  Kind kind = Kind::text;
  QString rawText;
  QString dateText;  // hh:mm:ss, or empty
  QString displayText;
  bool isOldSession = false;
  bool expanded = false;
  // Request lines only.
  QString url;
  QString code;
  QString headers;
  QString data;
  std::optional<Json> headersJson;
  std::optional<Json> dataJson;

  // "E" for entries shorter than 58 characters, else the line's level letter.
  QChar logLevel() const;
  QColor color() const;
  // A request whose code is a whole number from 400 to 599.
  bool hasError() const;

  static LogItem title(const QString& text);
};

namespace LogItems {

// Lines that begin with a date and time start an entry; others continue the current one.
std::vector<LogItem> fromLines(const QStringList& lines, bool isOldSession);
// Takes a request line apart into its URL part, code, headers and data. Failures are logged
// and leave the fields empty.
void parseRequest(LogItem& item);
// JSON, else the same text with keys and values quoted, else none.
std::optional<Json> parseLenientJson(QString text);

}  // namespace LogItems

// The viewer's quick filters and search. Filters are lower-cased; an empty one matches every
// item.
class LogFilters {
 public:
  enum class Chip { neutral, included, excluded };

  Chip state(const QString& chip) const;
  // Included or excluded become neutral; neutral becomes included.
  void tap(const QString& chip);
  // Included or excluded become neutral; neutral becomes excluded.
  void longPress(const QString& chip);
  void include(const QString& chip);
  void setSearch(const QString& search) { search_ = search.toLower(); }
  const QString& search() const { return search_; }

  bool shows(const LogItem& item) const;
  std::vector<const LogItem*> displayed(const std::vector<LogItem>& items) const;

 private:
  QSet<QString> included_;
  QSet<QString> excluded_;
  QString search_;
};

}  // namespace gs
