/*
 * Lays a frame from a fake Figma server over the real home screen and checks by pixel colour that
 * it covers the page column. The frame has to be registered with the server before its address is
 * set, because setting the address downloads it.
 */
#include "fake_figma_api.h"
#include "home_test_support.h"
#include "support/figma/tools_figma.h"
#include "support/figma/widget_tools_figma.h"
#include "support/registry/registry.h"
#include "test_env.h"
#include "views/home/screen_home.h"

#include <QDir>

namespace gs {
namespace {

class FigmaOverHome : public test::HomeTest {};

// The running home screen in the phone-width column under a downloaded frame.
TEST_F(FigmaOverHome, FrameLiesOverTheHomeScreen) {
  test::FakeFigmaApi api;
  api.addFrame("Home", "1:2", QSize(430, 932), QColor(0, 120, 255));
  auto figma = locate<ToolsFigma>();
  figma->init(test::FakeFigmaApi::kToken, api.baseUrl());
  figma->setFigmaEnabled(true);
  test::runTask(figma->setFigmaUrl("https://www.figma.com/design/Home/Guest?node-id=1-2"));
  auto* home = new ScreenHome;
  WidgetToolsFigma overlay(home);
  overlay.resize(1024, 768);
  overlay.show();
  setFixtureContext("summary_1500.json");
  QCoreApplication::processEvents();
  EXPECT_EQ(home->width(), WidgetToolsFigma::kPageWidth);
  EXPECT_TRUE(overlay.panel()->isVisible());
  const QImage screen = overlay.grab().toImage();
  // x = 512 is the middle of the window, inside the column, and x = 20 lies beside it. The frame
  // has no red, so the column must be less red by more than 60.
  EXPECT_LT(screen.pixelColor(512, 200).red() + 60, screen.pixelColor(20, 200).red())
      << "the blue frame is drawn over the page column, not beside it";
  // The picture is saved just when the variable names a folder; normal runs write nothing.
  if (const QString dir = qEnvironmentVariable("GS_SCREENS_DIR"); !dir.isEmpty()) {
    QDir().mkpath(dir);
    EXPECT_TRUE(screen.save(dir + "/figma-overlay-home-1024x768.png"));
  }
}

}  // namespace
}  // namespace gs
