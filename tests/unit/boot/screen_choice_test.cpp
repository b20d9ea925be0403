#include "app/shell/screen_choice.h"

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ScreenChoice, TheSettingOrTheGuestFacingScreen) {
  const QStringList two{"HDMI-1", "DP-2"};
  const QStringList three{"eDP-1", "HDMI-1", "DP-2"};
  const struct {
    const char* setting;
    QStringList names;
    int primary;
    int chosen;
    const char* reason;
  } cases[] = {
      {"", {}, 0, -1, "no_screen"},
      {"", {"HDMI-1"}, 0, 0, "only"},
      // Unset with two: the one that is not primary, wherever the primary stands.
      {"", two, 0, 1, "secondary"},
      {"", two, 1, 0, "secondary"},
      {"primary", two, 1, 1, "primary"},
      {"secondary", three, 0, 1, "setting_secondary:secondary"},
      {"secondary", {"HDMI-1"}, 0, 0, "setting_secondary:only"},
      {"DP-2", three, 0, 2, "name"},
      {" DP-2 ", three, 0, 2, "name"},
      {"0", three, 1, 0, "index"},
      {"2", three, 0, 2, "index"},
      // Named but not there (yet): the unset choice, until it comes.
      {"3", three, 0, 1, "setting_not_found:secondary"},
      {"-1", two, 0, 1, "setting_not_found:secondary"},
      {"VGA-9", {"HDMI-1"}, 0, 0, "setting_not_found:only"},
      // A primary the window system does not list counts as the first screen.
      {"primary", two, 5, 0, "primary"},
  };
  for (const auto& c : cases) {
    const ScreenChoice choice = chooseScreen(QString::fromUtf8(c.setting), c.names, c.primary);
    const std::string where = std::string(c.setting) + " of " + c.names.join(',').toStdString();
    EXPECT_EQ(choice.index, c.chosen) << where;
    EXPECT_EQ(choice.reason, QString::fromLatin1(c.reason)) << where;
  }
}

}  // namespace
}  // namespace gs
