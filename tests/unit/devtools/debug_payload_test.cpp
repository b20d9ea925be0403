/*
 * Checks the tree that a debug payload builds from JSON and the text it gives for sharing. put()
 * stores a named item whose values are nodes: simple ones print as a "name: value" line, lists
 * carry a title with a child count and hold further nodes. The tests walk that tree through two
 * casting helpers, then check replacement by name and filtering by a search text.
 */
#include "support/debug/debug_payload.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

Json json(const char* text) { return Json::parse(text); }

// Casting to a reference throws std::bad_cast on a node of the wrong kind, so a wrong tree fails
// the test instead of being misread.
const DebugValueList& asList(const std::shared_ptr<DebugValue>& value) {
  return dynamic_cast<const DebugValueList&>(*value);
}
const DebugValueSimple& asSimple(const std::shared_ptr<DebugValue>& value) {
  return dynamic_cast<const DebugValueSimple&>(*value);
}

TEST(DebugPayload, ParsesListsMapsAndScalars) {
  DebugPayload payload("ScreenHome");
  payload.put("orders", json(R"([{"a": 1}, {"b": "x"}, {"c": null, "d": [true]}])"));
  payload.put("terminalId", json(R"("T-1")"));
  payload.put("config", json(R"({"settings_pin": "****", "session_timeout_minutes": 30})"));
  payload.put("context", json("null"));

  const auto& items = payload.getItems();
  ASSERT_EQ(items.size(), 4u);
  // A list item holds the list's children; each child is named after the item and position.
  const DebugItem& orders = items[0];
  ASSERT_EQ(orders.values.size(), 3u);
  const auto& third = asList(orders.values[2]);
  // Array elements have no name of their own, so they get the parent's name and a position counted
  // from 1. Braces mark an object, brackets an array, and the number is the child count: c and d
  // make 2.
  EXPECT_EQ(third.title, "orders_3  { 2 }");
  EXPECT_EQ(asSimple(third.children[0]).line(), "c: null");
  EXPECT_EQ(asList(third.children[1]).title, "d  [ 1 ]");
  // The same naming applies one level down: the first element of d is d_1.
  EXPECT_EQ(asSimple(asList(third.children[1]).children[0]).line(), "d_1: true");
  EXPECT_EQ(asList(orders.values[0]).title, "orders_1  { 1 }");

  ASSERT_EQ(items[1].values.size(), 1u);
  EXPECT_EQ(asSimple(items[1].values[0]).line(), "terminalId: T-1") << "strings without quotes";
  EXPECT_EQ(asSimple(items[2].values[1]).line(), "session_timeout_minutes: 30");
  // A null is still stored, as an item with one line.
  EXPECT_EQ(asSimple(items[3].values[0]).line(), "context: null");
  // The parse of a list keeps its own title.
  EXPECT_EQ(asList(DebugPayload::parseValue("orders", json("[1, 2, 3]"))).title, "orders  [ 3 ]");
}

TEST(DebugPayload, RepeatedNameReplacesItsItemInPlace) {
  DebugPayload payload = DebugPayload::fromObject("ScreenHome", json(R"({"a": 1, "b": 2})"));
  // The name is already taken, so the count stays at 2 and "a" keeps its first place with the new
  // value.
  payload.put("a", json("5"));
  ASSERT_EQ(payload.getItems().size(), 2u);
  EXPECT_EQ(payload.getItems()[0].name, "a");
  EXPECT_EQ(asSimple(payload.getItems()[0].values[0]).text, "5");
}

TEST(DebugPayload, FilteredTextKeepsMatchingItemsAndBlanksOtherLines) {
  DebugPayload payload("ScreenHome");
  payload.put("terminalId", json(R"("T-1")"));
  // The item's name, context, is not printed in the full text below; its children order and client
  // appear directly under the screen name.
  payload.put("context", json(R"({"order": {"number": "7", "sum": 1500}, "client": null})"));
  payload.put("startPayloadData", json("null"));

  struct Case {
    const char* search;
    const char* expected;
  } cases[] = {
      {"",
       "ScreenHome:\nterminalId: T-1\n"
       "ScreenHome:\norder  { 2 }:\nnumber: 7\nsum: 1500\nclient: null\n"
       "ScreenHome:\nstartPayloadData: null"},
      // Found deep inside: the path's lists are kept, the other lines left blank.
      {"NUMBER", "ScreenHome:\norder  { 2 }:\nnumber: 7\n"},
      // Found by the item's name: the item is shared whole.
      {"termin", "ScreenHome:\nterminalId: T-1"},
      {"nothing like it", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    // The search text is passed in lower case, so "NUMBER" arrives as "number". An empty search
    // gives the full text, and one without a match gives an empty string.
    EXPECT_EQ(payload.toFilteredText(QString(c.search).toLower()), c.expected);
  }
}

}  // namespace
}  // namespace gs
