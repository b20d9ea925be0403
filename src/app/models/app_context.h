/*
 * Holds a decoded order context as a value that has no setters: fromJson builds it, the getters
 * return references into it, and toJson writes it back. Optional members keep "not sent" apart
 * from an empty or false value, and it is left to readers to choose a default. The rounding rule
 * and the promo image list have a plain default instead, so for them an absent key can't be told
 * from a sent default.
 */
#pragma once

#include "app/models/order.h"
#include "app/models/rounding_rule.h"

#include <QStringList>

#include <cstdint>
#include <optional>

namespace gs {

class AppContextSettings : public JsonSerializableModel {
 public:
  // Reads "session_expiration_time_minutes", falling back to the misspelt
  // "sessio_expiration_time_minutes": senders use both.
  static AppContextSettings fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("AppContextSettings"); }

  // None when neither spelling of the key had a value; toJson() then gives an empty object.
  const std::optional<std::int64_t>& sessionExpirationMinutes() const {
    return sessionExpirationMinutes_;
  }

 private:
  std::optional<std::int64_t> sessionExpirationMinutes_;
};

// The order context the POS plug-in publishes on every change at the terminal.
class AppContext : public JsonSerializableModel {
 public:
  // Throws DecodeError; there is no partial result.
  static AppContext fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("AppContext"); }

  const std::optional<QString>& terminalId() const { return terminalId_; }
  const std::optional<QString>& greetingText() const { return greetingText_; }
  const std::optional<QString>& greetingLogoImage() const { return greetingLogoImage_; }
  RoundingRule roundingRule() const { return roundingRule_; }
  const QStringList& greetingPromoImages() const { return greetingPromoImages_; }
  const std::optional<QString>& currentIikoScreen() const { return currentIikoScreen_; }
  // Readers treat none as false.
  const std::optional<bool>& orderOpened() const { return orderOpened_; }
  const std::optional<Order>& order() const { return order_; }
  const std::optional<AppContextSettings>& settings() const { return settings_; }

  // An absent screen compares unequal to the name and gives false. The comparison is exact,
  // including case.
  bool isPaymentScreen() const { return currentIikoScreen_ == QLatin1StringView("OrderPayScreen"); }

 private:
  std::optional<QString> terminalId_;
  std::optional<QString> greetingText_;
  std::optional<QString> greetingLogoImage_;
  // Must agree with the default that the decoder uses for an absent key.
  RoundingRule roundingRule_ = RoundingRule::down;
  QStringList greetingPromoImages_;
  std::optional<QString> currentIikoScreen_;
  std::optional<bool> orderOpened_;
  // Held by value, so the context owns its order and the reference from order() lives only as long
  // as the context.
  std::optional<Order> order_;
  std::optional<AppContextSettings> settings_;
};

}  // namespace gs
