/*
 * Looks up and converts JSON values for the record decoders. Small converters check one value's
 * type and throw an error that has no path yet. optionalAt and requiredAt find the value, run a
 * converter and add the key, and for strict records the record name, as the error passes through
 * them. A path therefore grows from the innermost value outwards, and a converter needs no
 * knowledge of where its value sits.
 */
#include "app/models/json_fields.h"

#include <cmath>
#include <limits>

namespace gs::JsonFields {

namespace {

// Reports the name of the JSON type and leaves the value out, as DecodeError demands.
DecodeError wrongType(const Json& value, const char* expected) {
  return DecodeError(
      QStringLiteral("expected %1, got %2")
          .arg(QLatin1StringView(expected), QLatin1StringView(value.type_name())));
}

DecodeError outOfRange() {
  return DecodeError(QStringLiteral("number out of range"));
}

QString asText(const Json& value) {
  if (!value.is_string()) throw wrongType(value, "a string");
  const auto& text = value.get_ref<const std::string&>();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool asBoolean(const Json& value) {
  if (!value.is_boolean()) throw wrongType(value, "a boolean");
  return value.get<bool>();
}

// Keeps infinities and NaN away from the integer and decimal conversions.
double finiteReal(const Json& value) {
  const double real = value.get<double>();
  if (!std::isfinite(real)) throw outOfRange();
  return real;
}

// Integers are accepted as well; beyond 2^53 they may lose their last digits as a double.
double asReal(const Json& value) {
  if (!value.is_number()) throw wrongType(value, "a number");
  return finiteReal(value);
}

// Covers the three ways the JSON library stores a number. Its parser stores non-negative integers
// as unsigned and negative ones as signed, so both integer cases are needed.
std::int64_t asInteger(const Json& value) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto unsignedValue = value.get<std::uint64_t>();
      // 9223372036854775807 passes; one more throws instead of wrapping to a negative number.
      if (unsignedValue > static_cast<std::uint64_t>(kMax)) throw outOfRange();
      return static_cast<std::int64_t>(unsignedValue);
    }
    case Json::value_t::number_float: {
      const double truncated = std::trunc(finiteReal(value));
      // The largest 64-bit integer has no exact double, so the limit is 2^63 and excluded, while
      // -2^63 is allowed. -3.7 is cut to -3.
      if (truncated < -kLimit || truncated >= kLimit) throw outOfRange();
      return static_cast<std::int64_t>(truncated);
    }
    default:
      throw wrongType(value, "a number");
  }
}

Decimal decimalOfJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return Decimal(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      // Goes through a mantissa because an unsigned value can exceed what the signed 64-bit
      // constructor above takes.
      return Decimal::fromMantissa(Decimal::Mantissa(value.get<std::uint64_t>()), 0);
    case Json::value_t::number_float:
      return Decimal::fromDouble(finiteReal(value), Decimal::kMaxInputDigits);
    case Json::value_t::string:
      // Text is parsed directly, without a detour through double that could change its digits.
      return Decimal::parse(value.get_ref<const std::string&>(), Decimal::kMaxInputDigits);
    default:
      throw wrongType(value, "a number or a decimal string");
  }
}

Decimal asDecimal(const Json& value) {
  // Decimal's own failures are FormatErrors, which the callers' handlers would let pass without
  // adding the key. A DecodeError from wrongType is caught too but loses nothing, as its path is
  // still empty and its message is just the detail.
  try {
    return decimalOfJson(value);
  } catch (const FormatError& error) {
    throw DecodeError(error.message());
  }
}

// The converted value under `key`, or none when it is absent or null.
template <class T, class Convert>
std::optional<T> optionalAt(const Json& object, const char* key, Convert convert) {
  const Json* value = find(object, key);
  if (!value) return std::nullopt;
  try {
    return convert(*value);
  } catch (const DecodeError& error) {
    throw error.within(QString::fromLatin1(key));
  }
}

const Json& asObject(const Json& value) {
  if (!value.is_object()) throw wrongType(value, "an object");
  return value;
}

const Json& asArray(const Json& value) {
  if (!value.is_array()) throw wrongType(value, "an array");
  return value;
}

// The converted value under `key` of a strict record; absent or null fails.
template <class Convert>
auto requiredAt(const Json& object, const char* record, const char* key, Convert convert)
    -> decltype(convert(object)) {
  // The inner handler adds the key and the outer one the record, giving "AuthData.scope: is
  // missing". The object check sits outside the inner one, so a record that is no object is
  // reported under its name alone.
  try {
    requireObject(object);
    const Json* value = find(object, key);
    try {
      // Thrown inside the inner try so that a missing key gets the same path as a wrong type.
      if (!value) throw DecodeError(QStringLiteral("is missing"));
      return convert(*value);
    } catch (const DecodeError& error) {
      throw error.within(QString::fromLatin1(key));
    }
  } catch (const DecodeError& error) {
    throw error.within(QString::fromLatin1(record));
  }
}

}  // namespace

void requireObject(const Json& value) { asObject(value); }

void requireObject(const Json& value, const char* record) {
  try {
    asObject(value);
  } catch (const DecodeError& error) {
    throw error.within(QString::fromLatin1(record));
  }
}

bool hasValue(const Json& object, const char* key) { return find(object, key) != nullptr; }

QString requiredText(const Json& object, const char* record, const char* key) {
  return requiredAt(object, record, key, asText);
}

std::int64_t requiredInteger(const Json& object, const char* record, const char* key) {
  return requiredAt(object, record, key, asInteger);
}

// The return type follows the converter, so this is a reference into the caller's document and not
// a copy; the document must outlive it.
const Json& requiredObject(const Json& object, const char* record, const char* key) {
  return requiredAt(object, record, key, asObject);
}

const Json& requiredArray(const Json& object, const char* record, const char* key) {
  return requiredAt(object, record, key, asArray);
}

// A value that is no object also finds nothing, so decoders call requireObject first; otherwise an
// array would read as a record full of defaults. The pointer refers into the given object.
const Json* find(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString text(const Json& object, const char* key) {
  return textOrNull(object, key).value_or(QString());
}

std::optional<QString> textOrNull(const Json& object, const char* key) {
  return optionalAt<QString>(object, key, asText);
}

bool boolean(const Json& object, const char* key) {
  return booleanOrNull(object, key).value_or(false);
}

std::optional<bool> booleanOrNull(const Json& object, const char* key) {
  return optionalAt<bool>(object, key, asBoolean);
}

std::int64_t integer(const Json& object, const char* key) {
  return integerOrNull(object, key).value_or(0);
}

std::optional<std::int64_t> integerOrNull(const Json& object, const char* key) {
  return optionalAt<std::int64_t>(object, key, asInteger);
}

double real(const Json& object, const char* key) {
  return optionalAt<double>(object, key, asReal).value_or(0.0);
}

Decimal decimal(const Json& object, const char* key) {
  return optionalAt<Decimal>(object, key, asDecimal).value_or(Decimal());
}

const Json& array(const Json& object, const char* key) {
  // The function returns a reference, so the default has to outlive the call; one shared empty
  // array serves all callers.
  static const Json empty = Json::array();
  const Json* value = find(object, key);
  if (!value) return empty;
  try {
    return asArray(*value);
  } catch (const DecodeError& error) {
    throw error.within(QString::fromLatin1(key));
  }
}

DecodeError elementError(const DecodeError& error, std::size_t index,
                                const char* key) {
  // The index goes on first, then the key. "primary.price" at index 2 becomes "[2].primary.price"
  // and then "orderItems[2].primary.price", with no dot before the bracket.
  return error.within(QStringLiteral("[%1]").arg(index)).within(QString::fromLatin1(key));
}

QStringList textList(const Json& object, const char* key) {
  const Json& values = array(object, key);
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) {
    try {
      texts.append(asText(values[i]));
    } catch (const DecodeError& error) {
      throw elementError(error, i, key);
    }
  }
  return texts;
}

Json toJson(const QString& text) { return text.toStdString(); }

void putIfPresent(Json& object, const char* key, const std::optional<QString>& text) {
  if (text) object[key] = toJson(*text);
}

// Written as text, which keeps the digits exact; decimalOfJson reads such text back.
Json toJson(const Decimal& value) { return value.toStdString(); }

Json toJson(const QStringList& texts) {
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(text.toStdString());
  return array;
}

}  // namespace gs::JsonFields
