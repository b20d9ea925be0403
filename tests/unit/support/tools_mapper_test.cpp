/*
 * Pins down how ToolsMapper turns loose text and JSON into colours, numbers and price strings.
 * Malformed colours throw FormatError, while a value that is no number gives nullopt. The price
 * cases run one input through three formatters, so a row shows where they differ.
 */
#include "support/errors.h"
#include "support/tools/tools_mapper.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// A no-break space keeps the digit groups of a price on one line.
const QString nbsp(QChar(0x00A0));

TEST(ToolsMapper, AsColorAcceptsTheFourForms) {
  struct Case {
    QString text;
    QColor expected;
  };
  const Case cases[] = {
      {"#00FF00", QColor(0, 255, 0, 255)},
      {"00FF00", QColor(0, 255, 0, 255)},
      {"80FF0000", QColor(255, 0, 0, 128)},
      {"#80FF0000", QColor(255, 0, 0, 128)},
      {"#ffffff", QColor(255, 255, 255, 255)},
  };
  for (const auto& c : cases) {
    // Eight digits put alpha first: 80FF0000 is red with alpha 0x80 = 128. Comparing rgba()
    // compares plain 8-bit channels.
    EXPECT_EQ(ToolsMapper::asColor(c.text).rgba(), c.expected.rgba()) << c.text.toStdString();
  }
}

TEST(ToolsMapper, AsColorRejectsNonHexText) {
  // 0x123456 and +12345 have an accepted length, eight and six characters, but a lenient number
  // parser would take their prefix or sign.
  for (const QString text : {"", "#", "red", "#GG0000", "0x123456", "#1234567890", "+12345"}) {
    EXPECT_THROW(ToolsMapper::asColor(text), FormatError) << text.toStdString();
  }
}

TEST(ToolsMapper, AsDoubleNullable) {
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(3)), 3.0);
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(2.5)), 2.5);
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(nullptr)), std::nullopt);
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json(" 1 2.5 ")), 12.5);
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json("abc")), std::nullopt);
  EXPECT_EQ(ToolsMapper::asDoubleNullable(Json::array()), std::nullopt);
}

TEST(ToolsMapper, PriceTexts) {
  struct Case {
    double x;
    QString two, grouped, optional;
  };
  // Digits past the second are cut toward zero, not rounded: 2.999 gives 2.99 and -1234.567 gives
  // -1234.56. A result of zero loses its minus sign. The optional form drops the fraction when it
  // is .00, so 12.3 keeps 12.30.
  const Case cases[] = {
      {2.999, "2.99", "2.99", "2.99"},
      {0.29, "0.29", "0.29", "0.29"},  // x * 100 cut to an integer would give 0.28
      {12.3, "12.30", "12.30", "12.30"},
      {1500, "1500.00", "1" + nbsp + "500.00", "1" + nbsp + "500"},
      {999, "999.00", "999.00", "999"},
      {1000, "1000.00", "1" + nbsp + "000.00", "1" + nbsp + "000"},
      {1234567.5, "1234567.50", "1" + nbsp + "234" + nbsp + "567.50", "1" + nbsp + "234" + nbsp + "567.50"},
      {-1234.567, "-1234.56", "-1" + nbsp + "234.56", "-1" + nbsp + "234.56"},
      {-123456, "-123456.00", "-123" + nbsp + "456.00", "-123" + nbsp + "456"},
      {-0.001, "0.00", "0.00", "0"},
      {0, "0.00", "0.00", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(ToolsMapper::twoAfterDot(c.x), c.two);
    EXPECT_EQ(ToolsMapper::roundPrice_twoAfterDot(c.x), c.grouped);
    EXPECT_EQ(ToolsMapper::roundPrice_optionalDot(c.x), c.optional);
  }
}

}  // namespace
}  // namespace gs
