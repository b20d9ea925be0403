#include "views/order/widget_animated_counter.h"

#include <QRegularExpression>
#include <algorithm>

namespace gs {

WidgetAnimatedCounter::WidgetAnimatedCounter(QWidget* parent) : StyledLabel(parent) {
  setObjectName(QStringLiteral("WidgetAnimatedCounter"));
}

QString WidgetAnimatedCounter::formatNumber(double value, int fractionDigits,
                                            const QString& separator) {
  static const QRegularExpression groupStart(QStringLiteral("(\\d{1,3})(?=(?:\\d{3})+(?!\\d))"));
  QString text = QString::number(value, 'f', std::max(0, fractionDigits));
  return text.replace(groupStart, QStringLiteral("\\1") + separator);
}

void WidgetAnimatedCounter::setSpec(const Spec& spec) {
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
    if (!animation_.isRunning()) showValue(spec.value);
    return;
  }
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
}

}  // namespace gs
