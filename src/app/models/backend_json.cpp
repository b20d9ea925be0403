/*
 * Checks a backend record one field at a time and throws on the first mismatch. The readers build
 * on each other: requireField checks that the parent is an object and finds the key, and the typed
 * readers then check and convert the value.
 */
#include "app/models/backend_json.h"

#include "support/errors.h"

#include <cmath>

namespace gs::BackendJson {

namespace {

[[noreturn]] void fail(const char* record, const char* key, const char* problem) {
  throw FormatError(QStringLiteral("%1: \"%2\" %3").arg(record, key, problem));
}

}  // namespace

const Json& requireObject(const Json& json, const char* record) {
  if (!json.is_object())
    throw FormatError(QStringLiteral("%1: a JSON object is expected").arg(record));
  return json;
}

// A null value counts as present here and fails later in the typed readers, for example as "must
// be text". The result refers into the caller's document, which must outlive it.
const Json& requireField(const Json& object, const char* record, const char* key) {
  auto it = requireObject(object, record).find(key);
  if (it == object.end()) fail(record, key, "is missing");
  return *it;
}

QString requireText(const Json& object, const char* record, const char* key) {
  const Json& value = requireField(object, record, key);
  if (!value.is_string()) fail(record, key, "must be text");
  return QString::fromStdString(value.get<std::string>());
}

qint64 requireTruncatedInteger(const Json& object, const char* record, const char* key) {
  const Json& value = requireField(object, record, key);
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Checked before the cast, because a larger unsigned value would turn negative.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
      fail(record, key, "is out of range");
    return static_cast<qint64>(number);
  }
  if (value.is_number_integer()) return value.get<qint64>();
  if (!value.is_number_float()) fail(record, key, "must be a number");
  // 2^63 bounds the doubles that convert to a 64-bit integer.
  const double number = std::trunc(value.get<double>());
  // The negated form also rejects NaN, which fails both comparisons. -2^63 itself fits and 2^63
  // does not, hence the open upper end. 12.9 gives 12 and -12.9 gives -12.
  if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0))
    fail(record, key, "is out of range");
  return static_cast<qint64>(number);
}

const Json& requireObjectField(const Json& object, const char* record, const char* key) {
  const Json& value = requireField(object, record, key);
  if (!value.is_object()) fail(record, key, "must be an object");
  return value;
}

}  // namespace gs::BackendJson
