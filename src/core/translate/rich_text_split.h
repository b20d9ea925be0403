#pragma once

#include "core/translate/text_item.h"

#include <QList>
#include <QString>

// The mark-up of promotion and dish names: "!hide!" blocks are cut out, "!code!" pairs mark a
// promo code and "@GENERAL@"-style pairs mark a coloured run.
namespace gs::ToolsRichText {

// The text without its "!hide!" block (from the first marker to the last, across lines) and
// with every backslash-n turned into a line feed, as one item of type text.
QList<TextItem> prepareText(const QString& text);

// Splits every item of type text at the "!code!" markers: the pieces between a pair become
// promocode items.
void splitByPromocode(QList<TextItem>& items);

// Splits every item of type text at each colour marker in turn, from "@PLAIN_1@" to "@HINT@".
void splitByColors(QList<TextItem>& items);

}  // namespace gs::ToolsRichText
