#pragma once

#include "app/models/order.h"

#include <QWidget>

#include <cstdint>
#include <optional>

class QVBoxLayout;

namespace gs {

class StyledLabel;

// Laid over the whole home screen while the order is being paid: a card asking the guest to
// pay, and once the order is closed, thanking the guest with the points credited.
class DialogPayment : public QWidget {
 public:
  explicit DialogPayment(QWidget* parent = nullptr);

  // Reads the order of the current context again.
  void rebuild();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class Card;
  // What the card shows of an order.
  struct Shown {
    bool paid = false;
    std::optional<std::int64_t> creditedPoints;
    QString message;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  // Paid, with points earned, by a known guest.
  static bool isCredited(const Order& order);
  static Shown shownOf(const Order& order);
  void fillCard(const Order& order);
  void addPointsLine(QVBoxLayout* message, qint64 points);
  QWidget* stateIcon(bool paid);

  std::optional<Shown> shown_;
  Card* card_;
  QColor barrier_;
};

}  // namespace gs
