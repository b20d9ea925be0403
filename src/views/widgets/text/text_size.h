#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace gs {

// The room a plain text takes in `font`, laid out by Qt alignment and text flags (with
// Qt::TextWordWrap it wraps at `width`), measured as a label measures its text. Answers are
// shared: a list asks the same few texts (amounts, the currency) again and again.
QSize textSize(const QString& text, const QFont& font, int flags, int width);

// The room of a text on one line.
QSize lineSize(const QString& text, const QFont& font);

}  // namespace gs
