#pragma once

#include <QRect>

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

// What of a picture a box shows: the picture scaled to `size`, of which the pixels in `part`
// (with one more pixel around, for the rounding of the picture's place) lie in the box. A cover
// fit crops the rest, which need not be decoded nor kept. An empty part stands for all of it.
struct ImageCut {
  QSize size;
  QRect part;
  bool operator==(const ImageCut&) const = default;
};
ImageCut imageCut(QSize natural, QSizeF box, ImageFit fit, Qt::Alignment alignment);

}  // namespace gs
