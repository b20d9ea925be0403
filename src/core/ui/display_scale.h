#pragma once

#include <QMarginsF>

namespace gs {

// Design units to logical pixels: every size in the views is written for a design canvas and
// scaled by the width, height or font factor of the display.
class DisplayScale {
 public:
  virtual ~DisplayScale() = default;
  virtual double scaleW(double value) const = 0;
  virtual double scaleH(double value) const = 0;
  virtual double scaleF(double value) const = 0;
};

// The registered display scale applied to one value: w(20), h(20), f(30).
double w(double value);
double h(double value);
double f(double value);
// Insets of w(value) left and right and h(value) top and bottom.
QMarginsF allDynamic(double value);

}  // namespace gs
