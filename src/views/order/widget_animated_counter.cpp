/*
 * Shows a formatted number and counts it towards each new target. A new spec sets the style and
 * target, the animation feeds interpolated values to the display step, and each displayed text is
 * fitted to the width again. Resizing repeats the fitting, always starting from the design font.
 */
#include "views/order/widget_animated_counter.h"

#include <QFontMetrics>
#include <QRegularExpression>

#include <algorithm>

namespace gs {

WidgetAnimatedCounter::WidgetAnimatedCounter(QWidget* parent) : StyledLabel(parent) {
  setObjectName(QStringLiteral("WidgetAnimatedCounter"));
}

QString WidgetAnimatedCounter::formatNumber(double value, int fractionDigits,
                                            const QString& separator) {
  // Matches one to three digits followed by whole groups of three: with a space as separator,
  // "1234567" becomes "1 234 567".
  static const QRegularExpression groupStart(QStringLiteral("(\\d{1,3})(?=(?:\\d{3})+(?!\\d))"));
  QString text = QString::number(value, 'f', std::max(0, fractionDigits));
  return text.replace(groupStart, QStringLiteral("\\1") + separator);
}

void WidgetAnimatedCounter::setSpec(const Spec& spec) {
  // Styling again would undo a shrunk font for a moment: a layout and a paint for nothing.
  if (target_ && spec == spec_) return;
  const bool first = !target_.has_value();
  const bool changed = !first && *target_ != spec.value;
  spec_ = spec;
  applyStyle(spec.style, spec.color);
  if (first) {
    previousValue_ = spec.value;
    target_ = spec.value;
    showValue(spec.value);
    return;
  }
  if (!changed) {
    // A running count picks up the new prefix, suffix or separator from the stored spec at its
    // next step.
    if (!animation_.isRunning()) showValue(spec.value);
    return;
  }
  // Counts from the old target, even if a running count had not reached it yet.
  previousValue_ = *target_;
  target_ = spec.value;
  const double from = previousValue_;
  const double to = spec.value;
  showValue(from);
  animation_.start(spec.duration, ClockAnimation::ease(),
                   [this, from, to](double t) { showValue(from + (to - from) * t); });
}

void WidgetAnimatedCounter::showValue(double value) {
  setText(spec_.prefix + formatNumber(value, spec_.fractionDigits, spec_.separator) + spec_.suffix);
  fitWidth();
}

// A shrinking text still asks for the room of its design size: it shrinks only when the layout
// cannot give it that, and grows back when it can.
QSize WidgetAnimatedCounter::sizeHint() const {
  const QSize hint = StyledLabel::sizeHint();
  if (!spec_.shrinkToFit) return hint;
  const QFontMetrics design(spec_.style.toFont());
  const QFontMetrics shown = fontMetrics();
  // Swaps the shown font's share for the design font's: a hint of 94 for text 90 wide now and 120
  // by design becomes 124.
  return hint + QSize(design.horizontalAdvance(text()) - shown.horizontalAdvance(text()),
                      design.height() - shown.height());
}

QSize WidgetAnimatedCounter::minimumSizeHint() const {
  if (!spec_.shrinkToFit) return StyledLabel::minimumSizeHint();
  return {0, sizeHint().height()};
}

void WidgetAnimatedCounter::resizeEvent(QResizeEvent* event) {
  StyledLabel::resizeEvent(event);
  fitWidth();
}

void WidgetAnimatedCounter::fitWidth() {
  if (!spec_.shrinkToFit) return;
  QFont font = spec_.style.toFont();
  const int room = contentsRect().width();
  const int needed = QFontMetrics(font).horizontalAdvance(text());
  if (needed > room && room > 0 && font.pixelSize() > 1) {
    // A 40 pixel font needing 120 in a room of 90 drops to 30. Text widths need not scale exactly
    // with the font size, so the loop takes off the rest.
    font.setPixelSize(std::max(1, font.pixelSize() * room / needed));
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(text()) > room) {
      font.setPixelSize(font.pixelSize() - 1);
    }
  }
  // An unchanged font is not set again, which would ask for another layout on each resize.
  if (font != this->font()) setFont(font);
}

}  // namespace gs
