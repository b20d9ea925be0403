#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace gs {

// The installation's vector image at `width` pixels wide, drawn in one colour; empty (and
// logged) when the asset cannot be read.
QPixmap tintedSvg(const QString& assetPath, int width, const QColor& color);

}  // namespace gs
