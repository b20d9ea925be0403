/*
 * Checks how a screen size becomes width, height and font factors, and how the size helpers and
 * listeners follow from them. Most tests use a local scale object; only the helper test goes
 * through the registry.
 */
#include "app/services/service_display_scale.h"
#include "design_test_support.h"
#include "support/registry/registry.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace gs {
namespace {

// Factors are screen size over canvas size. 1920 x 1080 on the wide canvas gives 1920 / 1024 =
// 1.875 and 1080 / 768 = 1.40625, and fonts take the smaller one. 1000 x 860 has a ratio of about
// 1.163 and falls to the square canvas.
TEST(ServiceDisplayScale, ChoosesTheNearerCanvasAndScalesByIt) {
  const struct {
    QSizeF screen;
    bool wide;
    double widthFactor, heightFactor, fontFactor;
  } cases[] = {
      {{1920, 1080}, true, 1.875, 1.40625, 1.40625},
      {{1280, 1024}, true, 1.25, 1024.0 / 768, 1.25},
      // Portrait: one column of parts scaled by the width alone.
      {{1080, 1920}, false, 1.40625, 1.40625, 1.40625},
      {{1000, 860}, false, 1000.0 / 768, 860.0 / 768, 860.0 / 768},
      {{1024, 768}, true, 1.0, 1.0, 1.0},
  };
  for (const auto& c : cases) {
    // The pixel ratio may change only the default size; the factors must be the same for both
    // values.
    for (const double ratio : {1.0, 2.0}) {
      ServiceDisplayScale scale;
      scale.init(c.screen, ratio);
      const auto where =
          QStringLiteral("%1x%2 @%3").arg(c.screen.width()).arg(c.screen.height()).arg(ratio);
      EXPECT_EQ(scale.isWideScreen(), c.wide) << qPrintable(where);
      EXPECT_EQ(scale.isPortrait(), c.screen.height() > c.screen.width()) << qPrintable(where);
      EXPECT_DOUBLE_EQ(scale.widthFactor(), c.widthFactor) << qPrintable(where);
      EXPECT_DOUBLE_EQ(scale.heightFactor(), c.heightFactor) << qPrintable(where);
      EXPECT_DOUBLE_EQ(scale.fontFactor(), c.fontFactor) << qPrintable(where);
      EXPECT_EQ(
          scale.defaultSize(),
          (c.wide ? ServiceDisplayScale::kWideCanvas : ServiceDisplayScale::kSquareCanvas) * ratio);
    }
  }
}

// 7/6 lies halfway between the two canvas ratios, 4/3 and 1.
TEST(ServiceDisplayScale, ThresholdBetweenTheCanvasesIsSevenSixths) {
  ServiceDisplayScale scale;
  scale.init(QSizeF(700, 600), 1.0);  // exactly 7/6: a tie goes to 4:3
  EXPECT_TRUE(scale.isWideScreen());
  scale.init(QSizeF(699, 600), 1.0);
  EXPECT_FALSE(scale.isWideScreen());
}

TEST(ServiceDisplayScale, WithoutAWindowTheScaleStaysAsItWas) {
  auto logs = test::captureLogs();
  ServiceDisplayScale scale;
  EXPECT_TRUE(scale.isWideScreen()) << "1024 x 768 before the first measurement";
  scale.init(QSizeF(1920, 1080), 1.0);
  // The cast selects the overload that takes a window.
  scale.init(static_cast<const QWidget*>(nullptr));
  EXPECT_DOUBLE_EQ(scale.widthFactor(), 1.875);
  EXPECT_EQ(logs->matching("Error init context is Null or not mounted").size(), 1);

  QWidget window;
  window.resize(768, 768);
  scale.init(&window);
  EXPECT_FALSE(scale.isWideScreen());
}

TEST(ServiceDisplayScale, ListenersRunInOrderAndMayRemoveOthers) {
  ServiceDisplayScale scale;
  QStringList calls;
  // Declared before the first listener, which captures it by reference, because the real id exists
  // only once the second listener is added.
  ServiceDisplayScale::ListenerId second = 0;
  scale.addListener([&] {
    calls << "first";
    scale.removeListener(second);
  });
  second = scale.addListener([&] { calls << "second"; });
  scale.addListener([&] { calls << "third"; });
  scale.init(QSizeF(1024, 768), 1.0);
  EXPECT_EQ(calls, (QStringList{"first", "third"}));
}

// Horizontal sides use the width factor, 20 * 1.875, and vertical sides the height factor, 20 *
// 1.40625.
TEST(ServiceDisplayScale, SizeHelpersUseTheRegisteredScale) {
  registerServiceDisplayScale();
  locate<ServiceDisplayScale>()->init(QSizeF(1920, 1080), 1.0);
  EXPECT_DOUBLE_EQ(w(20), 37.5);
  EXPECT_DOUBLE_EQ(h(20), 28.125);
  EXPECT_DOUBLE_EQ(f(20), 28.125);
  EXPECT_EQ(allDynamic(20), QMarginsF(37.5, 28.125, 37.5, 28.125));
}

}  // namespace
}  // namespace gs
