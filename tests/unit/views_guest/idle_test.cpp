/*
 * Checks the idle screen's carousel of greeting images under virtual time. greet() puts the image
 * list into the application context, WidgetIdle shows it, and advance() drives the turns. The fake
 * source refuses addresses containing "fail", which lets a test follow a failed image out of the
 * context's list and out of the widgets.
 */
#include "guest_test_support.h"

#include "fake_image_source.h"
#include "views/idle/widget_idle.h"
#include "views/widgets/image_cache/widget_network_image.h"

namespace gs::test {
namespace {

class Idle : public GuestViewTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it fills the registry and installs the virtual clock before the
    // image source is replaced.
    GuestViewTest::SetUp();
    source = std::make_shared<FakeImageSource>();
    setDefaultImageSource(source);
  }
  void greet(const Json& images) {
    setContext(Json{{"orderOpened", false}, {"greetingPromoImages", images}});
  }
  static QString shownImage(const WidgetIdle& idle) {
    const int index = idle.carousel()->currentIndex();
    // The carousel gives an index into the context's current list. value() returns an empty string
    // when the index is out of range, so a bad index fails the comparison and does not crash.
    return locate<ServiceAppContext>()->getGreetingPromoImages().value(index);
  }
  std::shared_ptr<FakeImageSource> source;
};

TEST_F(Idle, ImagesTurnEverySixSecondsWithoutEnd) {
  greet({"https://img.invalid/1.png", "https://img.invalid/2.png", "https://img.invalid/3.png"});
  WidgetIdle idle;
  show(idle, {400, 300});
  EXPECT_NE(idle.findChild<QWidget*>("HomeScreen_ScaffoldKey"), nullptr);
  // Three dots of 10, two gaps of 5 and a padding of 5 at both ends make 50.
  EXPECT_EQ(idle.carousel()->indicator()->sizeHint().width(), 50) << "three dots";
  QStringList shown{shownImage(idle)};
  time->advance(std::chrono::milliseconds(5999));
  EXPECT_EQ(shownImage(idle), shown.last()) << "no turn before 6 s";
  time->advance(std::chrono::milliseconds(501));
  shown << shownImage(idle);
  // The wait restarts when the turn passes half way, 250 ms after it began.
  for (int turn = 0; turn < 2; ++turn) {
    // Turns begin at 6000, 12250 and 18500 ms; the samples at 6500, 12800 and 19100 ms fall after
    // each has ended.
    time->advance(std::chrono::milliseconds(6300));
    shown << shownImage(idle);
  }
  EXPECT_EQ(shown, QStringList({"https://img.invalid/1.png", "https://img.invalid/2.png",
                                "https://img.invalid/3.png", "https://img.invalid/1.png"}));
  EXPECT_EQ(idle.carousel()->indicator()->current(), 0);
}

TEST_F(Idle, OneImageHasNoIndicatorButKeepsTurning) {
  greet({"https://img.invalid/1.png"});
  WidgetIdle idle;
  show(idle, {400, 300});
  EXPECT_TRUE(idle.carousel()->indicator()->sizeHint().isEmpty());
  time->advance(std::chrono::milliseconds(6600));  // the turn has ended
  // The pager's page keeps counting up although there is a single image; shownImage still finds
  // index 0.
  EXPECT_EQ(idle.carousel()->pager()->page(), 1);
  EXPECT_EQ(shownImage(idle), "https://img.invalid/1.png");
}

TEST_F(Idle, AFailedImageDropsOutAtOnceAndForGood) {
  greet({"https://img.invalid/1.png", "https://img.invalid/fail.png"});
  WidgetIdle idle;
  show(idle, {400, 300});
  time->advance(std::chrono::milliseconds(6500));  // the failing page comes into view
  QCoreApplication::processEvents();
  // The image is gone from the context itself, so a screen built later will not try it again.
  EXPECT_EQ(locate<ServiceAppContext>()->getGreetingPromoImages(),
            QStringList{"https://img.invalid/1.png"});
  EXPECT_FALSE(logs->linesContaining("Failed show https://img.invalid/fail.png").isEmpty());
  EXPECT_TRUE(idle.carousel()->indicator()->sizeHint().isEmpty()) << "one image left";
  // No page left in the carousel may still hold the failed address.
  for (auto* image : idle.findChildren<WidgetNetworkImage*>()) {
    EXPECT_EQ(image->url(), "https://img.invalid/1.png");
  }
}

TEST_F(Idle, NoImagesDrawNothing) {
  greet(Json::array());
  WidgetIdle idle;
  show(idle, {400, 300});
  // The scaffold is still created, just hidden, so the lookup gives a widget to ask.
  EXPECT_FALSE(idle.findChild<QWidget*>("HomeScreen_ScaffoldKey")->isVisible());
}

}  // namespace
}  // namespace gs::test
