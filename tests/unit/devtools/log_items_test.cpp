/*
 * Checks how raw log lines become items for the log screen and how the filter chips choose among
 * them. Parsing groups lines into entries, reads time, level and colour, and splits request lines
 * into address, code, headers and data. The filters hold a state per chip plus a search text and
 * return pointers to the matching items. Two sample request lines are shared by the parsing and
 * filter tests.
 */
#include "support/logger/log_items.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

// The data is valid JSON but the headers are not, so one line exercises both the strict and the
// lenient reading.
const QString kBadGateway = QStringLiteral(
    "2026-01-15 12:00:00.123456 [E] Request <= [GET http://127.0.0.1:9/api/v1/tasks/7] ERROR 502 "
    "headers[{Authorization: ***}] [GET http://127.0.0.1:9/api/v1/tasks/7] code[502] "
    "data[{\"error\":\"bad gateway\",\"ids\":[1,2]}]");
// Here neither part is valid JSON, and a header value contains a slash.
const QString kRedirect = QStringLiteral(
    "2026-01-15 12:00:01.000001 [I] Request <= [GET http://127.0.0.1:9/api/v1/payload/A1] "
    "code[302] headers[{location: /elsewhere, retry: later}] data[{message: moved}]");

TEST(LogItems, RequestLinesAreTakenApart) {
  const auto items = LogItems::fromLines({kBadGateway, kRedirect}, false);
  ASSERT_EQ(items.size(), 2u);
  const LogItem& bad = items[0];
  EXPECT_EQ(bad.kind, LogItem::Kind::request);
  EXPECT_EQ(bad.dateText, "12:00:00");
  // The direction arrow is kept in front of the method, and the address appears once although the
  // line holds it twice.
  EXPECT_EQ(bad.url, "<= GET http://127.0.0.1:9/api/v1/tasks/7");
  EXPECT_EQ(bad.code, "502");
  EXPECT_EQ(bad.headers, "{Authorization: ***}");
  ASSERT_TRUE(bad.dataJson);
  EXPECT_EQ((*bad.dataJson)["ids"][1], 2);
  ASSERT_TRUE(bad.headersJson) << "the lenient second try quotes keys and values";
  EXPECT_EQ((*bad.headersJson)["Authorization"], "***");
  EXPECT_TRUE(bad.hasError());

  const LogItem& moved = items[1];
  EXPECT_EQ(moved.code, "302");
  // A redirect has a code but does not count as an error.
  EXPECT_FALSE(moved.hasError());
  ASSERT_TRUE(moved.dataJson);
  EXPECT_EQ((*moved.dataJson)["message"], "moved");
  EXPECT_EQ((*moved.headersJson)["retry"], "later");
}

TEST(LogItems, EntriesLevelsAndColours) {
  QString shortLine = QStringLiteral("2026-01-15 12:00:00.123456 [I] [A.b] x");
  // The text so far has 38 characters, so 19 more bring it to 57, the length at which the level is
  // read as E in spite of the [I] tag.
  shortLine += QString(57 - shortLine.size(), 'x');
  ASSERT_EQ(shortLine.size(), 57);
  // One character more, 58 in all, and the tag is believed: level I, white.
  const QString longInfo = shortLine + 'x';
  const QString warning =
      QStringLiteral("2026-01-15 12:00:00.123456 [W] [A.b] a warning long enough");
  // A fraction of three digits instead of six puts the tag three characters further left; the
  // level must still be found.
  const QString milliseconds =
      QStringLiteral("2026-01-15 12:00:00.123 [E] [A.b] an error line long enough");
  struct Case {
    QString line;
    QChar level;
    QColor color;
  } cases[] = {{shortLine, 'E', QColor(0xef, 0x53, 0x50)},
               {longInfo, 'I', Qt::white},
               {warning, 'W', QColor(0xff, 0xeb, 0x3b)},
               {milliseconds, 'E', QColor(0xef, 0x53, 0x50)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    const auto items = LogItems::fromLines({c.line}, false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].logLevel(), c.level);
    EXPECT_EQ(items[0].color(), c.color);
  }

  // Lines without a time stamp continue the entry before them; a request line without data
  // stays text.
  const auto items = LogItems::fromLines(
      {"no stamp first", longInfo, "  continued", "2026-01-15 12:00:02 [I] Request => [GET u]"},
      true);
  // Four lines make three entries, because "  continued" joins the one before it.
  ASSERT_EQ(items.size(), 3u);
  // With no entry before it to continue, an unstamped first line becomes an entry of its own with
  // an empty time.
  EXPECT_EQ(items[0].displayText, "no stamp first");
  EXPECT_EQ(items[0].dateText, "");
  EXPECT_EQ(items[1].rawText, longInfo + "\n  continued");
  EXPECT_TRUE(items[1].isOldSession);
  EXPECT_EQ(items[2].kind, LogItem::Kind::text);
  // The stamp and the level tag are cut from the displayed text, while rawText above keeps them.
  EXPECT_EQ(items[2].displayText, "Request => [GET u]");
}

TEST(LogFilters, ChipsCycleOnTapAndLongPress) {
  using Chip = LogFilters::Chip;
  LogFilters filters;
  struct Step {
    bool longPress;
    Chip after;
  } steps[] = {{false, Chip::included}, {false, Chip::neutral}, {true, Chip::excluded},
               {false, Chip::neutral},  {true, Chip::excluded}, {true, Chip::neutral},
               {false, Chip::included}, {true, Chip::neutral}};
  // A tap moves neutral to included and a long press moves neutral to excluded. From either marked
  // state both gestures lead back to neutral, so a chip never jumps straight from included to
  // excluded.
  for (const Step& step : steps) {
    step.longPress ? filters.longPress("Request") : filters.tap("Request");
    // The state is asked for in lower case although the chip was pressed as "Request": names
    // ignore case.
    EXPECT_EQ(filters.state("request"), step.after);
  }
}

TEST(LogFilters, IncludedExcludedAndSearch) {
  std::vector<LogItem> items = LogItems::fromLines(
      {kBadGateway, kRedirect,
       "2026-01-15 12:00:03.000001 [I] ToolsStorage getString[k][v] and more text here"},
      false);
  // A title item sits among the parsed ones, to show that filters treat it like the rest.
  items.push_back(LogItem::title("Logs End\nLines count[3]\nMax Cash Size[1000]"));
  // The filters return pointers into items, so the vector must not change while they are in use.
  // Twelve characters are just enough for "Request <= [".
  const auto shown = [&](const LogFilters& filters) {
    QStringList texts;
    for (const LogItem* item : filters.displayed(items)) texts << item->displayText.left(12);
    return texts;
  };
  LogFilters filters;
  EXPECT_EQ(shown(filters).size(), 4);
  filters.include("request");
  EXPECT_EQ(shown(filters), (QStringList{"Request <= [", "Request <= ["}));
  // An item needs to match one included chip, not all of them, so adding the empty chip widens the
  // result from 2 to 4.
  filters.include("");
  EXPECT_EQ(shown(filters).size(), 4) << "the empty chip matches every item, titles included";
  // The search narrows what the chips let through: of the four items only the redirect has
  // "payload" in its address, and case is ignored.
  filters.setSearch("PAYLOAD");
  EXPECT_EQ(shown(filters), (QStringList{"Request <= ["}));
  LogFilters hideAll;
  // The empty chip matches everything, so excluding it hides the whole list.
  hideAll.longPress("");
  EXPECT_TRUE(shown(hideAll).isEmpty());
  LogFilters noStorage;
  noStorage.longPress("ToolsStorage");
  // Exclusion works with no chip included: the storage line goes, while both requests and the
  // title stay.
  EXPECT_EQ(shown(noStorage).size(), 3);
}

}  // namespace
}  // namespace gs
