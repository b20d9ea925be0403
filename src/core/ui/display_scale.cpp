/*
 * Looks up the registered scale on every call instead of keeping it, and builds the insets from
 * the same width and height helpers.
 */
#include "core/ui/display_scale.h"

#include "support/registry/registry.h"

namespace gs {

double w(double value) { return locate<DisplayScale>()->scaleW(value); }
double h(double value) { return locate<DisplayScale>()->scaleH(value); }
double f(double value) { return locate<DisplayScale>()->scaleF(value); }

QMarginsF allDynamic(double value) {
  const double horizontal = w(value);
  const double vertical = h(value);
  return QMarginsF(horizontal, vertical, horizontal, vertical);
}

}  // namespace gs
