/*
 * Draws a rounded, antialiased card in the style's colour and renews the widget's rounded clip
 * whenever its size changes. Painting and clipping share one radius, so their corners agree. The
 * height is fixed at construction, while the width is left to the layout.
 */
#include "views/widgets/guest/guest_card.h"

#include "views/widgets/designed/kit_style.h"
#include "views/widgets/rounded_clip.h"

#include <QPainter>
#include <QPainterPath>

namespace gs {

namespace {
constexpr double kRadius = 10;
}

GuestCard::GuestCard(double height, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("guestCard"));
  setFixedHeight(static_cast<int>(std::lround(height)));
}

QColor cardTextColor() { return styleColor("plain_2", "basic_1", "basic_1"); }

void GuestCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
  painter.fillPath(path, styleColor("plain_1", "plain_1", "plain_1"));
}

void GuestCard::resizeEvent(QResizeEvent*) { clipRounded(this, kRadius); }

}  // namespace gs
