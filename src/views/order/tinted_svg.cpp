#include "views/order/tinted_svg.h"

#include "core/tools/tools_assets.h"
#include "support/logger/log.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace gs {

QPixmap tintedSvg(const QString& assetPath, int width, const QColor& color) {
  QSvgRenderer renderer;
  try {
    renderer.load(ToolsAssets::load(assetPath));
  } catch (const std::exception& error) {
    logE(QStringLiteral("Icon not readable: ") + assetPath, error);
  }
  if (!renderer.isValid() || width <= 0) return {};
  const QSizeF natural = renderer.defaultSize();
  const int height = natural.width() > 0 ? qRound(width * natural.height() / natural.width()) : width;
  QImage image(width, std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), color);
  painter.end();
  return QPixmap::fromImage(image);
}

}  // namespace gs
