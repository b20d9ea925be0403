/*
 * Tests the navigator's stack together with the routes that animate its pages. Each push returns a
 * task that ends when its page is popped, closed or destroyed, and a TaskProbe watches it. The
 * result arrives at once, while the route fades or slides out afterwards on virtual time.
 */
#include "kit_fixture.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/widgets/designed/fade_route.h"
#include "views/widgets/designed/slide_route.h"

#include <QLabel>

namespace gs {
namespace {

using namespace std::chrono_literals;

class Navigation : public test::KitTest {
 protected:
  void SetUp() override {
    // Registers the navigator looked up on the next line.
    KitTest::SetUp();
    navigator = locate<ToolsNavigator>();
    navigator->setHost(&window);
  }
  std::shared_ptr<ToolsNavigator> navigator;
};

TEST_F(Navigation, PushFadesThePageInAndPopFadesItOutAfterDeliveringTheResult) {
  auto* page = new QLabel("status");
  test::TaskProbe<QVariant> pushed(navigator->push(&window, page));
  // The navigator wraps the page in a route, so the route is the page's parent.
  auto* route = dynamic_cast<FadeRoute*>(page->parentWidget());
  ASSERT_TRUE(route);
  EXPECT_EQ(navigator->routeNames(), QStringList{"QLabel"}) << "named after the page's type";
  EXPECT_DOUBLE_EQ(route->opacity(), 0);
  time->advance(FadeRoute::kDuration / 2);
  EXPECT_GT(route->opacity(), 0.3);
  EXPECT_LT(route->opacity(), 0.7);
  time->advance(FadeRoute::kDuration);
  EXPECT_DOUBLE_EQ(route->opacity(), 1);
  EXPECT_EQ(route->graphicsEffect(), nullptr) << "a shown page paints without the effect";

  navigator->pop(&window, QStringLiteral("done"));
  ASSERT_TRUE(pushed.done());
  EXPECT_EQ(pushed.result(), QVariant(QStringLiteral("done")));
  EXPECT_FALSE(navigator->canPop());
  QPointer<QWidget> leaving(route);
  // The route is deleted only after its fade out, and through a deferred deletion, which is why
  // the next line delivers those events by hand.
  time->advance(FadeRoute::kDuration + 20ms);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(leaving.isNull());
  navigator->pop(&window, 1);  // the home page stays
}

TEST_F(Navigation, SlidingPushMovesThePageInFromTheRight) {
  auto* page = new QLabel("debug");
  test::TaskProbe<QVariant> pushed(navigator->pushCupertino(&window, page));
  ASSERT_TRUE(dynamic_cast<SlideRoute*>(page->parentWidget()));
  // Starts one full window width to the right, just out of sight.
  EXPECT_EQ(page->x(), window.width());
  time->advance(SlideRoute::kDuration);
  EXPECT_EQ(page->geometry(), window.rect());
  navigator->pop(&window);
  time->advance(SlideRoute::kDuration / 2);
  // Halfway through leaving, the page has already moved right again.
  EXPECT_GT(page->x(), 0);
}

TEST_F(Navigation, ClosingALowerPageLeavesTheUpperOne) {
  auto* lower = new QLabel("lower");
  auto* upper = new QLabel("upper");
  test::TaskProbe<QVariant> lowerPush(navigator->push(&window, lower, "connect"));
  test::TaskProbe<QVariant> upperPush(navigator->push(&window, upper, "alert"));
  // Names the page and not the top of the stack, so the lower push ends with 3 while the upper one
  // stays open.
  navigator->close(lower, 3);
  EXPECT_EQ(lowerPush.result(), 3);
  EXPECT_FALSE(upperPush.done());
  EXPECT_EQ(navigator->routeNames(), QStringList{"alert"});
  EXPECT_EQ(navigator->topPage(), upper);
  delete upper;  // a page destroyed elsewhere ends its push too
  EXPECT_TRUE(upperPush.done());
  EXPECT_FALSE(navigator->canPop());
}

}  // namespace
}  // namespace gs
