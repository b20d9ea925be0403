/*
 * Turns text and doubles into exact decimals and does their rounding, ordering and sums on a big
 * integer paired with a power-of-ten scale. Parsing first checks the shape of the text, then
 * bounds the result from digit counts alone, and only then builds the integer. Scales are not
 * normalised: a sum keeps the larger scale of its operands, so comparison rescales and printing
 * strips zeros. Division by a power of ten, truncating toward zero, underlies the integer split
 * and the rounding.
 */
#include "support/utils/decimal.h"

#include "support/errors.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace gs {

namespace {

using Mantissa = Decimal::Mantissa;

// Covers 10^0 to 10^39; larger powers are computed on each call.
constexpr std::size_t kCachedPowers = 40;
constexpr std::size_t kDigitsPerChunk = 18;  // 10^18 still fits a 64-bit word

// The exponent must be zero or more: the cast to unsigned would turn a negative one into a huge
// power.
Mantissa pow10(std::int32_t exponent) {
  static const auto cached = [] {
    std::array<Mantissa, kCachedPowers> powers;
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
  }();
  if (static_cast<std::size_t>(exponent) < cached.size()) return cached[exponent];
  return boost::multiprecision::pow(Mantissa(10), static_cast<unsigned>(exponent));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Moves `pos` past the run. The result is a view into `text`, empty when no digit stands at `pos`,
// which callers take as a missing part.
std::string_view takeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// Counts bytes, and keeps an error about a huge text short.
QString shortened(std::string_view text) {
  constexpr std::size_t kShown = 40;
  QString shown =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(text.size(), kShown)));
  if (text.size() > kShown) shown += QStringLiteral("…");
  return shown;
}

[[noreturn]] void throwNotDecimal(std::string_view text) {
  throw FormatError(QStringLiteral("not a decimal number: \"%1\"").arg(shortened(text)));
}

// A run of zeros gives an empty view, just like no digits at all; parse() recognises zero by this.
std::string_view withoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

// Dropping these zeros lowers the scale without changing the value: the fraction "500" becomes
// "5".
std::string_view withoutTrailingZeros(std::string_view digits) {
  const auto last = digits.find_last_not_of('0');
  return last == std::string_view::npos ? std::string_view{} : digits.substr(0, last + 1);
}

// Exponents this long are out of range anyway; the cap keeps the arithmetic from overflowing.
std::int64_t exponentValue(std::string_view digits, bool negative) {
  // Twelve digits reach at most 999,999,999,999, just under the value that stands for all longer
  // exponents.
  constexpr std::size_t kMaxDigits = 12;
  std::int64_t value = 1'000'000'000'000;
  digits = withoutLeadingZeros(digits);
  if (digits.size() <= kMaxDigits) {
    // An exponent of zeros alone leaves `digits` empty here; from_chars then changes nothing and
    // the value stays 0.
    value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
  }
  return negative ? -value : value;
}

// The optional exponent part at `pos`; 0 when there is none.
std::int64_t takeExponent(std::string_view text, std::size_t& pos) {
  if (pos == text.size() || (text[pos] != 'e' && text[pos] != 'E')) return 0;
  bool negative = false;
  if (++pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const std::string_view digits = takeDigits(text, pos);
  // Refuses "1e" and "1e+".
  if (digits.empty()) throwNotDecimal(text);
  return exponentValue(digits, negative);
}

// Both digit runs read as one integer, a word-sized chunk at a time.
Mantissa digitsValue(std::string_view first, std::string_view second) {
  Mantissa value;
  std::uint64_t chunk = 0;
  std::size_t chunkDigits = 0;
  const auto flush = [&] {
    // Shifts by the digits actually gathered, so a short last chunk lands right: for 20 digits the
    // first flush takes 18, the second multiplies by 100 and adds the last two.
    value = value * pow10(static_cast<std::int32_t>(chunkDigits)) + chunk;
    chunk = 0;
    chunkDigits = 0;
  };
  // The chunk carries over from one run to the next, so "12" and "5" give 125.
  for (std::string_view run : {first, second}) {
    for (char c : run) {
      chunk = chunk * 10 + static_cast<std::uint64_t>(c - '0');
      if (++chunkDigits == kDigitsPerChunk) flush();
    }
  }
  if (chunkDigits > 0) flush();
  return value;
}

// The digits of the canonical text of `significant` digits at `scale`, sign and point left out.
std::int64_t writtenDigits(std::size_t significant, std::int64_t scale) {
  const auto count = static_cast<std::int64_t>(significant);
  return std::max<std::int64_t>(count - scale, 0) + std::max<std::int64_t>(scale, 0);
}

}  // namespace

Decimal Decimal::fromMantissa(Mantissa mantissa, std::int32_t scale) {
  // A negative scale is folded into the mantissa, 5 at -3 becoming 5000 at 0, because the other
  // methods rely on scale_ >= 0.
  if (scale >= 0) return Decimal(std::move(mantissa), scale);
  return Decimal(mantissa * pow10(-scale), 0);
}

Decimal Decimal::parse(std::string_view text, std::optional<std::int64_t> maxDigits) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  std::string_view integerDigits = takeDigits(text, pos);
  std::string_view fractionDigits;
  if (pos < text.size() && text[pos] == '.') fractionDigits = takeDigits(text, ++pos);
  if (integerDigits.empty() && fractionDigits.empty()) throwNotDecimal(text);

  const std::int64_t exponent = takeExponent(text, pos);
  // Whatever is left over, even a trailing space, makes the whole text invalid.
  if (pos != text.size()) throwNotDecimal(text);

  integerDigits = withoutLeadingZeros(integerDigits);
  fractionDigits = withoutTrailingZeros(fractionDigits);
  // Zero returns before the range check, so "0e999999" is accepted, and "-0" loses its sign.
  if (integerDigits.empty() && fractionDigits.empty()) return {};
  // For "12.50e1" the fraction is "5", so the scale is 1 - 1 = 0 and the mantissa 125.
  const std::int64_t scale = static_cast<std::int64_t>(fractionDigits.size()) - exponent;
  // This bound also makes the narrowing to 32 bits at the end lossless.
  if (scale > kMaxScale || scale < -kMaxScale) {
    throw FormatError(QStringLiteral("decimal out of range: \"%1\"").arg(shortened(text)));
  }
  if (maxDigits && writtenDigits(integerDigits.size() + fractionDigits.size(), scale) > *maxDigits) {
    throw FormatError(QStringLiteral("decimal of more than %1 digits: \"%2\"").arg(*maxDigits).arg(shortened(text)));
  }
  Mantissa mantissa = digitsValue(integerDigits, fractionDigits);
  if (negative) mantissa = -mantissa;
  return fromMantissa(std::move(mantissa), static_cast<std::int32_t>(scale));
}

Decimal Decimal::fromDouble(double value, std::optional<std::int64_t> maxDigits) {
  std::array<char, 64> buffer{};
  // The shortest form of a double fits the buffer easily. Infinities and NaN come out as words,
  // which parse() refuses for want of digits.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return parse(std::string_view(buffer.data(), result.ptr), maxDigits);
}

Decimal Decimal::fromDoubleExact(double value) {
  if (!std::isfinite(value)) {
    throw FormatError(QStringLiteral("not a finite number: %1").arg(value));
  }
  // value = significand * 2^exponent with an integral significand of at most 53 bits.
  int binaryExponent = 0;
  const double fraction = std::frexp(value, &binaryExponent);
  // frexp gives a magnitude in [0.5, 1), or 0, so scaling by 2^53 yields a whole number and the
  // cast loses nothing.
  auto significand = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  binaryExponent -= 53;
  // Halving keeps k, and with it the power of five, small: 0.5 goes from 2^52 * 2^-53 to 1 * 2^-1
  // and is stored as 5 at scale 1.
  while (significand != 0 && significand % 2 == 0 && binaryExponent < 0) {
    significand /= 2;
    ++binaryExponent;
  }
  if (binaryExponent >= 0) return Decimal(Mantissa(significand) << binaryExponent, 0);
  // m * 2^-k = m * 5^k / 10^k
  const auto k = static_cast<unsigned>(-binaryExponent);
  return Decimal(Mantissa(significand) * boost::multiprecision::pow(Mantissa(5), k),
                 static_cast<std::int32_t>(k));
}

// A nonzero scale can still hold a whole number, such as 100 at scale 2.
bool Decimal::isInteger() const { return scale_ == 0 || splitInteger().second.is_zero(); }

std::string Decimal::toStdString() const {
  std::string digits = Mantissa(boost::multiprecision::abs(mantissa_)).str();
  if (scale_ > 0) {
    const auto scale = static_cast<std::size_t>(scale_);
    // Pads so that a digit stands before the point: 5 at scale 2 becomes "005", then "0.05".
    if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale, 1, '.');
    // The point stops the search, so zeros of the integer part survive: "100.00" becomes "100."
    // and then "100".
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
  }
  if (mantissa_.sign() < 0) digits.insert(0, 1, '-');
  return digits;
}

std::pair<Mantissa, Mantissa> Decimal::splitInteger() const {
  if (scale_ == 0) return {mantissa_, Mantissa()};
  Mantissa quotient;
  Mantissa remainder;
  // The division truncates toward zero and the remainder takes the mantissa's sign: -1.5 gives -1
  // and -5. floor() and ceil() depend on that sign.
  boost::multiprecision::divide_qr(mantissa_, pow10(scale_), quotient, remainder);
  return {std::move(quotient), std::move(remainder)};
}

Decimal Decimal::floor() const {
  auto [integer, remainder] = splitInteger();
  // For -1.5 the truncated -1 lies above the value, so it steps down to -2.
  if (remainder.sign() < 0) --integer;
  return Decimal(std::move(integer), 0);
}

Decimal Decimal::ceil() const {
  auto [integer, remainder] = splitInteger();
  if (remainder.sign() > 0) ++integer;
  return Decimal(std::move(integer), 0);
}

Decimal Decimal::roundedHalfAwayFromZero(std::int32_t places) const {
  // A value with fewer places is returned as it is, not padded with zeros.
  if (scale_ <= places) return *this;
  const Mantissa divisor = pow10(scale_ - places);
  Mantissa quotient;
  Mantissa remainder;
  boost::multiprecision::divide_qr(mantissa_, divisor, quotient, remainder);
  // 2.345 to 2 places gives 234 remainder 5; 5 * 2 reaches the divisor 10, so it becomes 235. The
  // sign comes from the mantissa because the quotient may be 0, as when -0.5 rounds to -1.
  if (boost::multiprecision::abs(remainder) * 2 >= divisor) quotient += mantissa_.sign();
  return Decimal(std::move(quotient), places);
}

// `scale` must not be below scale_, since this can only add digits.
Mantissa Decimal::mantissaAtScale(std::int32_t scale) const {
  return scale == scale_ ? mantissa_ : mantissa_ * pow10(scale - scale_);
}

Decimal Decimal::operator-() const { return Decimal(-mantissa_, scale_); }

Decimal& Decimal::operator+=(const Decimal& other) {
  if (scale_ == other.scale_) {
    mantissa_ += other.mantissa_;
  } else {
    const std::int32_t scale = std::max(scale_, other.scale_);
    // Both operands move to the finer scale: 1.5 + 0.25 is 150 + 25 at scale 2. scale_ changes
    // afterwards because mantissaAtScale() still reads the old one.
    mantissa_ = mantissaAtScale(scale) + other.mantissaAtScale(scale);
    scale_ = scale;
  }
  return *this;
}

Decimal& Decimal::operator-=(const Decimal& other) { return *this += -other; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  // Different signs settle the order without rescaling.
  if (a.sign() != b.sign()) return a.sign() <=> b.sign();
  // Amounts of one order share their scale: compared in place, without rescaled copies.
  if (a.scale_ == b.scale_) return a.mantissa_.compare(b.mantissa_) <=> 0;
  const std::int32_t scale = std::max(a.scale_, b.scale_);
  const int order = a.mantissaAtScale(scale).compare(b.mantissaAtScale(scale));
  return order <=> 0;
}

}  // namespace gs
