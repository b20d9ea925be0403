#pragma once

#include <QWidget>

namespace gs {

// The guest panel's card: full width, rounded by 10 and clipped, on `plain_1`.
class GuestCard : public QWidget {
 public:
  GuestCard(double height, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The style's text colour on the card: basic `plain_2`, classic and modern `basic_1`. (Their
// `plain_1` would be the card's own colour.)
QColor cardTextColor();

}  // namespace gs
