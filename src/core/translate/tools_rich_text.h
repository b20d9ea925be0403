#pragma once

#include "core/models/text_style.h"
#include "core/translate/text_item.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

namespace gs::ToolsRichText {

// One styled piece of a marked-up text.
struct RichTextRun {
  QString text;
  TextStyle style;
  QColor color;
  TextItemType type = TextItemType::text;  // colour types get their colour as a background
  bool tappable = false;                   // links: drawn with a pointer cursor
};

// The runs of the items: plain text in the base style and colour (white when the style has
// none), promo codes and accents in the style's "general" colour, links tappable in it.
QList<RichTextRun> buildSpans(const QList<TextItem>& items, const TextStyle& baseStyle,
                              bool upperCase);

// The runs as input of a QTextLayout: the whole text and one format range per run.
struct LayoutText {
  QString text;
  QList<QTextLayout::FormatRange> formats;
};
LayoutText layoutText(const QList<RichTextRun>& runs);

// Prices keep together: "1 250 ₽" and "90 ₽" get no-break spaces.
QString prepareDishName(const QString& text);

}  // namespace gs::ToolsRichText
