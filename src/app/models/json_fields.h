#pragma once

#include "app/models/decode_error.h"
#include "support/json/json_serializable_model.h"
#include "support/utils/decimal.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <optional>

// The readers of every record decoded from outside JSON: the backend's and the order context's.
// A value of another JSON type throws DecodeError naming the key. An absent key or null gives
// the type's default, except in the required readers of the backend's strict records, which
// name the record and fail.
namespace gs::JsonFields {

void requireObject(const Json& value);
void requireObject(const Json& value, const char* record);

// True when `key` is present and not null: optional fields treat both the same.
bool hasValue(const Json& object, const char* key);
QString requiredText(const Json& object, const char* record, const char* key);
std::int64_t requiredInteger(const Json& object, const char* record, const char* key);
const Json& requiredObject(const Json& object, const char* record, const char* key);
const Json& requiredArray(const Json& object, const char* record, const char* key);

QString text(const Json& object, const char* key);
std::optional<QString> textOrNull(const Json& object, const char* key);
bool boolean(const Json& object, const char* key);
std::optional<bool> booleanOrNull(const Json& object, const char* key);
// A real number is truncated toward zero; one outside the 64-bit range fails.
std::int64_t integer(const Json& object, const char* key);
std::optional<std::int64_t> integerOrNull(const Json& object, const char* key);
double real(const Json& object, const char* key);
Decimal decimal(const Json& object, const char* key);
QStringList textList(const Json& object, const char* key);

// The value under `key`, or null when the key is absent or null.
const Json* find(const Json& object, const char* key);

template <class Record>
std::optional<Record> recordOrNull(const Json& object, const char* key) {
  const Json* value = find(object, key);
  if (!value) return std::nullopt;
  try {
    return Record::fromJson(*value);
  } catch (const DecodeError& error) {
    throw error.within(QString::fromLatin1(key));
  }
}

template <class Record>
Record record(const Json& object, const char* key) {
  return recordOrNull<Record>(object, key).value_or(Record());
}

// The array under `key` (empty when absent or null); throws when it is not an array.
const Json& array(const Json& object, const char* key);

// The error of element `index` of the list under `key`.
DecodeError elementError(const DecodeError& error, std::size_t index,
                                const char* key);

template <class Record>
QList<Record> recordList(const Json& object, const char* key) {
  const Json& values = array(object, key);
  QList<Record> records;
  records.reserve(static_cast<qsizetype>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    try {
      records.append(Record::fromJson(values[i]));
    } catch (const DecodeError& error) {
      throw elementError(error, i, key);
    }
  }
  return records;
}

// Encoders of the same types.
Json toJson(const QString& text);
// Writes the text only when there is one.
void putIfPresent(Json& object, const char* key, const std::optional<QString>& text);
Json toJson(const Decimal& value);
Json toJson(const QStringList& texts);

template <class Record>
Json toJson(const QList<Record>& records) {
  Json array = Json::array();
  for (const Record& record : records) array.push_back(record.toJson());
  return array;
}

}  // namespace gs::JsonFields
