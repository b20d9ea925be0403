/*
 * Computes where a picture lands in a box and which of its scaled pixels the box shows; the cut
 * takes its size from the rounded rectangle and its place from the exact one.
 */
#include "support/image_cache/image_fit.h"

namespace gs {

QRectF fittedImageRect(QSizeF natural, QSizeF box, ImageFit fit, Qt::Alignment alignment) {
  // Also keeps the division by the natural width below from meeting zero.
  if (natural.isEmpty()) return {};
  QSizeF drawn = natural;
  if (fit == ImageFit::cover) {
    drawn.scale(box, Qt::KeepAspectRatioByExpanding);
  } else {
    drawn = QSizeF(box.width(), box.width() * natural.height() / natural.width());
  }
  double top = (box.height() - drawn.height()) / 2;
  if (alignment.testFlag(Qt::AlignBottom)) top = box.height() - drawn.height();
  return {QPointF((box.width() - drawn.width()) / 2, top), drawn};
}

QSize drawnSize(QSize natural, QSizeF box, ImageFit fit) {
  // A sliver of a box still draws one pixel.
  return fittedImageRect(natural, box, fit, Qt::AlignCenter)
      .size()
      .toSize()
      .expandedTo(QSize(1, 1));
}

ImageCut imageCut(QSize natural, QSizeF box, ImageFit fit, Qt::Alignment alignment) {
  const QSize size = drawnSize(natural, box, fit);
  const QPointF place = fittedImageRect(natural, box, fit, alignment).topLeft();
  // The box in the picture's own pixels: a 200 x 100 picture covering a 100 x 100 box, centred,
  // lies at x = -50, so columns 50 to 149 show, 49 to 150 with the margin.
  const QRect shown = QRectF(-place, box).toAlignedRect().adjusted(-1, -1, 1, 1);
  const QRect whole(QPoint(0, 0), size);
  return {size, shown.contains(whole) ? QRect() : shown & whole};
}

}  // namespace gs
