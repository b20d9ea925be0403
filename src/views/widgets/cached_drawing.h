#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace gs {

using Drawing = std::function<void(QPainter&)>;

// `draw` (in logical pixels) on a transparent pixmap of `size` in device pixels of `pixelRatio`.
QPixmap drawnPixmap(const QSize& size, qreal pixelRatio, const Drawing& draw);

// A drawing shared between widgets that does not change between frames, kept in Qt's pixmap
// cache under `key` and its size; drawn again only when the cache dropped it.
QPixmap cachedDrawing(const QString& key, const QSize& size, qreal pixelRatio,
                      const Drawing& draw);

// One widget's drawing, kept while what it is drawn from (`Inputs`, with its size) stays the
// same.
template <class Inputs>
class DrawingCache {
 public:
  const QPixmap& pixmap(const Inputs& inputs, const QSize& size, qreal pixelRatio,
                        const Drawing& draw) {
    if (inputs_ != inputs || pixmap_.deviceIndependentSize() != QSizeF(size) ||
        pixmap_.devicePixelRatio() != pixelRatio) {
      pixmap_ = drawnPixmap(size, pixelRatio, draw);
      inputs_ = inputs;
    }
    return pixmap_;
  }

 private:
  std::optional<Inputs> inputs_;
  QPixmap pixmap_;
};

}  // namespace gs
