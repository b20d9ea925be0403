#pragma once

#include "core/models/design_config.h"
#include "core/models/text_style.h"

#include <type_traits>

namespace gs {

// The design configuration in force (of the registered design service).
const DesignConfig& currentDesignConfig();

// Calls the function of the active style with that style's resolved record: classic for
// "classic", modern for "modern", basic for any other preset or none.
template <class Basic, class Classic, class Modern>
auto configSwitch(Basic&& basic, Classic&& classic, Modern&& modern)
    -> std::invoke_result_t<Basic, const DesignConfigBasic&> {
  const DesignConfig& config = currentDesignConfig();
  if (config.isClassic()) return classic(config.resolvedClassic());
  if (config.isModern()) return modern(config.resolvedModern());
  return basic(config.resolvedBasic());
}

// The text style of the active style with its size scaled by the font factor (28 when the
// style has no size), never shrunk below 11 px (or its design size, when smaller).
TextStyle scaledTextStyle(const TextStyle& style);

template <class Basic, class Classic, class Modern>
TextStyle textSwitch(Basic&& basic, Classic&& classic, Modern&& modern) {
  return scaledTextStyle(configSwitch(std::forward<Basic>(basic), std::forward<Classic>(classic),
                                      std::forward<Modern>(modern)));
}

// The preset tests of the configuration in force ("basic" and "modern" exactly).
bool isBasic();
bool isModern();
// Whether the style switch selects the basic style (any preset but "classic" and "modern").
bool switchSelectsBasic();

// The builder's result for the one style, an empty value ({}) for the others.
template <class Builder>
std::invoke_result_t<Builder> onlyBasic(Builder&& builder) {
  return switchSelectsBasic() ? builder() : std::invoke_result_t<Builder>{};
}
template <class Builder>
std::invoke_result_t<Builder> onlyModern(Builder&& builder) {
  return isModern() ? builder() : std::invoke_result_t<Builder>{};
}

// Thickness of designed dividers and button outlines: 1.0 basic, 1.5 classic, 2.0 modern.
double dividerSize();

// The configuration's colour theme, else light for basic, dark for classic, light for modern.
ColorTheme getColorTheme();
bool isDark();
bool isLight();

// Upper-cased unless the configuration's "caps" switches it off.
QString toUpperCaseIfDefault(const QString& text);

}  // namespace gs
