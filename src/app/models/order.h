#pragma once

#include "app/models/client.h"
#include "app/models/loyalty.h"
#include "app/models/order_item.h"
#include "app/models/rounding_rule.h"

#include <optional>

namespace gs {

class Order : public JsonSerializableModel {
 public:
  static Order fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Order"); }

  const QList<OrderItem>& orderItems() const { return orderItems_; }
  const QString& id() const { return id_; }
  const std::optional<QString>& number() const { return number_; }
  const Loyalty& loyalty() const { return loyalty_; }
  // None for an anonymous guest.
  const std::optional<Client>& client() const { return client_; }
  const Decimal& discountAmount() const { return discountAmount_; }
  const QString& status() const { return status_; }

  bool isPayed() const { return status_ == QLatin1StringView("Closed"); }
  // The POS's line costs summed as they come; price and quantity take no part.
  Decimal getTotalPrice() const;
  // The total less the discount and the points spent, rounded by `rule`.
  Decimal getAmountDue(RoundingRule rule) const;
  // The same from the total of getTotalPrice(), for a caller that shows both.
  Decimal getAmountDue(const Decimal& totalPrice, RoundingRule rule) const;

 private:
  QList<OrderItem> orderItems_;
  QString id_;
  std::optional<QString> number_;
  Loyalty loyalty_;
  std::optional<Client> client_;
  Decimal discountAmount_;
  QString status_;
};

}  // namespace gs
