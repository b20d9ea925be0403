/*
 * Picks the promotion picture by the type of the active design configuration, with one branch for
 * each of the basic, classic and modern styles.
 */
#include "app/app_assets.h"

#include "core/services/style_switch.h"

namespace gs {

QString designedAsset() {
  return configSwitch(
      [](const DesignConfigBasic&) { return QStringLiteral("assets/basic/image_promo.png"); },
      [](const DesignConfigClassic&) { return QStringLiteral("assets/classic/image_promo.png"); },
      [](const DesignConfigModern&) { return QStringLiteral("assets/modern/image_promo.png"); });
}

}  // namespace gs
