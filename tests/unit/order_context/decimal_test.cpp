/*
 * Checks the exact decimal type in the order its operations build on each other: parsing to one
 * canonical text, limits on size, conversion from doubles, then arithmetic, comparison and
 * rounding. Short literals go through d, which calls Decimal::parse without a digit cap. Results
 * are mostly compared as text, because equality is numeric and would not notice a stray trailing
 * zero.
 */
#include "support/utils/decimal.h"
#include "support/errors.h"

#include "context_test_support.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::d;

TEST(Decimal, ParsesEveryAcceptedFormToCanonicalText) {
  // The canonical text has no exponent, plus sign, minus on zero, or needless zeros: 15e-4 moves
  // the point four places left and gives 0.0015. A zero accepts an exponent that other values
  // could not have, and leading zeros in an exponent do not count towards its size.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "0"},
      {"-0", "0"},
      {"-0.000", "0"},
      {"+7", "7"},
      {"120", "120"},
      {"120.50", "120.5"},
      {"100.00", "100"},
      {"0.05", "0.05"},
      {"-0.05", "-0.05"},
      {"007.10", "7.1"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1.2E3", "1200"},
      {"1.2e+3", "1200"},
      {"15e-4", "0.0015"},
      {"1200e-2", "12"},
      {"-12.5e1", "-125"},
      {"0e-999999", "0"},
      {"1e0000000002", "100"},
      {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
  };
  for (const auto& [text, canonical] : cases) {
    EXPECT_EQ(d(text).toStdString(), canonical) << text;
  }
}

TEST(Decimal, RejectsTextOutsideTheGrammar) {
  // A number needs at least one digit around the point and, after an e, at least one in the
  // exponent. Spaces are not trimmed, the comma is not a decimal point, and digits outside ASCII
  // are refused.
  for (const std::string text :
       {"", ".", "-", "+.", "e5", ".e5", "1e", "1e+", "12,5", "1 000", " 12", "12 ", "1.2.3",
        "0x10", "NaN", "inf", "1e5.5", "--1", "١٢"}) {
    EXPECT_THROW(d(text), FormatError) << '"' << text << '"';
  }
}

TEST(Decimal, RejectsValuesTooLargeToBuild) {
  // An exponent of a billion would need a billion digits.
  EXPECT_THROW(d("1e1000000000"), FormatError);
  EXPECT_THROW(d("1e-1001"), FormatError);
  // This exponent does not fit in 64 bits, so it must be refused rather than wrap round to a small
  // one.
  EXPECT_THROW(d("1e99999999999999999999999"), FormatError);
  // A one followed by 1000 zeros.
  EXPECT_EQ(d("1e1000").toStdString().size(), 1001u);
  EXPECT_NO_THROW(d("1e-1000"));
}

// Outside input is held to kMaxInputDigits digits, counted as the canonical text writes them.
TEST(Decimal, InputIsCappedByTheDigitsItsValueWrites) {
  constexpr auto kCap = Decimal::kMaxInputDigits;
  // The cap works out at 40: 1e39 writes 40 digits and passes, 1e40 writes 41 and fails. For
  // fractions the lone zero before the point is free, so 123e-40, with 40 places, passes and
  // 123e-41 does not.
  const std::string forty(kCap, '9');
  const std::vector<std::pair<std::string, bool>> cases = {
      {forty, true},
      {forty + "9", false},
      {"-" + forty, true},
      {"000" + forty + ".000", true},
      {"0." + std::string(kCap - 1, '0') + "1", true},
      {"0." + std::string(kCap, '0') + "1", false},
      {"1e39", true},
      {"1e40", false},
      {"123e-40", true},
      {"123e-41", false},
      {"9999999999999.99", true},
      {std::string(1000, '7'), false},
  };
  for (const auto& [text, accepted] : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    if (accepted) {
      EXPECT_NO_THROW(Decimal::parse(text, kCap));
    } else {
      EXPECT_THROW(Decimal::parse(text, kCap), FormatError);
    }
    EXPECT_NO_THROW(d(text));  // without a cap only the scale is bounded
  }
  EXPECT_NO_THROW(Decimal::fromDouble(1e39, kCap));
  EXPECT_THROW(Decimal::fromDouble(1e40, kCap), FormatError);
  // The smallest positive double needs 324 decimal places, far over the cap.
  EXPECT_THROW(Decimal::fromDouble(5e-324, kCap), FormatError);
}

TEST(Decimal, ReadsARealThroughItsShortestText) {
  // The shortest text that reads back as the same double is used, so 0.1 stays 0.1 instead of
  // showing its long binary expansion. Exponents in that text are written out as zeros.
  const std::vector<std::pair<double, std::string>> cases = {
      {12.5, "12.5"},
      {150.0, "150"},
      {0.1, "0.1"},
      {-2.675, "-2.675"},
      {1e21, "1" + std::string(21, '0')},
      {5e-324, "0." + std::string(323, '0') + "5"},
  };
  for (const auto& [real, canonical] : cases) {
    EXPECT_EQ(Decimal::fromDouble(real).toStdString(), canonical) << real;
  }
  EXPECT_EQ(Decimal::fromDouble(150.0), Decimal(150));
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity()), FormatError);
  EXPECT_THROW(Decimal::fromDouble(std::nan("")), FormatError);
}

TEST(Decimal, ExactBinaryValueOfAReal) {
  EXPECT_EQ(Decimal::fromDoubleExact(0.125).toStdString(), "0.125");
  // The stored double lies just below 2.675. Rounded to cents, this exact value gives 2.67, while
  // the shortest text would give 2.68.
  EXPECT_EQ(Decimal::fromDoubleExact(2.675).toStdString(),
            "2.67499999999999982236431605997495353221893310546875");
  EXPECT_EQ(Decimal::fromDoubleExact(-1536.0), Decimal(-1536));
  EXPECT_EQ(Decimal::fromDoubleExact(0.0), Decimal(0));
  EXPECT_THROW(Decimal::fromDoubleExact(std::numeric_limits<double>::infinity()), FormatError);
}

TEST(Decimal, AddsAndSubtractsExactly) {
  Decimal sum;
  // Ten additions of 0.1 in doubles end at 0.9999999999999999.
  for (int i = 0; i < 10; ++i) sum += d("0.1");
  EXPECT_EQ(sum, Decimal(1));
  EXPECT_EQ(sum.toStdString(), "1");
  EXPECT_EQ((d("1000.40") - d("0.40")).toStdString(), "1000");
  EXPECT_EQ((d("0.05") - d("0.1")).toStdString(), "-0.05");
  // The carry runs through all twenty nines, and the result is beyond 64-bit integers.
  EXPECT_EQ((d("99999999999999999999.99") + d("0.01")).toStdString(), "100000000000000000000");
  EXPECT_EQ((-d("12.5")).toStdString(), "-12.5");
}

TEST(Decimal, ComparesNumerically) {
  EXPECT_EQ(d("1.00"), d("1"));
  EXPECT_EQ(d("0"), d("-0.0"));
  // Both sides need the same scale first: as hundredths these are -10000 and -9999, whereas the
  // bare digits 100 and 9999 would mislead.
  EXPECT_LT(d("-100"), d("-99.99"));
  EXPECT_LT(d("99.99"), d("100"));
  EXPECT_GT(d("0.000000000000000000001"), d("0"));
  EXPECT_LT(d("-0.000000000000000000001"), d("0"));
  EXPECT_TRUE(d("12.000").isInteger());
  EXPECT_FALSE(d("12.001").isInteger());
}

TEST(Decimal, FloorCeilingAndHalfAwayFromZero) {
  struct Case {
    std::string value, floor, ceil, round2;
  };
  // Floor goes towards minus infinity, so -99.01 becomes -100, and ceiling the other way. Ties at
  // the third decimal move away from zero on both sides. Rounding happens in one step: going digit
  // by digit, 0.994999 would climb to 0.995 and then to 1. The ceiling of -0.4 is written without
  // a minus.
  const std::vector<Case> cases = {
      {"99.99", "99", "100", "99.99"},
      {"-99.01", "-100", "-99", "-99.01"},
      {"-99.99", "-100", "-99", "-99.99"},
      {"99.01", "99", "100", "99.01"},
      {"12", "12", "12", "12"},
      {"-12.00", "-12", "-12", "-12"},
      {"12.005", "12", "13", "12.01"},
      {"-12.005", "-13", "-12", "-12.01"},
      {"12.004", "12", "13", "12"},
      {"0.125", "0", "1", "0.13"},
      {"-0.4", "-1", "0", "-0.4"},
      {"0.994999", "0", "1", "0.99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d(c.value).floor().toStdString(), c.floor) << c.value;
    EXPECT_EQ(d(c.value).ceil().toStdString(), c.ceil) << c.value;
    EXPECT_EQ(d(c.value).roundedHalfAwayFromZero(2).toStdString(), c.round2) << c.value;
  }
}

}  // namespace
}  // namespace gs
