#include "core/services/style_switch.h"

#include "core/services/service_drovik_design.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"

#include <algorithm>

namespace gs {

namespace {
constexpr double kSizeWithoutStyleSize = 28;
// A small display (a 7" 800x480 one scales a 12 px text to 7.5 px) shrinks no text below
// this, or below its design size when that is smaller, so that it still reads at arm's length.
constexpr double kSmallestTextSize = 11;
}

const DesignConfig& currentDesignConfig() { return locate<ServiceDrovikDesign>()->designConfig(); }

TextStyle scaledTextStyle(const TextStyle& style) {
  const double size = style.size.value_or(kSizeWithoutStyleSize);
  return style.withSize(std::max(f(size), std::min(size, kSmallestTextSize)));
}

bool isBasic() { return currentDesignConfig().isBasic(); }

bool isModern() { return currentDesignConfig().isModern(); }

bool switchSelectsBasic() {
  const DesignConfig& config = currentDesignConfig();
  return !config.isClassic() && !config.isModern();
}

double dividerSize() {
  return configSwitch([](const DesignConfigBasic&) { return 1.0; },
                      [](const DesignConfigClassic&) { return 1.5; },
                      [](const DesignConfigModern&) { return 2.0; });
}

ColorTheme getColorTheme() {
  if (const auto theme = currentDesignConfig().colorTheme()) return *theme;
  return configSwitch([](const DesignConfigBasic&) { return ColorTheme::light; },
                      [](const DesignConfigClassic&) { return ColorTheme::dark; },
                      [](const DesignConfigModern&) { return ColorTheme::light; });
}

bool isDark() { return getColorTheme() == ColorTheme::dark; }

bool isLight() { return getColorTheme() == ColorTheme::light; }

QString toUpperCaseIfDefault(const QString& text) {
  return currentDesignConfig().isDefaultUpperCase() ? text.toUpper() : text;
}

}  // namespace gs
