/*
 * Reads and writes an order as JSON and works out what the guest owes. The total is summed from
 * the lines' own totals; the discount and the loyalty points then come off it, and the rounding
 * rule is applied last.
 */
#include "app/models/order.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

Order Order::fromJson(const Json& json) {
  requireObject(json);
  Order order;
  order.orderItems_ = recordList<OrderItem>(json, "orderItems");
  order.id_ = text(json, "id");
  order.number_ = textOrNull(json, "number");
  order.loyalty_ = record<Loyalty>(json, "loyalty");
  order.client_ = recordOrNull<Client>(json, "client");
  order.discountAmount_ = decimal(json, "discountAmount");
  order.status_ = text(json, "status");
  return order;
}

Json Order::toJson() const {
  Json json = {{"orderItems", JsonFields::toJson(orderItems_)}, {"id", JsonFields::toJson(id_)}};
  putIfPresent(json, "number", number_);
  json["loyalty"] = loyalty_.toJson();
  // An order with no client leaves the key out instead of writing null.
  if (client_) json["client"] = client_->toJson();
  json["discountAmount"] = JsonFields::toJson(discountAmount_);
  json["status"] = JsonFields::toJson(status_);
  return json;
}

Decimal Order::getTotalPrice() const {
  Decimal total;
  for (const OrderItem& item : orderItems_) total += item.getTotalPrice();
  return total;
}

Decimal Order::getAmountDue(RoundingRule rule) const { return getAmountDue(getTotalPrice(), rule); }

Decimal Order::getAmountDue(const Decimal& totalPrice, RoundingRule rule) const {
  // Only the final difference is rounded: 100.50 less a 10 discount and 5.25 in points is 85.25,
  // which gives 85 for down and 86 for up.
  return roundByRule(totalPrice - discountAmount_ - loyalty_.orderPointsSpentAmount(), rule);
}

}  // namespace gs
