/*
 * Opens the error-retry alert over a plain home page in the shell window, once per design preset,
 * and checks the grabbed picture: its size, the dimmed background, the panel's place and colour,
 * and the room for the primary button. The fixture loads the build configuration and sets the
 * display scale before a test builds its widgets. Each pass then makes its own page and alert,
 * moves the countdown on by advancing `time`, and clears the navigator before the next preset.
 */
#include "app/services/service_display_scale.h"
#include "app/shell/shell_window.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/service_drovik_design.h"
#include "kit_fixture.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "test_env.h"
#include "views/service/widget_alert.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_scaffold.h"

#include <QDir>
#include <QFile>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::keyColor;
using test::sameColor;

// The shell at 1920 x 1080 with the start-up error-retry popup open, in each style, under the
// shipped build configuration. With GS_SCREENS_DIR set, each picture is also written there.
class ShellScreens : public test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    QFile shipped(test::shippedAssetPath("build_config.json"));
    // A fatal failure in SetUp() keeps the test body from running, so no style is checked without
    // the shipped configuration.
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    locate<ServiceDrovikBuildConfig>()->setBuildConfig(
        BuildConfig::fromJson(Json::parse(shipped.readAll().toStdString())));
    locate<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
    Registry::instance().registerLazySingleton<ToolsProgressIndicator>();
  }
  void TearDown() override {
    delete &ShellWindow::instance();
    KitTest::TearDown();
  }
};

TEST_F(ShellScreens, ShellWithErrorRetryAlertInEachStyle) {
  for (const QString preset : {"basic", "classic", "modern"}) {
    SCOPED_TRACE(preset.toStdString());
    // Chosen before the scaffold and the alert are built, so that both are made under this style.
    locate<ServiceDrovikDesign>()->setDesignConfigType(preset);
    auto* home = new WidgetAppScaffold("ScreenHome", new QWidget, keyColor("basic_1"));
    locate<ToolsNavigator>()->setHost(home);
    ShellWindow& shell = ShellWindow::instance();
    shell.setContent(locate<ToolsProgressIndicator>()->build(home));
    shell.resize(1920, 1080);
    shell.show();

    WidgetAlert* alert = WidgetAlert::errorRetry("connect: HTTP 502", [] {});
    test::TaskProbe<QVariant> shown(alert->open(false));
    time->advance(1s);
    // The advance by one second has brought the countdown to nine seconds left.
    EXPECT_EQ(alert->badge()->text(), "0:09");

    const QImage screen = shell.grab().toImage();
    // The samples below use widget coordinates as pixel positions, which holds only while the grab
    // has one pixel per widget unit.
    EXPECT_EQ(screen.size(), QSize(1920, 1080));
    // This corner lies clear of the centred panel, so it shows the page's basic_1 with the barrier
    // blended over it; without the barrier it would be plain basic_1.
    EXPECT_TRUE(
        sameColor(screen.pixelColor(5, 5), test::blend(keyColor("basic_1"), modalBarrierColor())));
    auto* dialog = WidgetGeneralDialog::of(alert);
    const QPoint panelCentre = dialog->panel()->mapTo(&shell, dialog->panel()->rect().center());
    // 960 is half of 1920. QRect::center() rounds down, so a panel 600 wide at x = 660 gives 660 +
    // 299 = 959; the tolerance allows for that.
    EXPECT_LE(std::abs(panelCentre.x() - 960), 2) << "the panel is centred";
    EXPECT_TRUE(sameColor(screen.pixelColor(dialog->panel()->mapTo(&shell, QPoint(25, 25))),
                          dialog->panelColor()));
    // In panel coordinates, so that contains() below can ask for the whole button, not just a part
    // of it, inside the panel.
    const QRect button(alert->primaryButton()->mapTo(dialog->panel(), QPoint()),
                       alert->primaryButton()->size());
    EXPECT_TRUE(dialog->panel()->rect().contains(button)) << "the whole alert fits, unscrolled";

    if (const QString dir = qEnvironmentVariable("GS_SCREENS_DIR"); !dir.isEmpty()) {
      QDir().mkpath(dir);
      EXPECT_TRUE(screen.save(dir + "/shell-alert-" + preset + ".png"));
    }
    // The alert leaves the stack before the next pass sets another host and content.
    locate<ToolsNavigator>()->clearBackStack(home);
    time->advance(1s);
  }
}

}  // namespace
}  // namespace gs
