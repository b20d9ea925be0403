/*
 * Checks a JSON object against a table of field specs and rebuilds it in its written form.
 * normalizeRecord walks the schema and hands each key to normalizeField, which picks a reader by
 * kind; the record kinds call normalizeRecord again with the nested schema. A wrong type throws
 * out of the whole walk, so a caller gets either a complete result or none.
 */
#include "core/models/record_schema.h"

#include "core/models/design_values.h"
#include "support/errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gs {

namespace {

[[noreturn]] void wrongType(const char* recordName, const char* key, const char* expected) {
  throw FormatError(
      QStringLiteral("%1: key[%2] must be %3")
          .arg(QLatin1String(recordName), QLatin1String(key), QLatin1String(expected)));
}

Json readStringList(const Json& value, const char* recordName, const char* key) {
  if (!value.is_array()) wrongType(recordName, key, "a list of texts");
  for (const Json& item : value) {
    if (!item.is_string()) wrongType(recordName, key, "a list of texts");
  }
  return value;
}

Json readInteger(const Json& value, const char* recordName, const char* key) {
  // An integer is kept as it is, since a detour through double could lose digits above 2^53.
  if (value.is_number_integer()) return value;
  if (!value.is_number_float()) wrongType(recordName, key, "a number");
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int64_t>::min());
  constexpr double kMax = 9.2233720368547748e18;  // below 2^63, so the cast stays defined
  // Truncation goes towards zero, so 2.9 gives 2 and -2.9 gives -2; a value such as 1e30 is held
  // at the upper bound.
  return static_cast<std::int64_t>(std::clamp(std::trunc(value.get<double>()), kMin, kMax));
}

Json readRecordList(const FieldSpec& field, const Json& value, const char* recordName) {
  if (!value.is_array()) wrongType(recordName, field.key, "a list of objects");
  Json out = Json::array();
  // A null item throws, because normalizeRecord takes objects only; a null field, in contrast,
  // counts as absent. Errors inside an item name the key of the list but not the position.
  for (const Json& item : value) out.push_back(normalizeRecord(field.nested, item, field.key));
  return out;
}

Json readRecordMap(const FieldSpec& field, const Json& value, const char* recordName) {
  if (!value.is_object()) wrongType(recordName, field.key, "an object");
  Json out = Json::object();
  for (const auto& [name, item] : value.items()) {
    // Entry names are free and kept; the nested schema limits only the keys inside an entry.
    out[name] = normalizeRecord(field.nested, item, field.key);
  }
  return out;
}

Json readStringListMap(const FieldSpec& field, const Json& value, const char* recordName) {
  if (!value.is_object()) wrongType(recordName, field.key, "an object");
  // Called for its checks alone, as the input already has its written form.
  for (const auto& item : value) readStringList(item, recordName, field.key);
  return value;
}

std::optional<Json> readColorTheme(const Json& value) {
  if (value == "light" || value == "dark") return value;
  return std::nullopt;
}

std::optional<Json> readNumber(const Json& value) {
  // Numeric text is written back as a number, so "12.5" becomes 12.5.
  const auto number = DoubleNullableStringConverter::fromJson(value);
  return number ? std::optional<Json>(*number) : std::nullopt;
}

// The value written for a key that is absent.
std::optional<Json> absentValue(FieldKind kind) {
  if (kind == FieldKind::TextOrEmpty) return Json("");
  if (kind == FieldKind::Integer) return Json(0);
  return std::nullopt;
}

}  // namespace

std::optional<Json> normalizeField(const FieldSpec& field, const Json& value,
                                   const char* recordName) {
  // Null and a missing key take the same path, for Raw and Custom fields too, so the readers below
  // are not handed a null field value.
  if (value.is_null()) return absentValue(field.kind);
  switch (field.kind) {
    case FieldKind::String:
    case FieldKind::TextOrEmpty:
      if (!value.is_string()) wrongType(recordName, field.key, "a text");
      return value;
    case FieldKind::Raw:
      return value;
    case FieldKind::Colour:
      // Null, for which fromJson has no colour to dereference, has already returned above.
      return ColorConverterNullable::toJson(*ColorConverterNullable::fromJson(value));
    case FieldKind::Number:
      return readNumber(value);
    case FieldKind::Integer:
      return readInteger(value, recordName, field.key);
    case FieldKind::StringList:
      return readStringList(value, recordName, field.key);
    case FieldKind::StringListMap:
      return readStringListMap(field, value, recordName);
    case FieldKind::ColorTheme:
      return readColorTheme(value);
    case FieldKind::Record:
      return normalizeRecord(field.nested, value, field.key);
    case FieldKind::RecordList:
      return readRecordList(field, value, recordName);
    case FieldKind::RecordMap:
      return readRecordMap(field, value, recordName);
    case FieldKind::Custom:
      // A spec of this kind has to set custom, which is null by default.
      return field.custom(value);
  }
  return std::nullopt;
}

Json normalizeRecord(Schema schema, const Json& input, const char* recordName) {
  if (!input.is_object()) {
    throw FormatError(QStringLiteral("%1 must be an object").arg(QLatin1String(recordName)));
  }
  Json out = Json::object();
  for (const FieldSpec& field : schema) {
    // A missing key is passed on as null instead of being skipped, so that TextOrEmpty and Integer
    // fields can still write "" or 0.
    static const Json kAbsent;
    const auto it = input.find(field.key);
    if (auto normalized = normalizeField(field, it == input.end() ? kAbsent : *it, recordName)) {
      out[field.key] = std::move(*normalized);
    }
  }
  return out;
}

}  // namespace gs
