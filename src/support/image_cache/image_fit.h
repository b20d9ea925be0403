#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace gs {

enum class ImageFit {
  cover,     // fills the box, cropped
  fitWidth,  // as wide as the box, aligned as asked
};

// Where an image of `natural` size is drawn in `box`: centred horizontally, and centred
// vertically unless `alignment` asks for the bottom. Empty when the image has no size.
QRectF fittedImageRect(QSizeF natural, QSizeF box, ImageFit fit, Qt::Alignment alignment);

// The size, in whole pixels, that an image of `natural` size is drawn at in `box`.
QSize drawnSize(QSize natural, QSizeF box, ImageFit fit);

}  // namespace gs
