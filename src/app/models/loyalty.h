#pragma once

#include "core/translate/text_item.h"
#include "support/json/json_serializable_model.h"
#include "support/utils/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <tuple>

namespace gs {

class Promotion : public JsonSerializableModel {
 public:
  static Promotion fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Promotion"); }

  // May carry colour mark-up and start with a "!code!...!code! " promo-code block.
  const QString& name() const { return name_; }
  const QStringList& tags() const { return tags_; }
  const QString& imageUrl() const { return imageUrl_; }

  // The name as styled pieces, the promo-code block on a line of its own; `maxLines` > 0
  // keeps only that many lines.
  QList<TextItem> getNameTextItems(int maxLines) const;

  // Field by field, without writing either side out as JSON.
  friend bool operator==(const Promotion& a, const Promotion& b) {
    return std::tie(a.name_, a.tags_, a.imageUrl_) == std::tie(b.name_, b.tags_, b.imageUrl_);
  }

 private:
  QString name_;
  QStringList tags_;
  QString imageUrl_;
};

// A dish recommended to the guest.
class Recommendation : public JsonSerializableModel {
 public:
  static Recommendation fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Recommendation"); }

  const QString& name() const { return name_; }
  const QStringList& tags() const { return tags_; }
  const QString& imageUrl() const { return imageUrl_; }
  const Decimal& price() const { return price_; }
  const Decimal& weight() const { return weight_; }
  const QString& weightType() const { return weightType_; }

  // Field by field and numerically, without writing either side out as JSON.
  friend bool operator==(const Recommendation& a, const Recommendation& b) {
    return std::tie(a.name_, a.tags_, a.imageUrl_, a.price_, a.weight_, a.weightType_) ==
           std::tie(b.name_, b.tags_, b.imageUrl_, b.price_, b.weight_, b.weightType_);
  }

 private:
  QString name_;
  QStringList tags_;
  QString imageUrl_;
  Decimal price_;
  Decimal weight_;
  QString weightType_;
};

class Loyalty : public JsonSerializableModel {
 public:
  static Loyalty fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Loyalty"); }

  const QList<Recommendation>& recommendations() const { return recommendations_; }
  const QList<Promotion>& promotions() const { return promotions_; }
  const QString& anonymousGreetingText() const { return anonymousGreetingText_; }
  const QString& anonymousLoyaltyText() const { return anonymousLoyaltyText_; }
  // Content of the QR code for an anonymous guest; no code when empty.
  const QString& anonymousQrData() const { return anonymousQrData_; }
  const QString& clientGreetingMessage() const { return clientGreetingMessage_; }
  std::int64_t clientPointsTotal() const { return clientPointsTotal_; }
  std::int64_t clientPointsAvailable() const { return clientPointsAvailable_; }
  // Points paid with on this order, counted as money.
  double orderPointsSpent() const { return orderPointsSpent_; }
  std::int64_t orderPointsEarned() const { return orderPointsEarned_; }
  std::int64_t promotionsApplied() const { return promotionsApplied_; }
  bool bonusEarnEnabled() const { return bonusEarnEnabled_; }
  bool loyaltyEnabled() const { return loyaltyEnabled_; }

  // The points spent as money: the real rounded to cents, half away from zero, from its exact
  // binary value (2.675 is stored just below and gives 2.67; 0.125 gives 0.13).
  Decimal orderPointsSpentAmount() const;

 private:
  QList<Recommendation> recommendations_;
  QList<Promotion> promotions_;
  QString anonymousGreetingText_;
  QString anonymousLoyaltyText_;
  QString anonymousQrData_;
  QString clientGreetingMessage_;
  std::int64_t clientPointsTotal_ = 0;
  std::int64_t clientPointsAvailable_ = 0;
  double orderPointsSpent_ = 0.0;
  std::int64_t orderPointsEarned_ = 0;
  std::int64_t promotionsApplied_ = 0;
  bool bonusEarnEnabled_ = false;
  bool loyaltyEnabled_ = false;
};

}  // namespace gs
