#pragma once

#include "core/models/design_styles.h"
#include "support/json/json_serializable_model.h"

#include <memory>
#include <optional>
#include <string_view>

namespace gs {

enum class ColorTheme { light, dark };
enum class ProductImageShape { rectangle, square };

QString colorThemeName(ColorTheme theme);

// The keys of the three styles' sections of a design configuration: basic, classic, modern.
inline constexpr const char* kDesignStyleKeys[] = {"design_config_basic", "design_config_classic",
                                                   "design_config_modern"};

// The look of the display: the visual style ("preset"), one sub-record per style, global
// colour and text styles, images and flags. Many keys are only carried: they are read, kept
// through merges and written back unchanged. Keys that are not listed are dropped.
class DesignConfig : public JsonSerializableModel {
 public:
  using BasicPtr = std::shared_ptr<const DesignConfigBasicOptional>;
  using ClassicPtr = std::shared_ptr<const DesignConfigClassicOptional>;
  using ModernPtr = std::shared_ptr<const DesignConfigModernOptional>;

  // Nothing set.
  DesignConfig() = default;
  // FormatError for a value of the wrong type; no partial record is produced.
  static DesignConfig fromJson(const Json& json);
  // "preset" "basic" and three empty style sub-records.
  static DesignConfig defaultDesignConfig();

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("DesignConfig"); }

  bool isBasic() const { return preset() == QLatin1String("basic"); }
  bool isClassic() const { return preset() == QLatin1String("classic"); }
  bool isModern() const { return preset() == QLatin1String("modern"); }
  // Texts are upper-cased unless "caps" reads as false.
  bool isDefaultUpperCase() const;
  ProductImageShape getProductImageShape() const;

  // A copy with the given style sub-records; a null pointer keeps the current one.
  DesignConfig copyWith(BasicPtr basic, ClassicPtr classic, ModernPtr modern) const;

  const BasicPtr& designConfigBasic() const { return basic_; }
  const ClassicPtr& designConfigClassic() const { return classic_; }
  const ModernPtr& designConfigModern() const { return modern_; }
  // The style sub-record as a resolved record: the stored one when it is resolved, otherwise
  // resolved against the built-in defaults (once per configuration).
  const DesignConfigBasic& resolvedBasic() const;
  const DesignConfigClassic& resolvedClassic() const;
  const DesignConfigModern& resolvedModern() const;

  // Typed readers of the stored values, by JSON key.
  std::optional<QString> text(std::string_view key) const;
  std::optional<QColor> colour(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  // The value as read (null when unset), for flags and free-form keys.
  const Json& raw(std::string_view key) const;

  std::optional<QString> preset() const { return text("preset"); }
  std::optional<ColorTheme> colorTheme() const;
  std::optional<ColorStyles> colorStyles() const;
  std::optional<FontStyles> fontStyles() const;

  std::optional<QString> avatarPlaceholderFemale() const {
    return text("avatar_placeholder_female");
  }
  std::optional<QString> avatarPlaceholderMale() const { return text("avatar_placeholder_male"); }
  std::optional<QString> avatarPlaceholderNeutral() const {
    return text("avatar_placeholder_neutral");
  }
  std::optional<QString> backgroundDish() const { return text("background_dish"); }
  std::optional<QString> dishPlaceholder() const { return text("dish_placeholder"); }
  std::optional<QString> preloaderFile() const { return text("preloader_file"); }
  std::optional<QString> promotionBannerPlaceholder() const {
    return text("promotion_banner_placeholder");
  }
  std::optional<QColor> bannerLabelTextColor() const { return colour("banner_label_text_color"); }
  std::optional<QColor> buttonPrimaryTextColor() const {
    return colour("button_primary_text_color");
  }
  std::optional<QColor> buttonSecondaryTextColor() const {
    return colour("button_secondary_text_color");
  }
  std::optional<QColor> preloaderTone() const { return colour("preloader_tone"); }
  std::optional<QColor> productListPriceTextColor() const {
    return colour("product_list_price_text_color");
  }
  std::optional<double> buttonBorderRadius() const { return number("button_border_radius"); }
  std::optional<double> roundedCard() const { return number("rounded_card"); }

 private:
  Json values_ = Json::object();  // written form of every set key but the style sub-records
  BasicPtr basic_;
  ClassicPtr classic_;
  ModernPtr modern_;
  mutable std::shared_ptr<const DesignConfigBasic> resolvedBasic_;
  mutable std::shared_ptr<const DesignConfigClassic> resolvedClassic_;
  mutable std::shared_ptr<const DesignConfigModern> resolvedModern_;
};

}  // namespace gs
