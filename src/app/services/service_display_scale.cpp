/*
 * Turns the measured window into three scale factors by dividing its physical size by a 4:3 or
 * square canvas. The canvas is multiplied by the same pixel ratio, so the ratio cancels out of the
 * factors and shows up just in the stored canvas size. The factors are written before the
 * listeners run, so a listener reads the new values. Registration offers one lazily built instance
 * under two types.
 */
#include "app/services/service_display_scale.h"

#include "support/logger/log.h"
#include "support/registry/registry.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace gs {

namespace {

QString sizeText(QSizeF size) {
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The canvas whose aspect ratio is nearer; ties and unmeasurable screens take 4:3.
QSizeF chooseCanvas(double aspect) {
  // 1920 x 1080 has aspect 1.78, which is 0.44 from 4:3 and 0.78 from 1, so it takes the wide
  // canvas. The choice flips at 7/6, about 1.17.
  const double toWide = std::abs(aspect - 4.0 / 3.0);
  const double toSquare = std::abs(aspect - 1.0);
  // A 0 x 0 window gives NaN, for which the comparison would be false and pick the square canvas,
  // hence the explicit tests.
  if (std::isnan(toWide) || std::isnan(toSquare) || toWide <= toSquare) {
    return ServiceDisplayScale::kWideCanvas;
  }
  return ServiceDisplayScale::kSquareCanvas;
}

}  // namespace

void ServiceDisplayScale::init(const QWidget* context) {
  if (!context) {
    logE(QStringLiteral("Error init context is Null or not mounted"));
    return;
  }
  init(QSizeF(context->size()), context->devicePixelRatioF());
}

void ServiceDisplayScale::init(QSizeF logicalSize, double pixelRatio) {
  const double physicalWidth = logicalSize.width() * pixelRatio;
  const double physicalHeight = logicalSize.height() * pixelRatio;
  logI(QStringLiteral("Display size h[%1] w[%2]").arg(physicalHeight).arg(physicalWidth));
  defaultSize_ = chooseCanvas(physicalWidth / physicalHeight) * pixelRatio;
  logI("Default size " + sizeText(defaultSize_));
  widthFactor_ = physicalWidth / defaultSize_.width();
  heightFactor_ = physicalHeight / defaultSize_.height();
  // A portrait screen stacks the parts that share a landscape screen's width: each keeps the
  // proportions it was designed with instead of being stretched to the whole height.
  portrait_ = physicalHeight > physicalWidth;
  // At ratio 1, a 1080 x 1920 screen gets 1080 / 768 = 1.41 for both factors, where its height
  // alone would give 2.5.
  if (portrait_) heightFactor_ = widthFactor_;
  const bool comparable = !std::isnan(widthFactor_) && !std::isnan(heightFactor_);
  fontFactor_ = comparable && widthFactor_ < heightFactor_ ? widthFactor_ : heightFactor_;
  logI(QStringLiteral("ScaleFactor in app w[%1] h[%2] fs[%3]")
           .arg(widthFactor_)
           .arg(heightFactor_)
           .arg(fontFactor_));
  notifyListeners();
}

ServiceDisplayScale::ListenerId ServiceDisplayScale::addListener(std::function<void()> listener) {
  const ListenerId id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void ServiceDisplayScale::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
}

void ServiceDisplayScale::notifyListeners() {
  std::vector<ListenerId> ids;
  // The ids are copied first because a callback may change the list and invalidate its iterators.
  // A listener added by a callback waits for the next notification.
  for (const Listener& listener : listeners_) ids.push_back(listener.id);
  for (const ListenerId id : ids) {
    const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                 [id](const Listener& listener) { return listener.id == id; });
    if (it == listeners_.end()) continue;
    const auto callback = it->callback;  // the call may change the list
    callback();
  }
}

void registerServiceDisplayScale() {
  auto& registry = Registry::instance();
  registry.registerLazySingleton<ServiceDisplayScale>();
  registry.registerLazySingleton<DisplayScale>(
      [] { return std::static_pointer_cast<DisplayScale>(locate<ServiceDisplayScale>()); });
}

}  // namespace gs
