#pragma once

#include <QString>
#include <QStringList>

namespace gs {

// Which of the window system's screens the display goes full screen on.
struct ScreenChoice {
  int index = -1;  // in the screens' order; -1 without any screen
  QString reason;  // for the log: how the setting led there
};

// The screen for the "display_screen" setting: a screen's name as the window system reports
// it, its index (from 0), "primary" or "secondary"; unset: the secondary screen when there are
// two or more (on a POS PC the guest-facing one), else the only one. A screen the setting names
// that is not there gives the unset choice. `names` are in the window system's order.
ScreenChoice chooseScreen(const QString& setting, const QStringList& names, int primary);

// The screens the window system reports, one line each: 0: "HDMI-1" 1920x1080+0+0 primary.
QStringList describeScreens();

}  // namespace gs
