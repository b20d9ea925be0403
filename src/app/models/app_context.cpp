/*
 * Converts the terminal's order context between JSON and AppContext. Decoding starts in
 * AppContext::fromJson, which checks for an object and then fills a fresh instance through the
 * JsonFields readers, while the nested order and settings go through their own fromJson. The first
 * bad field throws with its key in the error's path, so a half-filled context never reaches the
 * caller. Encoding leaves out absent optional fields but writes the rounding rule and the promo
 * images every time.
 */
#include "app/models/app_context.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

namespace {

constexpr const char* kSessionKey = "session_expiration_time_minutes";
constexpr const char* kMisspeltSessionKey = "sessio_expiration_time_minutes";

RoundingRule readRoundingRule(const Json& json) {
  const Json* value = find(json, "roundingRule");
  // Absent and null both mean down, the same default as the member's initialiser.
  if (!value) return RoundingRule::down;
  try {
    return roundingRuleFromJson(*value);
  } catch (const DecodeError& error) {
    // The rule's own reader sees just the value, so the key joins the error's path here.
    throw error.within(QStringLiteral("roundingRule"));
  }
}

}  // namespace

AppContextSettings AppContextSettings::fromJson(const Json& json) {
  requireObject(json);
  AppContextSettings settings;
  settings.sessionExpirationMinutes_ = integerOrNull(json, kSessionKey);
  // The second key is tried only when the first is absent or null. A first key of the wrong type
  // has already thrown, and a 0 under it counts as a value and is kept.
  if (!settings.sessionExpirationMinutes_) {
    settings.sessionExpirationMinutes_ = integerOrNull(json, kMisspeltSessionKey);
  }
  return settings;
}

Json AppContextSettings::toJson() const {
  Json json = Json::object();
  // Written under the correct spelling even when the value was read from the misspelt key.
  if (sessionExpirationMinutes_) json[kSessionKey] = *sessionExpirationMinutes_;
  return json;
}

AppContext AppContext::fromJson(const Json& json) {
  requireObject(json);
  AppContext context;
  context.terminalId_ = textOrNull(json, "terminalId");
  context.greetingText_ = textOrNull(json, "greetingText");
  context.greetingLogoImage_ = textOrNull(json, "greetingLogoImage");
  context.roundingRule_ = readRoundingRule(json);
  context.greetingPromoImages_ = textList(json, "greetingPromoImages");
  context.currentIikoScreen_ = textOrNull(json, "currentIikoScreen");
  context.orderOpened_ = booleanOrNull(json, "orderOpened");
  context.order_ = recordOrNull<Order>(json, "order");
  context.settings_ = recordOrNull<AppContextSettings>(json, "settings");
  return context;
}

Json AppContext::toJson() const {
  Json json = Json::object();
  putIfPresent(json, "terminalId", terminalId_);
  putIfPresent(json, "greetingText", greetingText_);
  putIfPresent(json, "greetingLogoImage", greetingLogoImage_);
  json["roundingRule"] = roundingRuleWireText(roundingRule_).toStdString();
  // The namespace is spelt out because the member toJson() hides the free functions of that name.
  json["greetingPromoImages"] = JsonFields::toJson(greetingPromoImages_);
  putIfPresent(json, "currentIikoScreen", currentIikoScreen_);
  if (orderOpened_) json["orderOpened"] = *orderOpened_;
  if (order_) json["order"] = order_->toJson();
  if (settings_) json["settings"] = settings_->toJson();
  return json;
}

}  // namespace gs
