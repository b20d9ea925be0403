/*
 * Picks the source when the widget is built, the configured placeholder before the style's own
 * asset, and leaves the drawing to the base class, which gets the fit and the bottom alignment
 * here.
 */
#include "views/promo/widget_promo_stub.h"

#include "app/app_assets.h"
#include "core/services/style_switch.h"

namespace gs {

WidgetPromoStub::WidgetPromoStub(QWidget* parent)
    : WidgetDesignImage(stubSource(),
                        {ImageFit::fitWidth, Qt::AlignBottom | Qt::AlignHCenter, std::nullopt,
                         std::nullopt},
                        parent) {
  setObjectName(QStringLiteral("WidgetPromoStub"));
}

QString WidgetPromoStub::stubSource() {
  const std::optional<QString> placeholder = currentDesignConfig().promotionBannerPlaceholder();
  return placeholder ? designImageSource(*placeholder) : designedAsset();
}

}  // namespace gs
