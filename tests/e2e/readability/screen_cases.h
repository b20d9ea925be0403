#pragma once

#include "core/models/design_config.h"

#include <QSize>
#include <QString>

#include <ostream>
#include <vector>

namespace gs::test {

// One picture the guest (or staff) may see: a state of the home screen, optionally with a
// service window over it, in one style, theme and window size.
struct ScreenCase {
  QString state;   // context file under screens/contexts, without ".json"
  QString dialog;  // a service window over the screen, empty for none
  QString preset;
  ColorTheme theme;
  QSize size;

  // "open_order modern dark 1024x768", as failures name the screen.
  QString title() const;
  // The same, fit for a test name.
  std::string testName() const;
};

// Every state of the reference pictures and the long-content states: in every style and theme at
// the two design sizes, at every other common display size in one style and theme each, and the
// guest's main states at the smallest and the portrait size in every style and theme.
std::vector<ScreenCase> allScreenCases();

void PrintTo(const ScreenCase& screen, std::ostream* out);

}  // namespace gs::test
