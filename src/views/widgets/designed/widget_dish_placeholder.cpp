/*
 * Resolves where the placeholder picture comes from, loads it and paints it through a shared cache
 * of drawings. The source is fixed at construction: an asset is loaded at once, while a network
 * picture arrives later through a coroutine, and until then the widget paints nothing. Both ways
 * end in the same method, which fills either the vector or the raster member and asks for a
 * repaint. A failed load is logged and leaves the widget blank.
 */
#include "views/widgets/designed/widget_dish_placeholder.h"

#include "core/services/service_drovik_build_config.h"
#include "core/services/style_switch.h"
#include "core/tools/link_tools.h"
#include "core/tools/tools_assets.h"
#include "support/app/uncaught_errors.h"
#include "support/logger/log.h"
#include "support/image_cache/image_file_store.h"
#include "support/registry/registry.h"
#include "support/rest/plain_http_client.h"
#include "views/widgets/cached_drawing.h"
#include "views/widgets/designed/kit_style.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace gs {

namespace {

std::optional<QString> designImageBase() {
  if (!Registry::instance().isRegistered<ServiceDrovikBuildConfig>()) return std::nullopt;
  return locate<ServiceDrovikBuildConfig>()->designImageBase();
}

}  // namespace

// Without a design placeholder the shipped stub is used at the requested width. Otherwise the
// picture covers the box, coming from the network if a design image base is known and else from
// the asset with the same last path part.
WidgetDishPlaceholder::Source WidgetDishPlaceholder::source() {
  const QString placeholder = currentDesignConfig().dishPlaceholder().value_or(QString());
  if (placeholder.isEmpty()) return {kStub, false, true, false};
  const bool vector = placeholder.toLower().endsWith(QStringLiteral(".svg"));
  if (const auto base = designImageBase()) {
    return {LinkDesign::useGlobalLinkIfNeed(placeholder, *base), true, vector, true};
  }
  return {QStringLiteral("assets/images/") + placeholder.section('/', -1), false, vector, true};
}

WidgetDishPlaceholder::WidgetDishPlaceholder(double width, QWidget* parent)
    : QWidget(parent), source_(source()), width_(int(std::lround(width))) {
  setObjectName(QStringLiteral("WidgetDishPlaceholder"));
  if (source_.network) {
    runDetached(fetch(source_.location));
    // Leaves before the sizing below, which would have no picture to measure yet; it concerns only
    // the stub, and network sources always cover.
    return;
  }
  try {
    display(ToolsAssets::load(source_.location));
  } catch (const std::exception& error) {
    logE(QStringLiteral("Dish placeholder not loaded path[") + source_.location + ']', error);
  }
  // The stub's height follows from its own proportions, so it can be fixed only after the bytes
  // are loaded.
  if (!source_.cover && vector_.isValid()) setFixedSize(svgSizeForWidth(vector_, width_));
}

void WidgetDishPlaceholder::display(const QByteArray& bytes) {
  if (source_.vector) {
    vector_.load(bytes);
  } else {
    raster_.loadFromData(bytes);
  }
  update();
}

// The URL is taken by value because the coroutine outlives the call that started it. The widget
// may be destroyed during the wait, so after it the code reaches the widget only through the
// guarded pointer, and logs the copied URL instead of the member.
QCoro::Task<> WidgetDishPlaceholder::fetch(QString url) {
  QPointer<WidgetDishPlaceholder> self(this);
  PlainHttpClient client(ImageCacheLimits{}.maxFileBytes);
  try {
    auto request = client.get(QUrl(url));
    const PlainHttpResponse response = co_await std::move(request);
    if (!response.isSuccess())
      throw AppError(QStringLiteral("HTTP ") + QString::number(response.status));
    if (self) self->display(response.body);
  } catch (const std::exception& error) {
    logE(QStringLiteral("Dish placeholder not loaded url[") + url + ']', error);
  }
}

// The picture does not change while the size stays: drawn once per size and source, and shared
// by every placeholder of the screen.
void WidgetDishPlaceholder::paintEvent(QPaintEvent*) {
  // Besides saving work, this keeps a blank drawing out of the shared cache, where it would be
  // stored under the same key as the real picture.
  if (!hasImage()) return;
  QPainter painter(this);
  painter.drawPixmap(0, 0,
                     cachedDrawing(QStringLiteral("WidgetDishPlaceholder:") + source_.location,
                                   size(), devicePixelRatioF(),
                                   [this](QPainter& onto) { drawPicture(onto); }));
}

void WidgetDishPlaceholder::drawPicture(QPainter& painter) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (vector_.isValid()) {
    QSizeF size = vector_.defaultSize();
    if (source_.cover)
      size.scale(QSizeF(this->size()), Qt::KeepAspectRatioByExpanding);
    else
      size = QSizeF(this->size());
    vector_.render(
        &painter,
        QRectF(QPointF(QRectF(rect()).center()) - QPointF(size.width(), size.height()) / 2, size));
  } else {
    const QPixmap covered =
        raster_.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Takes the middle part of the enlarged picture: at 400 by 200 in a 200 by 200 box the copy
    // starts at x = 100, y = 0.
    const QPoint offset((covered.width() - width()) / 2, (covered.height() - height()) / 2);
    painter.drawPixmap(0, 0, covered, offset.x(), offset.y(), width(), height());
  }
}

}  // namespace gs
