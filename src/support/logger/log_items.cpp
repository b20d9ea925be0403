/*
 * Turns log lines back into entries for a viewer and picks those that the filters let through.
 * fromLines() joins continuation lines to their entry, makeItem() splits off the time, and for
 * request lines parseRequest() fills in the URL, code, headers and data, the last two also as
 * JSON. LogFilters compares in lower case and keeps a chip's state as membership in one of two
 * sets. displayed() returns pointers into the caller's vector, which must stay unchanged while
 * they are in use.
 */
#include "support/logger/log_items.h"

#include "support/errors.h"
#include "support/json/json_document.h"
#include "support/logger/log.h"

#include <QRegularExpression>

#include <algorithm>

namespace gs {

namespace {

const QRegularExpression kEntryStart(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"));
// The groups are the timestamp, the optional level letter and the message. The dot has to match
// line breaks too, as the message of a joined entry spans several lines.
const QRegularExpression kEntry(
    QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(?:\\.\\d+)?)(?: \\[([A-Z])\\])?\\s*(.*)$"),
    QRegularExpression::DotMatchesEverythingOption);
constexpr int kShortEntry = 58;
constexpr int kLevelPosition = 28;

LogItem makeItem(const QString& raw, bool isOldSession) {
  LogItem item;
  item.rawText = raw;
  item.isOldSession = isOldSession;
  const auto match = kEntry.match(raw);
  if (match.hasMatch()) {
    // Characters 11 to 18 of the timestamp are the time: "2024-05-01 12:34:56.789" gives
    // "12:34:56".
    item.dateText = match.captured(1).mid(11, 8);
    item.displayText = match.captured(3);
  } else {
    item.displayText = raw;
  }
  const bool requestLine = item.displayText.startsWith(QStringLiteral("Request <=")) ||
                           item.displayText.startsWith(QStringLiteral("Request =>"));
  // parseRequest() reads displayText, so this has to come after it is set. Request lines without
  // "data" keep the default kind.
  if (requestLine && raw.contains(QStringLiteral("data"))) {
    item.kind = LogItem::Kind::request;
    LogItems::parseRequest(item);
  }
  return item;
}

// The text between `open` (ending in "[") and its matching "]"; none when absent or unclosed.
std::optional<QString> bracketValue(const QString& text, const QString& open) {
  const qsizetype start = text.indexOf(open);
  if (start < 0) return std::nullopt;
  // `open` already contains the first bracket. In "headers[a[1]]" the inner pair takes the depth
  // to 2 and back to 1, so the value is "a[1]".
  int depth = 1;
  for (qsizetype i = start + open.size(); i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) {
      return text.mid(start + open.size(), i - start - open.size());
    }
  }
  return std::nullopt;
}

std::optional<Json> tryParse(const QString& text) {
  try {
    return parseJsonDocument(text.toUtf8());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The part after the URL group: error lines keep only their name[value] groups.
QString fieldsOf(const QString& display) {
  QString rest = display.mid(display.indexOf(']') + 1).trimmed();
  if (!rest.startsWith(QStringLiteral("ERROR "))) return rest;
  const qsizetype headers = rest.indexOf(QStringLiteral("headers"));
  const qsizetype bracket = rest.indexOf('[');
  // "ERROR [timeout] code[500]" leaves "[timeout] code[500]", from which parseRequest() drops the
  // unnamed group. When "headers" comes before the first bracket, the text starts at that name.
  return headers >= 0 && headers < bracket ? rest.mid(headers) : rest.mid(bracket);
}

}  // namespace

QChar LogItem::logLevel() const {
  // Entries under 58 characters count as errors before their letter is looked at; the check also
  // keeps the fixed position read below inside the text.
  if (rawText.size() < kShortEntry) return 'E';
  const auto match = kEntry.match(rawText);
  if (match.hasMatch() && match.capturedLength(2) == 1) return match.captured(2).at(0);
  return rawText.at(kLevelPosition);
}

QColor LogItem::color() const {
  const QChar level = logLevel();
  if (level == 'E') return QColor(0xef, 0x53, 0x50);
  if (level == 'W') return QColor(0xff, 0xeb, 0x3b);
  return Qt::white;
}

bool LogItem::hasError() const {
  bool whole = false;
  // An empty or non-numeric code leaves `whole` false, so such a request is not marked as an
  // error.
  const int value = code.trimmed().toInt(&whole);
  return kind == Kind::request && whole && value >= 400 && value <= 599;
}

LogItem LogItem::title(const QString& text) {
  LogItem item;
  item.kind = Kind::title;
  item.rawText = text;
  item.displayText = text;
  return item;
}

namespace LogItems {

std::vector<LogItem> fromLines(const QStringList& lines, bool isOldSession) {
  QStringList entries;
  for (const QString& line : lines) {
    // A line without a timestamp belongs to the entry above it. The first line opens an entry in
    // either case, as there is nothing to join it to.
    if (entries.isEmpty() || kEntryStart.match(line).hasMatch()) {
      entries << line;
    } else {
      entries.last() += '\n' + line;
    }
  }
  std::vector<LogItem> items;
  items.reserve(entries.size());
  for (const QString& entry : entries) items.push_back(makeItem(entry, isOldSession));
  return items;
}

void parseRequest(LogItem& item) {
  try {
    const QString& display = item.displayText;
    const qsizetype open = display.indexOf('[');
    const qsizetype close = display.indexOf(']');
    if (open < 0 || close < open) throw FormatError(QStringLiteral("no URL group"));
    // The three characters before the bracket stay with the URL: "Request => GET[/a] code[200]"
    // gives "GET/a". The max() covers a bracket closer to the start than that.
    const qsizetype from = std::max<qsizetype>(0, open - 3);
    item.url = display.mid(from, close - from).remove('[');
    QString fields = fieldsOf(display);
    if (fields.startsWith('[')) fields = fields.mid(fields.indexOf(']') + 1).trimmed();
    item.code = bracketValue(fields, QStringLiteral("code[")).value_or(QString());
    item.headers = bracketValue(fields, QStringLiteral("headers[")).value_or(QString());
    const qsizetype data = fields.indexOf(QStringLiteral("data["));
    const qsizetype last = fields.lastIndexOf(']');
    // Data runs to the last bracket of the entry and not to the matching one, so unbalanced
    // brackets in the payload do not cut it short; 5 is the length of "data[".
    item.data = data >= 0 && last > data ? fields.mid(data + 5, last - data - 5) : QString();
    item.headersJson = parseLenientJson(item.headers);
    item.dataJson = parseLenientJson(item.data);
  } catch (const std::exception& error) {
    // The item keeps the fields filled before the throw, and the remaining entries are still read.
    logE(QStringLiteral("ScreenLogs"), error);
  }
}

std::optional<Json> parseLenientJson(QString text) {
  text.replace(QChar(0x2028), ' ').replace(QChar(0x2029), ' ');
  if (auto json = tryParse(text)) return json;
  // Second try, for maps printed without quotes: {a: 1, b: x} becomes {"a": "1", "b": "x"}, so
  // numbers turn into texts. A nested map such as {a: {b: 1}} still fails and gives none. Valid
  // JSON must be tried first, because these replacements would break its quoting.
  text.replace(QStringLiteral("{"), QStringLiteral("{\""))
      .replace(QStringLiteral("}"), QStringLiteral("\"}"))
      .replace(QStringLiteral(": "), QStringLiteral("\": \""))
      .replace(QStringLiteral(", "), QStringLiteral("\", \""));
  return tryParse(text);
}

}  // namespace LogItems

LogFilters::Chip LogFilters::state(const QString& chip) const {
  const QString key = chip.toLower();
  if (included_.contains(key)) return Chip::included;
  if (excluded_.contains(key)) return Chip::excluded;
  return Chip::neutral;
}

void LogFilters::tap(const QString& chip) {
  const QString key = chip.toLower();
  // Adding only from neutral keeps a chip out of both sets at once; a tap on an excluded chip
  // clears it and does not include it.
  if (state(key) == Chip::neutral) {
    included_.insert(key);
  } else {
    included_.remove(key);
    excluded_.remove(key);
  }
}

void LogFilters::longPress(const QString& chip) {
  const QString key = chip.toLower();
  if (state(key) == Chip::neutral) {
    excluded_.insert(key);
  } else {
    included_.remove(key);
    excluded_.remove(key);
  }
}

void LogFilters::include(const QString& chip) {
  // An exclusion stands, and unlike with tap() a repeated call leaves the chip included.
  if (state(chip) != Chip::excluded) included_.insert(chip.toLower());
}

bool LogFilters::shows(const LogItem& item) const {
  const QString text = item.displayText.toLower();
  const auto found = [&](const QString& filter) { return text.contains(filter); };
  // Included chips are alternatives, and none at all means no restriction. Exclusion wins: with
  // "http" included and "ping" excluded, "HTTP ping" is hidden.
  if (!included_.isEmpty() && std::none_of(included_.begin(), included_.end(), found)) {
    return false;
  }
  if (std::any_of(excluded_.begin(), excluded_.end(), found)) return false;
  // The text is in lower case here, so search_ has to be as well to match.
  return search_.isEmpty() || text.contains(search_);
}

std::vector<const LogItem*> LogFilters::displayed(const std::vector<LogItem>& items) const {
  std::vector<const LogItem*> shown;
  for (const LogItem& item : items) {
    if (shows(item)) shown.push_back(&item);
  }
  return shown;
}

}  // namespace gs
