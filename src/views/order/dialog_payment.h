#pragma once

#include "app/models/order.h"

#include <QWidget>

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
  void fillCard(const Order& order);
  void addPointsLine(QVBoxLayout* message, qint64 points);
  QWidget* stateIcon(bool paid);

  Card* card_;
  QColor barrier_;
};

}  // namespace gs
