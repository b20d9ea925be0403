#pragma once

#include "support/json/json_serializable_model.h"
#include "support/utils/decimal.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <tuple>

namespace gs {

class ModifierItem : public JsonSerializableModel {
 public:
  static ModifierItem fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("ModifierItem"); }

  const QString& name() const { return name_; }
  const Decimal& quantity() const { return quantity_; }
  const Decimal& price() const { return price_; }
  const Decimal& cost() const { return cost_; }

  // Field by field and numerically, without writing either side out as JSON.
  friend bool operator==(const ModifierItem& a, const ModifierItem& b) {
    return std::tie(a.name_, a.quantity_, a.price_, a.cost_) ==
           std::tie(b.name_, b.quantity_, b.price_, b.cost_);
  }

 private:
  QString name_;
  Decimal quantity_;
  Decimal price_;
  Decimal cost_;
};

// The sum of the modifiers' costs.
Decimal getTotalPrice(const QList<ModifierItem>& modifiers);

// The product of a line, or one half of a compound line.
class ProductItem : public JsonSerializableModel {
 public:
  static ProductItem fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("ProductItem"); }

  const QString& name() const { return name_; }
  const Decimal& quantity() const { return quantity_; }
  const Decimal& price() const { return price_; }
  const Decimal& cost() const { return cost_; }
  const QList<ModifierItem>& modifiers() const { return modifiers_; }

  // What the POS sends for the missing half of a plain line.
  bool isEmpty() const;
  // Its cost plus its modifiers' costs.
  Decimal getTotalPrice() const;

  friend bool operator==(const ProductItem& a, const ProductItem& b) {
    return std::tie(a.name_, a.quantity_, a.price_, a.cost_, a.modifiers_) ==
           std::tie(b.name_, b.quantity_, b.price_, b.cost_, b.modifiers_);
  }

 private:
  QString name_;
  Decimal quantity_;
  Decimal price_;
  Decimal cost_;
  QList<ModifierItem> modifiers_;
};

// One order line; a non-empty secondary makes it a compound dish of two products.
class OrderItem : public JsonSerializableModel {
 public:
  static OrderItem fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("OrderItem"); }

  std::int64_t itemType() const { return itemType_; }
  const ProductItem& primary() const { return primary_; }
  const std::optional<ProductItem>& secondary() const { return secondary_; }
  const QList<ModifierItem>& modifiers() const { return modifiers_; }

  bool isCompound() const { return secondary_ && !secondary_->isEmpty(); }
  // Both products with their modifiers plus the line's own modifiers.
  Decimal getTotalPrice() const;

  friend bool operator==(const OrderItem& a, const OrderItem& b) {
    return std::tie(a.itemType_, a.primary_, a.secondary_, a.modifiers_) ==
           std::tie(b.itemType_, b.primary_, b.secondary_, b.modifiers_);
  }

 private:
  std::int64_t itemType_ = 0;
  ProductItem primary_;
  std::optional<ProductItem> secondary_;
  QList<ModifierItem> modifiers_;
};

}  // namespace gs
