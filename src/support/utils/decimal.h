#pragma once

#include <QString>

#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

namespace gs {

// Exact decimal number of any size: mantissa / 10^scale with scale >= 0. Money never goes
// through a binary real, so sums and roundings keep every cent.
class Decimal {
 public:
  using Mantissa = boost::multiprecision::cpp_int;

  Decimal() = default;
  Decimal(std::int64_t value) : mantissa_(value) {}  // NOLINT: integers are decimals
  // mantissa / 10^scale; a negative scale multiplies.
  static Decimal fromMantissa(Mantissa mantissa, std::int32_t scale);

  // Text of the form [+-]digits[.digits][(e|E)[+-]digits], with at least one digit before the
  // exponent; ".5" and "5." are accepted. Throws FormatError otherwise, and when the value
  // would need more than kMaxScale digits after the point or kMaxScale zeros before it (an
  // exponent of a billion would otherwise cost gigabytes), or more than `maxDigits` digits in
  // all (told before any digit is read, so a text of a million digits costs only its scan).
  static Decimal parse(std::string_view text, std::optional<std::int64_t> maxDigits = std::nullopt);
  // The value of the shortest text that reads back as `value` (12.5 gives 12.5, not the
  // binary expansion). Throws FormatError for infinities and NaN, and as parse() does.
  static Decimal fromDouble(double value, std::optional<std::int64_t> maxDigits = std::nullopt);
  // The exact binary value of `value` written in decimal (2.675 gives 2.67499999...).
  // Throws FormatError for infinities and NaN.
  static Decimal fromDoubleExact(double value);

  static constexpr std::int32_t kMaxScale = 1000;
  // The most digits, before and after the point together, that a decimal from outside input
  // may have. Real amounts and quantities have at most 15 before the point and 3 after it;
  // reading and writing a decimal grow with the square of its digits.
  static constexpr std::int64_t kMaxInputDigits = 40;

  int sign() const { return mantissa_.sign(); }
  bool isZero() const { return mantissa_.is_zero(); }
  bool isInteger() const;

  // Canonical text: no exponent, no grouping, no trailing fractional zeros, a leading zero
  // below one ("0.05"), never "-0".
  std::string toStdString() const;
  QString toString() const { return QString::fromStdString(toStdString()); }

  Decimal floor() const;
  Decimal ceil() const;
  Decimal roundedHalfAwayFromZero(std::int32_t places) const;

  Decimal operator-() const;
  Decimal& operator+=(const Decimal& other);
  Decimal& operator-=(const Decimal& other);
  friend Decimal operator+(Decimal a, const Decimal& b) { return a += b; }
  friend Decimal operator-(Decimal a, const Decimal& b) { return a -= b; }

  // Numeric comparison: 1.00 equals 1.
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return a <=> b == 0; }

 private:
  Decimal(Mantissa mantissa, std::int32_t scale) : mantissa_(std::move(mantissa)), scale_(scale) {}
  Mantissa mantissaAtScale(std::int32_t scale) const;
  // Integer part (toward zero) and remainder at this scale.
  std::pair<Mantissa, Mantissa> splitInteger() const;

  Mantissa mantissa_;
  std::int32_t scale_ = 0;
};

}  // namespace gs
