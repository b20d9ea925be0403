/*
 * Cuts marked-up text into typed items, working on one list that each step rewrites. prepareText
 * makes the first item, of type text, and the split functions then replace it with smaller pieces.
 * A piece that has been given another type is not split again, so the order of the splits decides
 * which marker wins where pairs are nested.
 */
#include "core/translate/rich_text_split.h"

#include <QRegularExpression>

namespace gs::ToolsRichText {

namespace {

struct ColorMarker {
  QLatin1StringView marker;
  TextItemType type;
};

constexpr std::array<ColorMarker, textItemTypeColors.size()> kColorMarkers{{
    {QLatin1StringView("@PLAIN_1@"), TextItemType::plain_1},
    {QLatin1StringView("@PLAIN_2@"), TextItemType::plain_2},
    {QLatin1StringView("@BASIC_1@"), TextItemType::basic_1},
    {QLatin1StringView("@BASIC_2@"), TextItemType::basic_2},
    {QLatin1StringView("@BASIC_3@"), TextItemType::basic_3},
    {QLatin1StringView("@DARK_1@"), TextItemType::dark_1},
    {QLatin1StringView("@DARK_2@"), TextItemType::dark_2},
    {QLatin1StringView("@SUPERDARK@"), TextItemType::superdark},
    {QLatin1StringView("@LIGHT@"), TextItemType::light},
    {QLatin1StringView("@GENERAL@"), TextItemType::general},
    {QLatin1StringView("@GENERAL_V2@"), TextItemType::generalV2},
    {QLatin1StringView("@SECONDARY@"), TextItemType::secondary},
    {QLatin1StringView("@SECONDARY_V2@"), TextItemType::secondaryV2},
    {QLatin1StringView("@TERTIARY@"), TextItemType::tertiary},
    {QLatin1StringView("@GREEN@"), TextItemType::green},
    {QLatin1StringView("@ERROR@"), TextItemType::error},
    {QLatin1StringView("@SUCCESS@"), TextItemType::success},
    {QLatin1StringView("@HINT@"), TextItemType::hint},
}};

// Compares the markers with textItemTypeColors position by position, so a colour type added there
// without its marker here stops the build.
constexpr bool markersFollowColourOrder() {
  for (std::size_t i = 0; i < kColorMarkers.size(); ++i) {
    if (kColorMarkers[i].type != textItemTypeColors[i]) return false;
  }
  return true;
}
static_assert(markersFollowColourOrder());

// The pieces of one text item: odd positions between markers take `type`. Empty pieces are
// dropped, so a text made only of markers leaves nothing (rather than showing the markers).
QList<TextItem> piecesOf(const TextItem& item, QLatin1StringView marker, TextItemType type) {
  // Empty parts must be kept because the position decides the type: "!code!X1!code!" gives "",
  // "X1" and "", which puts X1 at odd position 1. A marker without a partner types everything up
  // to the end of the item.
  const QStringList parts = item.text.split(marker, Qt::KeepEmptyParts, Qt::CaseInsensitive);
  // A single non-empty part means there was no marker, so the item is returned whole, with its
  // argument. An item with empty text also gives one part, but goes on to the loop and is dropped.
  if (parts.size() == 1 && !parts.front().isEmpty()) return {item};
  QList<TextItem> pieces;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (parts[i].isEmpty()) continue;
    pieces.append(TextItem{parts[i], i % 2 == 1 ? type : TextItemType::text, {}});
  }
  return pieces;
}

void splitByMarker(QList<TextItem>& items, QLatin1StringView marker, TextItemType type) {
  QList<TextItem> result;
  result.reserve(items.size());
  for (const TextItem& item : items) {
    if (item.type == TextItemType::text) {
      result.append(piecesOf(item, marker, type));
    } else {
      result.append(item);
    }
  }
  items = std::move(result);
}

}  // namespace

QList<TextItem> prepareText(const QString& text) {
  static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"),
                                         QRegularExpression::DotMatchesEverythingOption);
  // Line feeds travel as backslash-n through the cut, and every backslash-n written in the
  // text comes out as a line feed too.
  QString prepared = text;
  prepared.replace(QChar('\n'), QStringLiteral("\\n"));
  // The match needs two markers and is greedy: "a!hide!b!hide!c!hide!d" becomes "ad", while a lone
  // marker stays in the text.
  prepared.remove(hidden);
  prepared.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
  return {TextItem{prepared, TextItemType::text, {}}};
}

void splitByPromocode(QList<TextItem>& items) {
  splitByMarker(items, QLatin1StringView("!code!"), TextItemType::promocode);
}

void splitByColors(QList<TextItem>& items) {
  // Each pass sees only what earlier passes left as text. A later colour's markers inside an
  // earlier colour's run therefore stay in that run as written.
  for (const ColorMarker& color : kColorMarkers) splitByMarker(items, color.marker, color.type);
}

}  // namespace gs::ToolsRichText
