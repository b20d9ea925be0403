/*
 * Renders a vector asset in one colour; a failed load is logged and ends in an empty pixmap.
 */
#include "views/order/tinted_svg.h"

#include "core/tools/tools_assets.h"
#include "support/logger/log.h"

#include "views/widgets/designed/kit_style.h"

#include <QSvgRenderer>

namespace gs {

QPixmap tintedSvg(const QString& assetPath, int width, const QColor& color) {
  QSvgRenderer renderer;
  try {
    renderer.load(ToolsAssets::load(assetPath));
  } catch (const std::exception& error) {
    logE(QStringLiteral("Icon not readable: ") + assetPath, error);
  }
  // Also covers data that was read but does not parse as SVG.
  if (!renderer.isValid() || width <= 0) return {};
  return renderSvg(renderer, svgSizeForWidth(renderer, width), color);
}

}  // namespace gs
