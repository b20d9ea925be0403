/*
 * Pins down how AppContext is read from and written to JSON: which input is accepted, what stands
 * in for missing values, how bad input is reported and which keys go out in which order. Text goes
 * through decodeContext, which parses it and hands the result to AppContext::fromJson. Accepted
 * input is then checked through accessors or a second pass through toJson, rejected input through
 * the DecodeError it throws. The broader tests loop over tables of cases and print the failing
 * row's input. The tests share no mutable state, so their order does not matter.
 */
#include "app/models/app_context.h"
#include "app/models/decode_error.h"

#include "context_test_support.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

using test::decodeContext;
using test::fixtureContext;
using test::fixtureText;

// Lists the keys in the order the object iterates them, so comparing the result with a vector
// checks order as well as presence. This relies on Json keeping insertion order; a sorting type
// would put "client" ahead of "orderItems".
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Turns the expected exception into a value, so a test can look at path, detail and message
// separately, which EXPECT_THROW does not allow. Another exception type, such as a syntax error
// from Json::parse, passes through and fails the calling test.
DecodeError decodeError(std::string_view text) {
  try {
    decodeContext(text);
  } catch (const DecodeError& error) {
    return error;
  }
  // ADD_FAILURE records the failure and carries on; FAIL would not compile here, because it
  // returns without a value. The empty error below merely gives the caller something to compare.
  ADD_FAILURE() << "decoded without error: " << text;
  return DecodeError({});
}

TEST(AppContextJson, EmptyObjectDecodesToDefaultsAndEncodesTwoKeys) {
  const AppContext context = decodeContext("{}");
  EXPECT_EQ(context.roundingRule(), RoundingRule::down);
  EXPECT_TRUE(context.greetingPromoImages().isEmpty());
  // One set member makes the whole chain true, so this single check covers seven accessors, though
  // a failure does not say which one was set.
  EXPECT_FALSE(context.terminalId() || context.greetingText() || context.greetingLogoImage() ||
               context.currentIikoScreen() || context.orderOpened() || context.order() ||
               context.settings());
  // Comparing the dumped text fixes the key order too. These two keys are written even at their
  // defaults, while unset optional members leave no key behind.
  EXPECT_EQ(context.toJson().dump(), R"({"roundingRule":"Down","greetingPromoImages":[]})");
}

TEST(AppContextJson, NullsTakeTheDefaultsLikeAbsentKeys) {
  const AppContext context = decodeContext(
      R"({"terminalId":null,"roundingRule":null,"greetingPromoImages":null,"orderOpened":null,
          "order":{"number":null,"id":null,"loyalty":null,"discountAmount":null,
                   "orderItems":[{"itemType":null,"primary":null,"modifiers":null}]},
          "settings":null})");
  // The input itself cannot be the expected text, because its nulls have become defaults or
  // vanished. Instead the first encoding must be stable: decoding and encoding it again gives the
  // same text.
  EXPECT_EQ(context.toJson().dump(), decodeContext(context.toJson().dump()).toJson().dump());
  const Order& order = *context.order();
  EXPECT_EQ(order.discountAmount(), Decimal(0));
  EXPECT_EQ(order.orderItems().size(), 1);
  // A null product becomes an empty one, and the line that holds it still counts as an order item.
  EXPECT_TRUE(order.orderItems()[0].primary().isEmpty());
}

TEST(AppContextJson, FixturesSurviveARoundTripWithKeysInDeclaredOrder) {
  for (const char* name : {"idle_greeting.json", "anonymous_order.json",
                           "client_order_payment.json", "order_100_lines.json"}) {
    const AppContext context = fixtureContext(name);
    const Json encoded = context.toJson();
    const AppContext again = AppContext::fromJson(encoded);
    // The two comparisons catch different mistakes. A member that toJson forgets is missing from
    // both JSON values, which still match; comparing the contexts can reveal it, as long as
    // operator== looks at that member.
    EXPECT_EQ(again.toJson(), encoded) << name;
    EXPECT_TRUE(again == context) << name;
  }
  // Held by value because the context and its JSON are temporaries that end with this statement.
  const Json order = fixtureContext("client_order_payment.json").toJson()["order"];
  EXPECT_EQ(keysOf(order), (std::vector<std::string>{"orderItems", "id", "number", "loyalty",
                                                     "client", "discountAmount", "status"}));
  EXPECT_EQ(keysOf(order["orderItems"][0]),
            (std::vector<std::string>{"itemType", "primary", "secondary", "modifiers"}));
  EXPECT_EQ(keysOf(order["orderItems"][0]["primary"]),
            (std::vector<std::string>{"name", "quantity", "price", "cost", "modifiers"}));
}

TEST(AppContextJson, DecimalsAcceptNumbersAndDecimalTextAndEncodeAsCanonicalText) {
  const struct {
    // A raw JSON fragment, not a value: entries with inner quotes reach the decoder as strings,
    // the others as numbers or null. 18446744073709551615 is the largest unsigned 64-bit integer,
    // which neither a signed 64-bit integer nor a double can hold exactly.
    const char* price;
    const char* encoded;
  } cases[] = {{"120", "120"},
               {"\"120.50\"", "120.5"},
               {"12.5", "12.5"},
               {"150.0", "150"},
               {"\"1.2E3\"", "1200"},
               {"-0.05", "-0.05"},
               {"18446744073709551615", "18446744073709551615"},
               {"null", "0"}};
  for (const auto& c : cases) {
    const AppContext context = decodeContext(
        std::string(R"({"order":{"orderItems":[{"primary":{"price":)") + c.price + "}}]}}");
    const Json primary = context.toJson()["order"]["orderItems"][0]["primary"];
    // The expected value is text, so an encoder that wrote the price as a JSON number would fail
    // even with the right amount.
    EXPECT_EQ(primary["price"], c.encoded) << c.price;
  }
}

TEST(AppContextJson, WrongTypesFailTheWholeContextNamingWhere) {
  const struct {
    const char* json;
    // Object keys are joined by dots and array positions are zero-based in brackets. In the case
    // with an empty price, the first item {} decodes, so the error names orderItems[1].
    const char* path;
  } cases[] = {
      {R"({"terminalId":42})", "terminalId"},
      {R"({"orderOpened":"true"})", "orderOpened"},
      {R"({"greetingPromoImages":"a.png"})", "greetingPromoImages"},
      {R"({"greetingPromoImages":["a.png",null]})", "greetingPromoImages[1]"},
      {R"({"order":[]})", "order"},
      {R"({"order":{"loyalty":{"clientPointsTotal":"12.9"}}})", "order.loyalty.clientPointsTotal"},
      {R"({"order":{"loyalty":{"orderPointsSpent":"10"}}})", "order.loyalty.orderPointsSpent"},
      {R"({"order":{"loyalty":{"loyaltyEnabled":1}}})", "order.loyalty.loyaltyEnabled"},
      {R"({"order":{"loyalty":{"promotions":[{"tags":[1]}]}}})",
       "order.loyalty.promotions[0].tags[0]"},
      {R"({"order":{"orderItems":[{},{"primary":{"price":""}}]}})",
       "order.orderItems[1].primary.price"},
      {R"({"order":{"orderItems":[{"primary":{"cost":"12,5"}}]}})",
       "order.orderItems[0].primary.cost"},
      {R"({"order":{"orderItems":[{"secondary":{"modifiers":[[]]}}]}})",
       "order.orderItems[0].secondary.modifiers[0]"},
      {R"({"order":{"orderItems":[{"itemType":true}]}})", "order.orderItems[0].itemType"},
      {R"({"order":{"client":"Анна"}})", "order.client"},
      {R"({"order":{"discountAmount":{}}})", "order.discountAmount"},
      {R"({"settings":{"session_expiration_time_minutes":"30"}})",
       "settings.session_expiration_time_minutes"},
      {R"({"roundingRule":1})", "roundingRule"},
  };
  for (const auto& c : cases) {
    const DecodeError error = decodeError(c.json);
    EXPECT_EQ(error.path(), c.path) << c.json;
    EXPECT_TRUE(error.message().startsWith(QString(c.path) + ": "))
        << error.message().toStdString();
  }
  // At the root there is no path, so the message starts directly with the reason, without a
  // leading colon.
  EXPECT_EQ(decodeError("[]").message(), "expected an object, got array");
}

TEST(AppContextJson, NumbersOutsideTheirRangeFail) {
  // 1e300 is a valid double but far beyond 64-bit integers, and 9223372036854775808 is one more
  // than the signed 64-bit maximum. The discount is quoted, so it passes the JSON reader and is
  // refused as a decimal.
  for (const char* json : {R"({"order":{"loyalty":{"clientPointsTotal":1e300}}})",
                           R"({"order":{"loyalty":{"orderPointsEarned":9223372036854775808}}})",
                           R"({"order":{"discountAmount":"1e5000"}})"}) {
    EXPECT_THROW(decodeContext(json), DecodeError) << json;
  }
  // The JSON reader refuses such numbers in text, but a context built in code can hold them.
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Json& order : {Json{{"loyalty", {{"orderPointsSpent", infinity}}}},
                            Json{{"loyalty", {{"clientPointsTotal", -infinity}}}},
                            Json{{"discountAmount", std::nan("")}}}) {
    EXPECT_THROW(AppContext::fromJson(Json{{"order", order}}), DecodeError) << order;
  }
}

TEST(AppContextJson, RoundingRuleMatchesTheWireTextExactly) {
  EXPECT_EQ(decodeContext(R"({"roundingRule":"None"})").roundingRule(), RoundingRule::none);
  EXPECT_EQ(decodeContext(R"({"roundingRule":"Up"})").roundingRule(), RoundingRule::up);
  const DecodeError error = decodeError(R"({"roundingRule":"down"})");
  // detail() gives the reason alone, without the path that message() puts in front. Matching is
  // case-sensitive, so "down" is refused although "Down" is listed.
  EXPECT_EQ(error.detail(), "`down` is not one of the supported values: None, Down, Up");
  EXPECT_EQ(error.path(), "roundingRule");
}

TEST(AppContextJson, IntegersTruncateRealsTowardZero) {
  const AppContext context = decodeContext(
      R"({"order":{"loyalty":{"clientPointsTotal":12.9,"clientPointsAvailable":-3.7,
          "orderPointsSpent":5},"orderItems":[{"itemType":2.5}]}})");
  const Loyalty& loyalty = context.order()->loyalty();
  EXPECT_EQ(loyalty.clientPointsTotal(), 12);
  // Flooring would give -4 here; dropping the fraction of -3.7 gives -3.
  EXPECT_EQ(loyalty.clientPointsAvailable(), -3);
  EXPECT_EQ(context.order()->orderItems()[0].itemType(), 2);
  const Json encoded = loyalty.toJson();
  // Checked by JSON type because 5 and 5.0 compare equal as values. Spent points came in as the
  // integer 5 but are kept as a real and go out as one.
  EXPECT_TRUE(encoded["clientPointsTotal"].is_number_integer());
  EXPECT_TRUE(encoded["orderPointsSpent"].is_number_float());
}

TEST(AppContextJson, SessionLengthAcceptsBothSpellingsAndWritesTheCorrectOne) {
  const struct {
    // The correctly spelled key wins when it holds a value, so 120 beats 30. If it is null, the
    // misspelled one is used, and 45.9 is cut to 45. Without either key the settings still exist,
    // but hold no length and encode to an empty object.
    const char* settings;
    std::optional<std::int64_t> minutes;
    const char* encoded;
  } cases[] = {
      {R"({"sessio_expiration_time_minutes":30})", 30, R"({"session_expiration_time_minutes":30})"},
      {R"({"session_expiration_time_minutes":120,"sessio_expiration_time_minutes":30})", 120,
       R"({"session_expiration_time_minutes":120})"},
      {R"({"session_expiration_time_minutes":null,"sessio_expiration_time_minutes":45.9})", 45,
       R"({"session_expiration_time_minutes":45})"},
      {R"({})", std::nullopt, "{}"},
  };
  for (const auto& c : cases) {
    const AppContext context = decodeContext(std::string(R"({"settings":)") + c.settings + "}");
    EXPECT_EQ(context.settings()->sessionExpirationMinutes(), c.minutes) << c.settings;
    EXPECT_EQ(context.settings()->toJson().dump(), c.encoded) << c.settings;
  }
}

TEST(AppContextJson, OrderWithoutLoyaltyStillEncodesAllThirteenKeys) {
  // Copies the order out, since the decoded context is a temporary destroyed at the end of this
  // statement.
  const Order order = *decodeContext(R"({"order":{}})").order();
  const Loyalty& loyalty = order.loyalty();
  EXPECT_TRUE(loyalty.promotions().isEmpty() && loyalty.recommendations().isEmpty());
  EXPECT_FALSE(loyalty.loyaltyEnabled() || loyalty.bonusEarnEnabled());
  EXPECT_EQ(loyalty.orderPointsSpent(), 0.0);
  EXPECT_EQ(keysOf(loyalty.toJson()),
            (std::vector<std::string>{
                "recommendations", "promotions", "anonymousGreetingText", "anonymousLoyaltyText",
                "anonymousQrData", "clientGreetingMessage", "clientPointsTotal",
                "clientPointsAvailable", "orderPointsSpent", "orderPointsEarned",
                "promotionsApplied", "bonusEarnEnabled", "loyaltyEnabled"}));
  // "number" and "client" are left out when absent, whereas "id" and "status" are written
  // regardless; the payment fixture above shows all seven keys.
  EXPECT_EQ(keysOf(order.toJson()),
            (std::vector<std::string>{"orderItems", "id", "loyalty", "discountAmount", "status"}));
}

TEST(AppContextJson, Predicates) {
  const AppContext payment = fixtureContext("client_order_payment.json");
  EXPECT_TRUE(payment.isPaymentScreen());
  EXPECT_TRUE(payment.order()->isPayed());
  // A line is compound only with a secondary that has content. Null and a blank placeholder
  // product both count as having none.
  EXPECT_TRUE(payment.order()->orderItems()[0].isCompound());
  EXPECT_FALSE(payment.order()->orderItems()[1].isCompound()) << "secondary is null";

  const AppContext open = fixtureContext("anonymous_order.json");
  EXPECT_FALSE(open.isPaymentScreen());
  EXPECT_FALSE(open.order()->isPayed());
  EXPECT_FALSE(open.order()->orderItems()[0].isCompound())
      << "a secondary with an empty name, quantity 1 and price 0 is a plain line";
  EXPECT_FALSE(decodeContext("{}").isPaymentScreen());
}

TEST(AppContextJson, ProductIsEmptyOnlyWithoutNamePriceModifiersAndWithQuantityZeroOrOne) {
  // Cost plays no part, so quantity 0 with cost 99 is still empty. Quantities compare by value,
  // making "1.00" the same as 1. A name of one space counts as a name, and a single blank modifier
  // is enough to make the product non-empty.
  const struct {
    const char* product;
    bool empty;
  } cases[] = {
      {R"({})", true},
      {R"({"quantity":"1.00","price":"0.0"})", true},
      {R"({"quantity":0,"cost":99})", true},
      {R"({"quantity":2})", false},
      {R"({"price":0.01})", false},
      {R"({"name":" "})", false},
      {R"({"modifiers":[{}]})", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProductItem::fromJson(Json::parse(c.product)).isEmpty(), c.empty) << c.product;
  }
}

TEST(AppContextJson, UnknownKeysAreIgnored) {
  // One unknown key sits at the root and one inside the order, so tolerance is checked at both
  // levels.
  const AppContext context = decodeContext(R"({"extra":[1,{"x":null}],"order":{"future":true}})");
  EXPECT_TRUE(context.order().has_value());
  EXPECT_FALSE(context.toJson().contains("extra"));
}

}  // namespace
}  // namespace gs
