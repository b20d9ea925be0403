/*
 * Draws a button from a look it pulls from a provider instead of storing one set by its owner.
 * Syncing compares the provider's colours with the current target and starts a fade when they
 * differ. The fade's ticks only request repaints, and both painting and the text report take the
 * blended look from shownLook().
 */
#include "views/widgets/designed/button_face.h"

#include "views/widgets/designed/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace gs {

namespace {

// Covers just the values that fade; radius, border width and font are left out because they switch
// without a transition.
bool sameColors(const ButtonLook& a, const ButtonLook& b) {
  return a.fill == b.fill && a.border == b.border && a.textColor == b.textColor &&
         a.cover == b.cover;
}

}  // namespace

ButtonFace::ButtonFace(LookProvider look, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), fade_(kColorFade, [this](double) { update(); }) {}

void ButtonFace::setText(const QString& text) {
  text_ = text;
  update();
}

void ButtonFace::setHorizontalPadding(double padding) {
  padding_ = padding;
  update();
}

void ButtonFace::syncLook() {
  const ButtonLook target = look_();
  if (!to_) {
    from_ = to_ = target;
  } else if (!sameColors(*to_, target)) {
    // Must run before the target and the fade value change: a fade interrupted halfway then
    // continues from the colours on screen instead of leaping.
    from_ = shownLook();
    to_ = target;
    fade_.setValue(0);
    fade_.animateTo(1);
  } else {
    to_ = target;  // sizes and fonts follow at once
  }
  update();
}

ButtonLook ButtonFace::shownLook() const {
  if (!to_) return look_();
  const double t = fade_.value();
  // Starts from the target, so everything but the four mixed colours already has its final value.
  ButtonLook shown = *to_;
  shown.fill = mixColors(from_->fill, to_->fill, t);
  shown.border = mixColors(from_->border, to_->border, t);
  shown.textColor = mixColors(from_->textColor, to_->textColor, t);
  shown.cover = mixColors(from_->cover, to_->cover, t);
  return shown;
}

QRectF ButtonFace::textBox() const { return QRectF(rect()).adjusted(padding_, 0, -padding_, 0); }

QString ButtonFace::shownText(const QFont& font) const {
  return QFontMetricsF(font).elidedText(text_, Qt::ElideRight, textBox().width());
}

QList<PaintedText> ButtonFace::paintedTexts() const {
  if (text_.isEmpty()) return {};
  const ButtonLook look = shownLook();
  const QFont font = look.textStyle.toFont();
  const QFontMetricsF metrics(font);
  const QString shown = shownText(font);
  // Half a unit of tolerance keeps fractional font metrics from counting as overflow.
  const bool fits = metrics.horizontalAdvance(shown) <= textBox().width() + 0.5 &&
                    metrics.height() <= textBox().height() + 0.5;
  // An outlined button shows what lies below it behind its text.
  const QColor ground = look.fill.alpha() == 255 ? look.fill : QColor();
  const QSizeF size(metrics.horizontalAdvance(shown), metrics.height());
  const QRectF box(textBox().center() - QPointF(size.width(), size.height()) / 2, size);
  return {{shown, box, look.textColor, ground, font, fits}};
}

void ButtonFace::paintEvent(QPaintEvent*) {
  // A style switch changes the look without telling the button.
  if (!to_ || !sameColors(*to_, look_())) syncLook();
  const ButtonLook look = shownLook();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen straddles its path, so a border of width 2 needs the shape 1 unit inside to keep its
  // outer edge within the widget.
  const double inset = look.borderWidth / 2;
  const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  QPainterPath shape;
  shape.addRoundedRect(box, look.radius, look.radius);
  painter.setClipPath(shape);
  painter.fillPath(shape, look.fill);
  if (!text_.isEmpty()) {
    const QFont font = look.textStyle.toFont();
    painter.setFont(font);
    painter.setPen(look.textColor);
    painter.drawText(textBox(), Qt::AlignCenter, shownText(font));
  }
  // Laid over fill and text but before the border, which therefore keeps its own colour.
  painter.fillPath(shape, look.cover);
  // The outer half of the border lies outside the shape and would be cut off by the clip.
  painter.setClipping(false);
  if (look.borderWidth > 0) painter.strokePath(shape, QPen(look.border, look.borderWidth));
}

}  // namespace gs
