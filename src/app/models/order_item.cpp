/*
 * Reads and writes order lines and adds their costs from the bottom up: modifiers into a product,
 * then both products and the line's own modifiers into the line. Only the cost fields enter these
 * sums; price and quantity are carried along for display, comparison and the emptiness test.
 */
#include "app/models/order_item.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

ModifierItem ModifierItem::fromJson(const Json& json) {
  requireObject(json);
  ModifierItem item;
  item.name_ = text(json, "name");
  item.quantity_ = decimal(json, "quantity");
  item.price_ = decimal(json, "price");
  item.cost_ = decimal(json, "cost");
  return item;
}

Json ModifierItem::toJson() const {
  return {{"name", JsonFields::toJson(name_)},
          {"quantity", JsonFields::toJson(quantity_)},
          {"price", JsonFields::toJson(price_)},
          {"cost", JsonFields::toJson(cost_)}};
}

Decimal getTotalPrice(const QList<ModifierItem>& modifiers) {
  Decimal total;
  for (const ModifierItem& modifier : modifiers) total += modifier.cost();
  return total;
}

ProductItem ProductItem::fromJson(const Json& json) {
  requireObject(json);
  ProductItem item;
  item.name_ = text(json, "name");
  item.quantity_ = decimal(json, "quantity");
  item.price_ = decimal(json, "price");
  item.cost_ = decimal(json, "cost");
  item.modifiers_ = recordList<ModifierItem>(json, "modifiers");
  return item;
}

Json ProductItem::toJson() const {
  return {{"name", JsonFields::toJson(name_)},
          {"quantity", JsonFields::toJson(quantity_)},
          {"price", JsonFields::toJson(price_)},
          {"cost", JsonFields::toJson(cost_)},
          {"modifiers", JsonFields::toJson(modifiers_)}};
}

// Quantity 0 and 1 both pass, so a nameless half with quantity 1, price 0 and no modifiers is
// empty, while the same half with quantity 2 is not. OrderItem::isCompound() rests on this answer.
bool ProductItem::isEmpty() const {
  return name_.isEmpty() && modifiers_.isEmpty() && (quantity_.isZero() || quantity_ == 1) &&
         price_.isZero();
}

// The gs:: is required: inside the class the member getTotalPrice() hides the free function of
// that name.
Decimal ProductItem::getTotalPrice() const { return cost_ + gs::getTotalPrice(modifiers_); }

OrderItem OrderItem::fromJson(const Json& json) {
  requireObject(json);
  OrderItem item;
  item.itemType_ = integer(json, "itemType");
  item.primary_ = record<ProductItem>(json, "primary");
  item.secondary_ = recordOrNull<ProductItem>(json, "secondary");
  item.modifiers_ = recordList<ModifierItem>(json, "modifiers");
  return item;
}

Json OrderItem::toJson() const {
  Json json = {{"itemType", itemType_}, {"primary", primary_.toJson()}};
  if (secondary_) json["secondary"] = secondary_->toJson();
  json["modifiers"] = JsonFields::toJson(modifiers_);
  return json;
}

Decimal OrderItem::getTotalPrice() const {
  Decimal total = primary_.getTotalPrice();
  // A present secondary is added without asking isEmpty(). Primary 300 with a 50 modifier,
  // secondary 200 and a line modifier of 20 give 570.
  if (secondary_) total += secondary_->getTotalPrice();
  return total + gs::getTotalPrice(modifiers_);
}

}  // namespace gs
