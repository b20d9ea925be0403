/*
 * Checks the look and the lifetime of the message bar shown over the navigator's host. The fixture
 * registers a navigator with a host 420 pixels wide, and the tests read the bar through current().
 * Text lines are located in the pixels of the grabbed bar, and time on screen is measured by
 * advancing a virtual clock.
 */
#include "support/registry/registry.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace gs {
namespace {

using namespace std::chrono_literals;

// The vertical middles of the bands of rows that hold white text (a gap of a few rows, as
// under an accent, stays inside its band).
std::vector<double> textLineMiddles(const QImage& bar) {
  constexpr int kGapBetweenLines = 4;
  std::vector<int> inkedRows;
  for (int y = 0; y < bar.height(); ++y) {
    for (int x = 0; x < bar.width(); ++x) {
      // One pixel with a gray above 200 of 255 is enough to count the row as text.
      if (qGray(bar.pixel(x, y)) > 200) {
        inkedRows.push_back(y);
        break;
      }
    }
  }
  std::vector<double> middles;
  for (std::size_t first = 0, row = 0; row < inkedRows.size(); ++row) {
    // Rows 20, 21, 25 and 40 give the bands 20-25 and 40-40, with middles 22.5 and 40: a step of 4
    // stays in the band, a larger one ends it. A bar without text gives no middles.
    const bool bandEnds =
        row + 1 == inkedRows.size() || inkedRows[row + 1] - inkedRows[row] > kGapBetweenLines;
    if (!bandEnds) continue;
    middles.push_back((inkedRows[first] + inkedRows[row]) / 2.0);
    first = row + 1;
  }
  return middles;
}

class Flushbar : public ::testing::Test {
 protected:
  void SetUp() override {
    time = &test::VirtualTime::install();
    navigator = std::make_shared<ToolsNavigator>();
    Registry::instance().registerInstance<ToolsNavigator>(navigator);
    host.resize(420, 300);
    host.show();
    navigator->setHost(&host);
  }

  test::VirtualTime* time = nullptr;
  std::shared_ptr<ToolsNavigator> navigator;
  QWidget host;
  ToolsFlushbar bar;
};

TEST_F(Flushbar, LinesAreOneAndAHalfTextSizesTallInsideSixteenPixelsOfPadding) {
  struct Case {
    QString text;
    int height;
  };
  const std::vector<Case> cases{
      {"Конфиг обновлен", 16 + 24 + 16},
      {"Не удалось загрузить конфигурацию: сервер не отвечает", 16 + 2 * 24 + 16},
  };
  for (const Case& c : cases) {
    bar.showError(c.text);
    QWidget* shown = bar.current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->geometry(), QRect(0, 0, host.width(), c.height)) << c.text.toStdString();
    const std::vector<double> middles = textLineMiddles(shown->grab().toImage());
    // 32 is the padding above and below together, so a height of 56 means one line and 80 means
    // two.
    ASSERT_EQ(middles.size(), std::size_t((c.height - 32) / 24)) << c.text.toStdString();
    for (std::size_t line = 0; line < middles.size(); ++line) {
      EXPECT_NEAR(middles[line], 16 + 24 * line + 12, 2.5) << c.text.toStdString() << " " << line;
    }
  }
}

TEST_F(Flushbar, StaysSevenSecondsUnlessTapped) {
  bar.showMessage("Конфиг обновлен");
  time->advance(ToolsFlushbar::kDuration - 1ms);
  ASSERT_NE(bar.current(), nullptr);
  time->advance(1ms);
  EXPECT_EQ(bar.current(), nullptr);

  bar.showMessage("Конфиг обновлен");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent() delivers the press before it returns, so the bar must be gone at once, without any
  // time passing.
  QCoreApplication::sendEvent(bar.current(), &press);
  EXPECT_EQ(bar.current(), nullptr);
}

}  // namespace
}  // namespace gs
