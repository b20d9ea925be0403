/*
 * Runs a drawing callback on a transparent pixmap, either afresh or through Qt's application-wide
 * pixmap cache.
 */
#include "views/widgets/cached_drawing.h"

#include <QPainter>
#include <QPixmapCache>

namespace gs {

QPixmap drawnPixmap(const QSize& size, qreal pixelRatio, const Drawing& draw) {
  QPixmap pixmap(size * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    draw(painter);
  }
  return pixmap;
}

QPixmap cachedDrawing(const QString& key, const QSize& size, qreal pixelRatio,
                      const Drawing& draw) {
  // Size and ratio complete the key: 24x16 at ratio 2 appends "@24x16@2". Anything else that
  // alters the drawing must already be in `key`.
  const QString sized = key + u'@' + QString::number(size.width()) + u'x' +
                        QString::number(size.height()) + u'@' + QString::number(pixelRatio);
  QPixmap pixmap;
  if (QPixmapCache::find(sized, &pixmap)) return pixmap;
  pixmap = drawnPixmap(size, pixelRatio, draw);
  QPixmapCache::insert(sized, pixmap);
  return pixmap;
}

}  // namespace gs
