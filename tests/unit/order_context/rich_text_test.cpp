/*
 * Checks how marked-up text becomes a list of typed pieces. prepareText removes hidden blocks and
 * yields one plain item, splitByPromocode and splitByColors then cut items in place, and
 * Promotion::getNameTextItems is tested as the complete path from a name to its pieces.
 */
#include "app/models/loyalty.h"
#include "core/translate/rich_text_split.h"

#include <gtest/gtest.h>

namespace gs {

// GoogleTest finds this by argument-dependent lookup, which would miss it inside the unnamed
// namespace below. Types print as their numeric value.
void PrintTo(const TextItem& item, std::ostream* out) {
  *out << '{' << '"' << item.text.toStdString() << "\" " << static_cast<int>(item.type) << '}';
}

namespace {

using Items = QList<TextItem>;

TextItem item(const QString& text, TextItemType type = TextItemType::text) {
  return {text, type, {}};
}

// A maxLines of 0 means no limit.
QList<TextItem> nameItems(const QString& name, int maxLines) {
  return Promotion::fromJson(Json{{"name", name.toStdString()}}).getNameTextItems(maxLines);
}

TEST(ToolsRichText, PrepareTextCutsTheHideBlockAcrossLines) {
  EXPECT_EQ(ToolsRichText::prepareText("Акция!hide!для\nкассира\n!hide! дня"),
            Items{item("Акция дня")});
  EXPECT_EQ(ToolsRichText::prepareText("a!hide!x!hide!b!hide!y!hide!c"), Items{item("ac")})
      << "greedy: from the first marker to the last";
  // The doubled backslash puts a literal backslash and n into the input, which must come out as a
  // real line break.
  EXPECT_EQ(ToolsRichText::prepareText("две\\nстроки"), Items{item("две\nстроки")});
}

TEST(ToolsRichText, SplitsMarkedPiecesCaseInsensitivelyAndNeverResplitsThem) {
  Items items{item("a!CODE!x@general@!code!b@GENERAL@7@GENERAL@"), item("c", TextItemType::url)};
  // Codes are split first, so the @general@ inside the code is sealed in a promocode item before
  // colours are looked for. The colour pass cuts plain text items and leaves typed ones, such as
  // the url, alone.
  ToolsRichText::splitByPromocode(items);
  ToolsRichText::splitByColors(items);
  EXPECT_EQ(items, (Items{item("a"), item("x@general@", TextItemType::promocode), item("b"),
                          item("7", TextItemType::general), item("c", TextItemType::url)}));
}

TEST(ToolsRichText, EveryColourMarkerGivesItsType) {
  const std::pair<QString, TextItemType> markers[] = {
      {"@PLAIN_1@", TextItemType::plain_1},
      {"@PLAIN_2@", TextItemType::plain_2},
      {"@BASIC_1@", TextItemType::basic_1},
      {"@BASIC_2@", TextItemType::basic_2},
      {"@BASIC_3@", TextItemType::basic_3},
      {"@DARK_1@", TextItemType::dark_1},
      {"@DARK_2@", TextItemType::dark_2},
      {"@SUPERDARK@", TextItemType::superdark},
      {"@LIGHT@", TextItemType::light},
      {"@GENERAL@", TextItemType::general},
      {"@GENERAL_V2@", TextItemType::generalV2},
      {"@SECONDARY@", TextItemType::secondary},
      {"@SECONDARY_V2@", TextItemType::secondaryV2},
      {"@TERTIARY@", TextItemType::tertiary},
      {"@GREEN@", TextItemType::green},
      {"@ERROR@", TextItemType::error},
      {"@SUCCESS@", TextItemType::success},
      {"@HINT@", TextItemType::hint},
  };
  for (const auto& [marker, type] : markers) {
    // The same marker opens and closes a piece. Longer names such as @GENERAL_V2@ must not be
    // taken for @GENERAL@.
    Items items{item("a" + marker + "b" + marker)};
    ToolsRichText::splitByColors(items);
    EXPECT_EQ(items, (Items{item("a"), item("b", type)})) << marker.toStdString();
  }
  EXPECT_EQ(textItemTypeColors.front(), TextItemType::plain_1);
  EXPECT_EQ(textItemTypeColors.back(), TextItemType::hint);
}

TEST(ToolsRichText, TextOfMarkersOnlyLeavesNoItem) {
  // Pieces without text are dropped, and so is an item that was empty from the start.
  Items items{item("@GENERAL@@GENERAL@"), item("")};
  ToolsRichText::splitByColors(items);
  EXPECT_TRUE(items.isEmpty());
}

TEST(PromotionName, CodeBlockStandsOnItsOwnLine) {
  EXPECT_EQ(nameItems("!code!КОД!code! Слово @GENERAL@500@GENERAL@", 0),
            (Items{item("КОД", TextItemType::promocode), item(" \nСлово "),
                   item("500", TextItemType::general)}));
}

TEST(PromotionName, MaxLinesKeepsTheBlockAndTheFirstLineOfTheRest) {
  // The block uses up one of the two lines, leaving one for the rest, so the text stops after its
  // first line. Spaces ahead of the block are dropped.
  EXPECT_EQ(nameItems("  !code!A1!code! первая\\nвторая/nтретья", 2),
            (Items{item("A1", TextItemType::promocode), item(" \nпервая")}));
  EXPECT_EQ(nameItems("первая\nвторая\nтретья", 0), Items{item("первая\nвторая\nтретья")});
}

TEST(PromotionName, EmptyCodeBlockIsRemoved) {
  // An empty block must not leave its line break behind either.
  EXPECT_EQ(nameItems("!code!!code!Скидка", 0), Items{item("Скидка")});
}

}  // namespace
}  // namespace gs
