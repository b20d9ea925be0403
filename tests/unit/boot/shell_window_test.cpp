/*
 * Resizes the shell window and checks that the scale service already holds the new factor when its
 * listeners run. The factor is the width over 1024, so 1920 gives 1.875.
 */
#include "app/services/service_display_scale.h"
#include "app/shell/shell_window.h"
#include "support/registry/registry.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ShellWindow, EverySizeChangeRescalesBeforeTheContentIsLaidOut) {
  registerServiceDisplayScale();
  auto& window = ShellWindow::instance();
  auto* content = new QWidget;
  window.setContent(content);
  window.show();
  double widthFactorSeenByContent = 0;
  const auto id = locate<ServiceDisplayScale>()->addListener(
      [&] { widthFactorSeenByContent = locate<ServiceDisplayScale>()->widthFactor(); });

  window.resize(1920, 1080);
  // Delivers the events Qt has queued for the resize, without running an event loop.
  QCoreApplication::sendPostedEvents();
  EXPECT_DOUBLE_EQ(locate<ServiceDisplayScale>()->widthFactor(), 1920.0 / 1024.0);
  EXPECT_DOUBLE_EQ(widthFactorSeenByContent, 1920.0 / 1024.0);
  EXPECT_EQ(content->size(), QSize(1920, 1080));

  window.resize(800, 800);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(locate<ServiceDisplayScale>()->isWideScreen());
  // The listener refers to a local variable, so it must go before the test returns.
  locate<ServiceDisplayScale>()->removeListener(id);
  delete &window;
}

}  // namespace
}  // namespace gs
