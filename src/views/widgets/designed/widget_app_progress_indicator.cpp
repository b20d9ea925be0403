/*
 * Shows a loading picture chosen once, in the constructor, from the design in force. The choice is
 * stored as a kind, which then steers the preferred size, the painting and whether the turn
 * animation runs at all. A design file is drawn still, centred at its own size, while the built-in
 * marks are redrawn on each tick of the animation with an angle taken from its value. The
 * animation starts when the widget is shown and stops when it is hidden, so a hidden indicator
 * asks for no repaints.
 */
#include "views/widgets/designed/widget_app_progress_indicator.h"

#include "app/services/service_assets.h"
#include "core/services/style_switch.h"
#include "core/tools/tools_assets.h"
#include "core/ui/display_scale.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "views/widgets/designed/kit_style.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace gs {

namespace {

constexpr double kMark = 12;      // side of one mark
constexpr double kRowGap = 12;    // between the two marks of a column
constexpr double kColumnGap = 6;  // between the columns

bool assetExists(const QString& path) {
  return Registry::instance().isRegistered<ServiceAssets>() &&
         locate<ServiceAssets>()->isAssetExists(path);
}

}  // namespace

WidgetAppProgressIndicator::WidgetAppProgressIndicator(QWidget* parent)
    : QWidget(parent), turn_(kTurn, [this](double) { update(); }) {
  setObjectName(QStringLiteral("WidgetAppProgressIndicator"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  choose();
}

// Only the last path part counts: "a/b/wait.png" becomes "assets/images/wait.png". An unset or
// empty name gives an empty path, which choose() treats like an unknown extension.
QString WidgetAppProgressIndicator::preloaderAsset() {
  const QString file = currentDesignConfig().preloaderFile().value_or(QString());
  if (file.isEmpty()) return {};
  return QStringLiteral("assets/images/") + file.section('/', -1);
}

void WidgetAppProgressIndicator::choose() {
  const QString asset = preloaderAsset();
  const QString lower = asset.toLower();
  const bool raster = lower.endsWith(".png") || lower.endsWith(".jpg");
  const bool vector = lower.endsWith(".svg");
  kind_ = Kind::Default;
  if (!raster && !vector) return;
  // Set before anything is loaded, so that a file which is missing or whose loading throws leaves
  // an indicator that draws nothing and takes no room, rather than the four marks.
  kind_ = Kind::Empty;
  if (!assetExists(asset)) return;
  try {
    const QByteArray bytes = ToolsAssets::load(asset);
    if (vector) {
      vector_ = std::make_unique<QSvgRenderer>(bytes);
      kind_ = Kind::Vector;
    } else {
      // Image bytes that were read but cannot be decoded fall back to the marks, unlike a missing
      // file.
      kind_ = raster_.loadFromData(bytes) ? Kind::Raster : Kind::Default;
    }
  } catch (const std::exception& error) {
    logE(QStringLiteral("Preloader not loaded path[") + asset + ']', error);
  }
}

QSize WidgetAppProgressIndicator::sizeHint() const {
  switch (kind_) {
    case Kind::Raster:
      return raster_.size();
    case Kind::Vector:
      return vector_->defaultSize();
    case Kind::Empty:
      return {0, 0};
    case Kind::Default:
      break;
  }
  // Room for the group at any angle: its diagonal.
  const double side = std::hypot(f(2 * kMark + kColumnGap), f(2 * kMark + kRowGap));
  const int extent = int(std::ceil(side));
  return {extent, extent};
}

void WidgetAppProgressIndicator::showEvent(QShowEvent*) {
  if (kind_ == Kind::Default) turn_.repeat();
}

void WidgetAppProgressIndicator::hideEvent(QHideEvent*) { turn_.stop(); }

void WidgetAppProgressIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect box(rect().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2),
                  sizeHint());
  switch (kind_) {
    case Kind::Raster:
      painter.drawPixmap(box, raster_);
      return;
    case Kind::Vector:
      vector_->render(&painter, box);
      return;
    case Kind::Empty:
      return;
    case Kind::Default:
      paintMarks(painter);
      return;
  }
}

void WidgetAppProgressIndicator::paintMarks(QPainter& painter) {
  const double mark = f(kMark);
  const double groupWidth = f(2 * kMark + kColumnGap);
  const double groupHeight = f(2 * kMark + kRowGap);
  const QColor color = styleColor("general", "general", "secondary");
  const double radius = isModern() ? 0 : mark / 2;
  // QPainter applies the last transform first: the group is moved to have its middle at the
  // origin, turned there, then carried to the widget's centre. In another order it would swing
  // around a corner. An animation value of 0.25 turns it by 90 degrees.
  painter.translate(QRectF(rect()).center());
  painter.rotate(360.0 * turn_.value());
  painter.translate(-groupWidth / 2, -groupHeight / 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  // The second column starts at 30 - 12 = 18 and the second row at 36 - 12 = 24, before scaling,
  // which leaves the gaps of 6 and 12.
  for (const double x : {0.0, groupWidth - mark}) {
    for (const double y : {0.0, groupHeight - mark})
      painter.drawRoundedRect(QRectF(x, y, mark, mark), radius, radius);
  }
}

}  // namespace gs
