/*
 * Looks colours up by key. styleColor() hands configSwitch() one callback per style, each bound to
 * its own key, since the styles may name the same role differently.
 */
#include "views/widgets/style_color.h"

#include "core/services/style_switch.h"

namespace gs {

QColor colorOf(const StyleRecord& style, const char* key) {
  return style.color(key).value_or(QColor(Qt::transparent));
}

QColor styleColor(const char* basic, const char* classic, const char* modern) {
  return configSwitch([&](const DesignConfigBasic& s) { return colorOf(s, basic); },
                      [&](const DesignConfigClassic& s) { return colorOf(s, classic); },
                      [&](const DesignConfigModern& s) { return colorOf(s, modern); });
}

}  // namespace gs
