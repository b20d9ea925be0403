/*
 * Builds the design configuration in force by merging JSON layers key by key and parsing the
 * result. onBuildConfigUpdate() picks the brand layer and stores what createDesignConfig()
 * returns. In between, the merged JSON gets its language overrides, is parsed, has its three
 * styles filled from a palette, and has the global font and colour styles laid over the active
 * one. The two setters feed the strongest layer: they store an override, rebuild through the same
 * path and then post the update event.
 */
#include "core/services/service_drovik_design.h"

#include "core/models/design_config.h"
#include "core/services/event_design_update.h"
#include "core/services/service_drovik_base_url.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_debug.h"
#include "core/tools/secret_mask.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"

#include <initializer_list>

namespace gs {

namespace {

const QString kLanguageCode = QStringLiteral("ru");

// The first layer that has a key supplies its whole value; nested maps are not merged.
Json mergeShallow(std::initializer_list<const Json*> layers) {
  Json merged = Json::object();
  for (const Json* layer : layers) {
    for (const auto& [key, value] : layer->items()) {
      // Presence of the key decides, not its value, so a null in a stronger layer still hides a
      // weaker one. Layers {a:1} and {a:2, b:3} give {a:1, b:3}.
      if (!merged.contains(key)) merged[key] = value;
    }
  }
  return merged;
}

// Log lines use this instead of plain jsonText because the configuration can carry the ClickHouse
// password.
QString maskedText(const DesignConfig& config) {
  return jsonText(SecretMask::maskKey(config.toJson(), "click_house_password"));
}

const Json& entryOrNull(const Json& object, const std::string& key) {
  // Static, so that the reference returned for a missing key outlives the call. For a key that is
  // found, the reference points into the caller's object and lives only as long as that does.
  static const Json kAbsent;
  const auto it = object.find(key);
  return it == object.end() ? kAbsent : *it;
}

// The style's "languages" entry for the language; empty when there is none.
Json languageOverrides(const Json& style) {
  const Json& languages = entryOrNull(style, "languages");
  if (!languages.is_object()) return Json::object();
  const Json& overrides = entryOrNull(languages, kLanguageCode.toStdString());
  return overrides.is_object() ? overrides : Json::object();
}

// Puts the style's overrides for the language over the style's own keys. Logged on behalf
// of `caller`.
void applyLanguageOverrides(Json& style, const SourceLocation& caller) {
  // Held by value because the loop below writes into the style, the same object the overrides were
  // read from.
  const Json replacement = languageOverrides(style);
  logI("overrides[" + jsonText(replacement) + "]", caller);
  for (const auto& [key, value] : replacement.items()) {
    // Logged before the assignment, while the style still holds the old value; a key the style
    // lacks is shown as null.
    logI(QStringLiteral("Замена key[%1]     [%2] -> [%3]")
             .arg(QString::fromStdString(key), jsonText(entryOrNull(style, key)), jsonText(value)),
         caller);
    style[key] = value;
  }
}

void applyLanguageOverridesToStyles(Json& merged, const SourceLocation& caller) {
  logI("languageCode[" + kLanguageCode + "]", caller);
  for (const char* key : kDesignStyleKeys) {
    const auto it = merged.find(key);
    // Styles that are absent or not objects are left as they are, without an error.
    if (it != merged.end() && it->is_object()) applyLanguageOverrides(*it, caller);
  }
}

// The style's own keys win over the palette's, and the merged record is then resolved with
// builtIn() as the base. A null style counts as an empty object, so the palette alone fills it and
// the result is never null.
template <class Optional, class Resolved>
std::shared_ptr<const Resolved> resolveWithPalette(const std::shared_ptr<const Optional>& own,
                                                   const Optional& palette) {
  const Json ownJson = own ? own->toJson() : Json::object();
  const Json paletteJson = palette.toJson();
  const Optional merged = Optional::fromJson(mergeShallow({&ownJson, &paletteJson}));
  return std::make_shared<const Resolved>(Resolved::fromOptional(merged, Resolved::builtIn()));
}

template <class Ptr>
Ptr overlayGlobals(const Ptr& style, const DesignConfig& config) {
  if (!style) return style;
  using Record = std::remove_const_t<typename Ptr::element_type>;
  // Makes a new record, since the shared one is const. The colours are applied to the copy that
  // already has the fonts.
  return std::make_shared<const Record>(
      style->copyWithFontStyle(config.fontStyles()).copyWithColorStyle(config.colorStyles()));
}

// The active style with the global font and colour styles laid over it.
DesignConfig overlayGlobalStyles(const DesignConfig& config) {
  if (!config.fontStyles() && !config.colorStyles()) return config;
  if (config.isBasic())
    return config.copyWith(overlayGlobals(config.designConfigBasic(), config), {}, {});
  if (config.isClassic()) {
    return config.copyWith({}, overlayGlobals(config.designConfigClassic(), config), {});
  }
  if (config.isModern()) {
    return config.copyWith({}, {}, overlayGlobals(config.designConfigModern(), config));
  }
  // Reached when the preset passes none of the three tests; the global styles are then not
  // applied.
  return config;
}

}  // namespace

void ServiceDrovikDesign::onBuildConfigUpdate() {
  logI(QStringLiteral("вызван"));
  const auto brands = locate<ServiceDrovikBaseUrl>()->getLocalization().brands();
  std::optional<DesignConfig> brandConfig;
  // A brand takes part only when it is the single one. With none or several, brandConfig stays
  // empty and the brand layer adds nothing.
  if (brands.size() == 1) brandConfig = brands.front().config();
  current_ = createDesignConfig(brandConfig);
  logI("результат " + maskedText(current_));
}

DesignConfig ServiceDrovikDesign::createDesignConfig(
    const std::optional<DesignConfig>& brandConfig) const {
  logI(QStringLiteral("вызван"));
  const Json overrides = overrideLayer();
  const Json defaults = DesignConfig::defaultDesignConfig().toJson();
  Json merged;
  // The debug switch leaves out the brand, localization and build layers, but the developer
  // overrides still apply over the defaults.
  if (locate<ServiceDrovikDebug>()->isUseDefaultConfig()) {
    merged = mergeShallow({&overrides, &defaults});
  } else {
    const Json brand = brandConfig ? brandConfig->toJson() : Json::object();
    const Json localization = locate<ServiceDrovikBaseUrl>()->getLocalization().config().toJson();
    const Json build =
        locate<ServiceDrovikBuildConfig>()->getBuildConfig().generalConfig().config().toJson();
    // The order is the precedence. As nested objects are not merged, a style object in the brand
    // layer replaces the localization's whole style object, not just the keys it names.
    merged = mergeShallow({&overrides, &brand, &localization, &build, &defaults});
  }
  // Works on raw JSON, so it has to run before fromJson(). Passing the location makes the helpers'
  // log lines carry this method as their caller.
  applyLanguageOverridesToStyles(merged, SourceLocation::current());
  // The palette goes in first, so that the global styles are laid over an active style that is
  // already filled.
  const DesignConfig result = overlayGlobalStyles(applyColorTheme(DesignConfig::fromJson(merged)));
  logI("результат " + maskedText(result));
  return result;
}

DesignConfig ServiceDrovikDesign::applyColorTheme(const DesignConfig& config) {
  // Basic and modern test for dark while classic tests for light, so an unset theme fails every
  // test and each style falls to its own default palette.
  const auto theme = config.colorTheme();
  const bool light = theme == ColorTheme::light;
  const bool dark = theme == ColorTheme::dark;
  return config.copyWith(
      resolveWithPalette<DesignConfigBasicOptional, DesignConfigBasic>(
          config.designConfigBasic(),
          dark ? DesignConfigBasicOptional::dark() : DesignConfigBasicOptional::light()),
      resolveWithPalette<DesignConfigClassicOptional, DesignConfigClassic>(
          config.designConfigClassic(),
          light ? DesignConfigClassicOptional::light() : DesignConfigClassicOptional::dark()),
      resolveWithPalette<DesignConfigModernOptional, DesignConfigModern>(
          config.designConfigModern(),
          dark ? DesignConfigModernOptional::dark() : DesignConfigModernOptional::light()));
}

void ServiceDrovikDesign::setDesignConfigType(const std::optional<QString>& preset) {
  // Stored before the rebuild, because overrideLayer() reads it during the merge.
  presetOverride_ = preset;
  rebuildAndNotify();
}

void ServiceDrovikDesign::setDesignConfigColor(const std::optional<ColorTheme>& theme) {
  colorThemeOverride_ = theme;
  rebuildAndNotify();
}

Json ServiceDrovikDesign::overrideLayer() const {
  // A key is written only when its override is set; an absent key lets the weaker layers decide.
  Json layer = Json::object();
  if (colorThemeOverride_)
    layer["color_theme"] = colorThemeName(*colorThemeOverride_).toStdString();
  if (presetOverride_) layer["preset"] = presetOverride_->toStdString();
  return layer;
}

void ServiceDrovikDesign::rebuildAndNotify() {
  // The rebuild comes first so that handlers of the event read the new configuration. If it
  // throws, no event is posted.
  onBuildConfigUpdate();
  locate<ToolsEventBus>()->post(EventDesignUpdate{});
}

}  // namespace gs
