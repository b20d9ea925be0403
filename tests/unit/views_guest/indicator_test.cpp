/*
 * Checks the slider indicator's three forms, chosen by the number of pages, and the look of its
 * current dot. Sizes and counter text are read from the widget directly; the dot is judged by
 * pixels of a rendered image.
 */
#include "guest_test_support.h"

#include "views/widgets/slider/widget_slider_indicator.h"

namespace gs::test {
namespace {

using SliderIndicator = GuestViewTest;

TEST_F(SliderIndicator, NothingDotsOrCounterByCount) {
  struct Case {
    int count;
    int current;
    QSize size;
    const char* counter;
  };
  // Up to one page shows nothing, two to five show dots, and from six a counter of fixed size.
  // Five dots take 5 * 10 + 4 * 5 + 10 = 80. The index counts from 0 but the text from 1: index 2
  // of 12 reads 3 / 12.
  const Case cases[] = {
      {0, 0, {0, 0}, ""},          {1, 0, {0, 0}, ""},
      {2, 1, {35, 20}, ""},        {5, 4, {80, 20}, ""},
      {6, 0, {50, 20}, "1 / 6"},   {12, 2, {50, 20}, "3 / 12"},
  };
  for (const Case& c : cases) {
    WidgetSliderIndicator indicator(c.count, c.current, 6);
    EXPECT_EQ(indicator.sizeHint(), c.size) << c.count;
    EXPECT_EQ(indicator.counterText(), c.counter) << c.count;
  }
}

TEST_F(SliderIndicator, CurrentDotIsFilledInEveryStyle) {
  for (const char* preset : {"basic", "classic", "modern"}) {
    useDesignConfig({{"preset", preset}});
    WidgetSliderIndicator indicator(3, 1, 6);
    // Shown at exactly its size hint, so the pixel positions below match the dot layout.
    show(indicator, indicator.sizeHint());
    QImage image(indicator.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    indicator.render(&image, {}, {}, QWidget::DrawChildren);
    // Centres of the dots: padding 5, dots 10 wide, 5 apart.
    const QColor current = image.pixelColor(25, 10);
    // The dots cover x 5 to 15, 20 to 30 and 35 to 45: 25 is the middle of the current one, 17
    // lies between the first two.
    const QColor box = image.pixelColor(17, 10);  // the gap between the first two dots
    EXPECT_NE(current, box) << preset;
    EXPECT_EQ(current.alpha(), 255) << preset;
  }
}

}  // namespace
}  // namespace gs::test
