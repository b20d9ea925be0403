/*
 * Follows money from order lines to the text on screen: costs are summed, discount and points are
 * taken off, the balance is rounded by the order's rule, and ToolsMapperDecimal formats amounts.
 * Orders are built as JSON and decoded through orderContext or fixtures, so decimal decoding is
 * part of what is tested. Expected values are exact; no comparison here allows a tolerance.
 */
#include "app/models/app_context.h"
#include "app/tools/tools_mapper_decimal.h"

#include "context_test_support.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::d;
using test::orderContext;

// The separator between groups of thousands. The text comparisons are exact, so an ordinary space
// would not match.
const QString nbsp(QChar(0x00A0));

TEST(OrderTotals, SumsCostsOfProductsSecondariesAndModifiersIgnoringPriceAndQuantity) {
  const Order order = *orderContext(Json::parse(R"({"orderItems":[{
      "primary":{"quantity":3,"price":999,"cost":100,"modifiers":[{"quantity":7,"price":1,"cost":20}]},
      "secondary":{"quantity":2,"price":1,"cost":50},
      "modifiers":[{"price":1000,"cost":5}]}]})"))
                           .order();
  // 100 + 20 + 50 + 5 = 175. Each cost is taken as it stands, so the quantity of 3 does not triple
  // the 100, and the prices of 999 and 1000 leave no trace.
  EXPECT_EQ(order.getTotalPrice(), Decimal(175));
  EXPECT_EQ(getTotalPrice(order.orderItems()[0].modifiers()), Decimal(5));
  EXPECT_EQ(order.orderItems()[0].primary().getTotalPrice(), Decimal(120));
  EXPECT_EQ(Order().getTotalPrice(), Decimal(0));
}

TEST(OrderTotals, CentsNeverDrift) {
  Json lines = Json::array();
  // The cost is a JSON real on purpose. It must decode as the decimal 0.1; carrying over the
  // double's exact binary value would leave a tiny excess after a thousand additions.
  for (int i = 0; i < 1000; ++i) lines.push_back({{"primary", {{"cost", 0.1}}}});
  EXPECT_EQ(orderContext({{"orderItems", lines}}).order()->getTotalPrice(), Decimal(100));
}

TEST(OrderTotals, FixtureTotals) {
  // 380 + 80 + 121 + 345.50 + 130
  EXPECT_EQ(test::fixtureContext("anonymous_order.json").order()->getTotalPrice(), d("1056.5"));
  // 340 + 90 + 390 + 120 + 449.7; less 277.94 discount and 150.25 points, up
  const Order paid = *test::fixtureContext("client_order_payment.json").order();
  EXPECT_EQ(paid.getTotalPrice(), d("1389.7"));
  // 1389.7 - 277.94 - 150.25 = 961.51. The rule is applied once, to this balance, so rounding up
  // gives 962.
  EXPECT_EQ(paid.getAmountDue(RoundingRule::none), d("961.51"));
  EXPECT_EQ(paid.getAmountDue(RoundingRule::up), Decimal(962));
}

TEST(AmountDue, SubtractsDiscountAndPointsThenRoundsByRule) {
  const struct {
    const char* total;
    const char* discount;
    // Points are a double, unlike the other amounts, and are rounded to cents from their exact
    // binary value before being subtracted. So 2.675 counts as 2.67 and leaves 97.33, which then
    // becomes 97 or 98 by rule.
    double points;
    const char* none;
    const char* down;
    const char* up;
  } cases[] = {
      {"1000.40", "0.40", 0, "1000", "1000", "1000"}, {"99.50", "0", 0, "99.5", "99", "100"},
      {"100", "0", 2.675, "97.33", "97", "98"},   // 2.675 is stored just below: 2.67
      {"100", "0", 0.125, "99.87", "99", "100"},  // an exact tie rounds away: 0.13
      {"100", "0", 1.005, "99", "99", "99"},      // 1.005 is stored just below: 1.00
      {"10", "5.50", 10, "-5.5", "-6", "-5"},
  };
  for (const auto& c : cases) {
    // The extra brace level makes orderItems an array with one object; with fewer, the list would
    // be read as an object itself. Total and discount travel as decimal text.
    const Order order = *orderContext({{"orderItems", {{{"primary", {{"cost", c.total}}}}}},
                                       {"discountAmount", c.discount},
                                       {"loyalty", {{"orderPointsSpent", c.points}}}})
                             .order();
    EXPECT_EQ(order.getAmountDue(RoundingRule::none), d(c.none)) << c.total << " " << c.points;
    EXPECT_EQ(order.getAmountDue(RoundingRule::down), d(c.down)) << c.total << " " << c.points;
    // In the last row 10 - 5.50 - 10 = -5.5: the balance may go below zero, and rounding up then
    // means -5.
    EXPECT_EQ(order.getAmountDue(RoundingRule::up), d(c.up)) << c.total << " " << c.points;
  }
}

TEST(ToolsMapperDecimal, RoundByRuleOnPositiveAndNegativeValues) {
  const struct {
    const char* value;
    const char* none;
    const char* down;
    const char* up;
  } cases[] = {
      {"99.99", "99.99", "99", "100"},     {"99.01", "99.01", "99", "100"},
      {"-99.01", "-99.01", "-100", "-99"}, {"-99.99", "-99.99", "-100", "-99"},
      {"100.00", "100", "100", "100"},     {"-7", "-7", "-7", "-7"},
      {"0.001", "0.001", "0", "1"},        {"-0.001", "-0.001", "-1", "0"},
  };
  const ToolsMapperDecimal mapper;
  for (const auto& c : cases) {
    EXPECT_EQ(mapper.roundByRule(d(c.value), RoundingRule::none).toStdString(), c.none);
    EXPECT_EQ(mapper.roundByRule(d(c.value), RoundingRule::down).toStdString(), c.down);
    EXPECT_EQ(mapper.roundByRule(d(c.value), RoundingRule::up).toStdString(), c.up);
  }
}

TEST(ToolsMapperDecimal, MoneyTexts) {
  const struct {
    const char* value;
    // Pads to at least two decimals but does not round, so 12.345 keeps its third.
    QString twoAfterDot;
    // The same decimals, with the integer digits grouped in threes.
    QString grouped;
    // Grouped too, but a whole amount loses its fraction: 1000 shows none, while 1200.5 still
    // shows two places.
    QString optionalDot;
  } cases[] = {
      {"12", "12.00", "12.00", "12"},
      {"12.5", "12.50", "12.50", "12.50"},
      {"12.05", "12.05", "12.05", "12.05"},
      {"12.345", "12.345", "12.345", "12.345"},
      {"0.3", "0.30", "0.30", "0.30"},
      {"999", "999.00", "999.00", "999"},
      {"1000", "1000.00", "1" + nbsp + "000.00", "1" + nbsp + "000"},
      {"1200.5", "1200.50", "1" + nbsp + "200.50", "1" + nbsp + "200.50"},
      {"1234567.5", "1234567.50", "1" + nbsp + "234" + nbsp + "567.50",
       "1" + nbsp + "234" + nbsp + "567.50"},
      {"100000", "100000.00", "100" + nbsp + "000.00", "100" + nbsp + "000"},
      // No separator right after the minus sign.
      {"-123", "-123.00", "-123.00", "-123"},
      {"-123456.7", "-123456.70", "-123" + nbsp + "456.70", "-123" + nbsp + "456.70"},
      {"-1234", "-1234.00", "-1" + nbsp + "234.00", "-1" + nbsp + "234"},
      {"-0.5", "-0.50", "-0.50", "-0.50"},
  };
  const ToolsMapperDecimal mapper;
  for (const auto& c : cases) {
    EXPECT_EQ(mapper.twoAfterDot(d(c.value)), c.twoAfterDot) << c.value;
    EXPECT_EQ(mapper.roundPrice_twoAfterDot(d(c.value)), c.grouped) << c.value;
    EXPECT_EQ(mapper.roundPrice_optionalDot(d(c.value)), c.optionalDot) << c.value;
  }
}

TEST(ToolsMapperDecimal, DecimalPlacesAfterRoundingToCents) {
  const ToolsMapperDecimal mapper;
  // The answer here is 0 or 2 and depends on the value after rounding to cents. 12.004 becomes 12
  // and needs none; 12.005 becomes 12.01 and needs two. 99.5 also gives 2, so cents are not shown
  // as a single digit.
  for (const auto& [value, places] : std::vector<std::pair<const char*, int>>{{"12.50", 2},
                                                                              {"12.00", 0},
                                                                              {"12.004", 0},
                                                                              {"12.005", 2},
                                                                              {"-12.005", 2},
                                                                              {"-0.004", 0},
                                                                              {"1000", 0},
                                                                              {"99.5", 2}}) {
    EXPECT_EQ(mapper.decimalPlaces(d(value)), places) << value;
  }
}

}  // namespace
}  // namespace gs
