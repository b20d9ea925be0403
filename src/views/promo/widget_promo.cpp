#include "views/promo/widget_promo.h"

#include "app/services/event_app_context_changed.h"
#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "views/promo/promo_tags.h"
#include "views/promo/widget_promo_name.h"
#include "views/promo/widget_promo_stub.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_shimmer_placeholder.h"
#include "views/widgets/image_cache/failed_images.h"
#include "views/widgets/image_cache/widget_network_image.h"
#include "views/widgets/paint_layer.h"

#include <QCoreApplication>
#include <QLinearGradient>

#include <algorithm>

namespace gs {

namespace {

constexpr double kModernInset = 10;
// The column's padding, the name's margin left and right within it, and the card it was
// designed on (the 1024x768 screen's).
constexpr double kModernPadding = 20;
constexpr double kModernNameMargin = kModernPadding + 35;
constexpr double kModernDesignCard = 352;
// How much the band behind the name darkens (or, behind a dark name, lightens) the photo: enough
// for 3:1 on any picture, white included, and for 4.5:1 behind a name shrunk below a large
// text's size.
constexpr double kNameVeil = 0.55;
constexpr double kSmallNameVeil = 0.65;

void postContextChanged() { locate<ToolsEventBus>()->post(EventAppContextChanged{}); }

QColor faded(QColor color, double opacity) {
  color.setAlphaF(color.alphaF() * opacity);
  return color;
}

void paintClassicFrame(QPainter& painter, const QRectF& box) {
  const QColor line = styleColor("secondary", "secondary", "secondary");
  const double thickH = h(1.5);
  const double thickW = w(1.5);
  painter.fillRect(QRectF(w(20), h(20), box.width() - 2 * w(20), thickH), line);
  painter.fillRect(QRectF(w(20), h(20), thickW, box.height() - 2 * h(20)), line);
  painter.fillRect(QRectF(box.width() - w(20) - thickW, h(20), thickW, box.height() - 2 * h(20)),
                   line);
  painter.fillRect(QRectF(w(20), box.height() - h(20) - thickH, w(100), thickH), line);
  painter.fillRect(QRectF(box.width() - 20 - w(100), box.height() - 20 - thickH, w(100), thickH),
                   line);
}

void paintModernDecor(QPainter& painter, const QRectF& box) {
  const QRectF inner = box.adjusted(kModernInset, kModernInset, -kModernInset, -kModernInset);
  QLinearGradient shade(0, inner.top() + box.height() * 63 / 110, 0, inner.top());
  shade.setColorAt(0, Qt::transparent);
  shade.setColorAt(1, Qt::black);
  painter.fillRect(QRectF(inner.left(), inner.top(), inner.width(), box.height() * 63 / 110),
                   shade);
  const QColor mark = styleColor("basic_2", "basic_2", "basic_2");
  painter.fillRect(QRectF(0, 0, 45, 2), mark);
  painter.fillRect(QRectF(box.width() - 45, 0, 45, 2), mark);
  painter.fillRect(QRectF(0, 0, 2, box.height()), mark);
  painter.fillRect(QRectF(box.width() - 2, 0, 2, box.height()), mark);
  painter.fillRect(QRectF(0, box.height() - 1.5, 20, 1.5), mark);
  painter.fillRect(QRectF(box.width() - 20, box.height() - 2, 20, 2), mark);
}

}  // namespace

WidgetPromo::WidgetPromo(Promotion promotion, bool isSingle, QWidget* parent)
    : QWidget(parent),
      promotion_(std::move(promotion)),
      isSingle_(isSingle),
      banner_(makeBanner()),
      decor_(makeDecor()),
      tags_(new PromoTags(promotion_.tags(), this)),
      name_(new WidgetPromoName(promotion_, isModern() ? 2 : 3, this)) {
  setObjectName(QStringLiteral("WidgetPromo"));
  setAccessibleName(promotion_.name());
}

QWidget* WidgetPromo::makeBanner() {
  const QString url = promotion_.imageUrl();
  if (url.isEmpty()) return new WidgetPromoStub(this);
  WidgetNetworkImage::Hooks hooks;
  hooks.placeholder = [] { return WidgetShimmerPlaceholder::filling(); };
  hooks.errorListener = [url](const QString& error) {
    logE(QStringLiteral("Failed show ") + url, error);
    if (markImageFailed(url)) postContextChanged();
  };
  hooks.errorWidget = [url](const QString& error) -> QWidget* {
    logE(QStringLiteral("errorWidget ") + url, error);
    if (markImageFailed(url)) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), postContextChanged,
                                Qt::QueuedConnection);
    }
    return new WidgetPromoStub();
  };
  // A banner wider than the card's shape fills the card, cut at the sides, rather than
  // leaving an empty band above it; its bottom, where the dish stands, stays in view.
  auto* image = new WidgetNetworkImage(url, ImageFit::cover, std::move(hooks), nullptr, this);
  image->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
  return image;
}

PaintLayer* WidgetPromo::makeDecor() {
  if (currentDesignConfig().isClassic()) {
    return new PaintLayer(
        [this](QPainter& painter, const QRectF& box) {
          paintClassicTone(painter, box);
          paintClassicFrame(painter, box);
          paintNameVeil(painter);
        },
        this);
  }
  if (isModern()) {
    return new PaintLayer(
        [this](QPainter& painter, const QRectF& box) {
          paintModernDecor(painter, box);
          paintNameVeil(painter);
        },
        this);
  }
  return new PaintLayer([this](QPainter& painter, const QRectF&) { paintNameVeil(painter); }, this);
}

// A band across the banner behind the name's lines, fading out above and below them, so that
// the name reads on any photo.
void WidgetPromo::paintNameVeil(QPainter& painter) const {
  if (promotion_.imageUrl().isEmpty()) return;
  const QRectF lines = name_->linesBox().translated(name_->pos());
  if (lines.isEmpty()) return;
  const double fade = h(24);
  const QRectF photo(banner_->geometry());
  const QRectF band =
      QRectF(photo.left(), lines.top() - fade, photo.width(), lines.height() + 2 * fade) & photo;
  if (band.isEmpty()) return;
  QColor veil = isLightColor(name_->color()) ? QColor(Qt::black) : QColor(Qt::white);
  QColor clear = veil;
  clear.setAlpha(0);
  veil.setAlphaF(name_->fittedSize() < kLargeTextSize ? kSmallNameVeil : kNameVeil);
  const double edge = std::min(0.5, fade / band.height());
  QLinearGradient gradient(band.topLeft(), band.bottomLeft());
  gradient.setColorAt(0, clear);
  gradient.setColorAt(edge, veil);
  gradient.setColorAt(1 - edge, veil);
  gradient.setColorAt(1, clear);
  painter.fillRect(band, gradient);
}

void WidgetPromo::paintClassicTone(QPainter& painter, const QRectF& box) {
  const bool light = isLight();
  const QColor base = styleColor("basic_1", light ? "basic_1" : "plain_1", "basic_1");
  const QColor tone = styleColor("basic_1", light ? "basic_1" : "basic_3", "basic_1");
  painter.fillRect(box, faded(base, 0.3));
  QLinearGradient gradient(0, box.bottom(), 0, box.top());
  gradient.setColorAt(0, faded(tone, 0.6));
  gradient.setColorAt(1, faded(tone, 0));
  painter.fillRect(box, gradient);
}

void WidgetPromo::paintEvent(QPaintEvent*) {
  if (!currentDesignConfig().isClassic()) return;
  QPainter(this).fillRect(rect(), styleColor("plain_1", "plain_1", "plain_1"));
}

void WidgetPromo::resizeEvent(QResizeEvent*) {
  decor_->setGeometry(rect());
  if (currentDesignConfig().isClassic()) {
    layoutClassic();
  } else if (isModern()) {
    layoutModern();
  } else {
    layoutBasic();
  }
}

void WidgetPromo::layoutBasic() {
  banner_->setGeometry(rect());
  const double left = w(20);
  const double innerWidth = width() - 2 * left;
  const double top = h(20);
  const double bottom = height() - 20 - (isSingle_ ? 0 : 40);
  const double tagsHeight = promotion_.tags().isEmpty() ? 0 : PromoTags::rowHeight();
  tags_->setGeometry(QRectF(left, top, innerWidth, tagsHeight).toRect());
  const double nameTop = top + tagsHeight + h(10);
  name_->setGeometry(QRectF(left, nameTop, innerWidth, bottom - nameTop).toRect());
}

void WidgetPromo::layoutClassic() {
  banner_->setGeometry(rect());
  const double left = w(20);
  const double innerWidth = width() - 2 * left;
  // Without tags the name takes the tag row's place rather than leaving it empty.
  const bool tags = !promotion_.tags().isEmpty();
  const double tagsTop = h(30) + (tags ? h(5) : 0);
  const double tagsHeight = tags ? PromoTags::rowHeight() : 0;
  tags_->setGeometry(QRectF(left, tagsTop, innerWidth, tagsHeight).toRect());
  const double nameTop = tagsTop + tagsHeight + (tags ? h(25) : 0);
  name_->setGeometry(QRectF(left + 25, nameTop, innerWidth - 50, height() - nameTop).toRect());
}

void WidgetPromo::layoutModern() {
  banner_->setGeometry(rect().adjusted(kModernInset, kModernInset, -kModernInset, -kModernInset));
  // A card narrower than on the design canvas keeps the margins' share of its width: at their
  // full size they would leave the name a few letters wide.
  const double left = std::min(kModernNameMargin, width() * kModernNameMargin / kModernDesignCard);
  const TextStyle style = WidgetPromoName::baseStyle(promotion_);
  const double lineHeight = style.lineHeight().value_or(style.size.value_or(60) * 1.2);
  const double nameHeight = std::min(2 * lineHeight, height() - 40.0);
  // On the banner, not above it: the name's light letters would not read on the page.
  name_->setGeometry(QRectF(left, kModernInset, width() - 2 * left, nameHeight).toRect());
  // A card narrow for its font (a portrait screen's) would cut a word of a long name in the
  // middle: such a name takes the margins' room too.
  if (name_->cutsAWord()) {
    name_->setGeometry(
        QRectF(kModernPadding, kModernInset, width() - 2 * kModernPadding, nameHeight).toRect());
  }
  const double tagsTop = kModernInset + nameHeight + 10;
  tags_->setGeometry(QRectF(kModernPadding, tagsTop, width() - 2 * kModernPadding,
                            height() - 30 - tagsTop)
                         .toRect());
}

}  // namespace gs
