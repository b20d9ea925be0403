/*
 * Shows an image along one of two paths chosen in the constructor. A source starting with "http"
 * goes to a child widget that loads and draws it; any other is read at once as asset bytes. Those
 * are rendered into an image of the widget's size at the first paint, and later paints copy it
 * until a resize discards it.
 */
#include "views/widgets/design_image/widget_design_image.h"

#include "core/services/service_drovik_build_config.h"
#include "core/tools/link_tools.h"
#include "core/tools/tools_assets.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

#include <QPainter>
#include <QSvgRenderer>

namespace gs {

QString designImageSource(const QString& configured) {
  auto& registry = Registry::instance();
  if (registry.isRegistered<ServiceDrovikBuildConfig>()) {
    if (auto base = registry.get<ServiceDrovikBuildConfig>()->designImageBase()) {
      return LinkDesign::useGlobalLinkIfNeed(configured, *base);
    }
  }
  // Only the part after the last slash survives: "a/b/logo.svg" becomes "assets/images/logo.svg".
  return QStringLiteral("assets/images/") + configured.section(QLatin1Char('/'), -1);
}

WidgetDesignImage::WidgetDesignImage(QString source, Look look, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), look_(std::move(look)) {
  if (source_.toLower().startsWith(QLatin1String("http"))) {
    network_ = new WidgetNetworkImage(source_, look_.fit, {}, nullptr, this);
    network_->setAlignment(look_.alignment);
    return;
  }
  try {
    assetBytes_ = ToolsAssets::load(source_);
  } catch (const AssetError& error) {
    // The bytes stay empty after a failure, and painting then stops after the background.
    logE(QStringLiteral("Нет изображения ") + source_, error);
  }
}

bool WidgetDesignImage::isVector() const {
  return source_.toLower().endsWith(QLatin1String(".svg"));
}

QRectF WidgetDesignImage::fitted(QSizeF natural) const {
  return fittedImageRect(natural, size(), look_.fit, look_.alignment);
}

QImage WidgetDesignImage::renderAsset() const {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (isVector()) {
    QSvgRenderer renderer(assetBytes_);
    // The default size only sets the proportions for the fit; the shapes are drawn straight at the
    // target size.
    renderer.render(&painter, fitted(renderer.defaultSize()));
  } else {
    const QImage raster = QImage::fromData(assetBytes_);
    painter.drawImage(fitted(raster.size()), raster);
  }
  if (look_.tint) {
    // Source-in keeps the alpha already in the image and replaces its colour, so the tint needs
    // the transparent ground laid above and must come after the drawing.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), *look_.tint);
  }
  return image;
}

void WidgetDesignImage::resizeEvent(QResizeEvent*) {
  rendered_ = {};
  if (network_) network_->setGeometry(rect());
}

void WidgetDesignImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (look_.background) painter.fillRect(rect(), *look_.background);
  if (network_ || assetBytes_.isEmpty() || size().isEmpty()) return;
  if (rendered_.size() != size()) rendered_ = renderAsset();
  painter.drawImage(0, 0, rendered_);
}

}  // namespace gs
