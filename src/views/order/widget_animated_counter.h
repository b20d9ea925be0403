#pragma once

#include "views/order/clock_animation.h"
#include "views/order/styled_label.h"

#include <optional>

namespace gs {

// A number that counts from its previous value to a new one.
class WidgetAnimatedCounter : public StyledLabel {
 public:
  struct Spec {
    TextStyle style;
    QColor color;
    double value = 0;
    QString prefix;
    QString suffix;
    milliseconds duration{0};
    QString separator;  // between groups of three digits
    int fractionDigits = 0;
    // Given less width than its text needs, the text shrinks instead of being cut.
    bool shrinkToFit = false;
    friend bool operator==(const Spec&, const Spec&) = default;
  };

  explicit WidgetAnimatedCounter(QWidget* parent = nullptr);

  // The first spec is shown at once; a later one with another value counts from the value
  // before it along the ease curve; the same value again does not restart the count, and the
  // same spec again changes nothing.
  void setSpec(const Spec& spec);

  // The value with exactly `fractionDigits` decimals (rounded) and `separator` put before every
  // complete group of three digits that runs up to the next non-digit.
  static QString formatNumber(double value, int fractionDigits, const QString& separator);

  double previousValue() const { return previousValue_; }
  bool isCounting() const { return animation_.isRunning(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showValue(double value);
  void fitWidth();

  Spec spec_;
  std::optional<double> target_;
  double previousValue_ = 0;
  ClockAnimation animation_;
};

}  // namespace gs
