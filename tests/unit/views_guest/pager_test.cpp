#include "guest_test_support.h"

#include "views/widgets/carousel/widget_pager.h"

namespace gs::test {
namespace {

using std::chrono::milliseconds;

// A turn frame must not build a page: building one (and decoding its picture) can take longer
// than the frame. The neighbours are built a frame after the pager comes to rest.
TEST_F(GuestViewTest, PagerBuildsNeighboursAtRestSoATurnOnlyMovesBuiltPages) {
  std::vector<std::pair<int, double>> builds;  // page built, position of the pager then
  WidgetPager* pager = nullptr;
  WidgetPager view([&](int page) {
    builds.emplace_back(page, pager ? pager->page() : 0.0);
    return new QWidget;
  });
  pager = &view;
  show(view, {400, 300});
  ASSERT_EQ(builds, (std::vector<std::pair<int, double>>{{0, 0.0}})) << "the shown page at once";
  time->advance(kFrame);
  ASSERT_EQ(builds.size(), 2u);
  EXPECT_EQ(builds[1].first, 1) << "its neighbour a frame later";

  builds.clear();
  view.animateToPage(1, milliseconds(500));
  for (int frame = 0; view.page() < 1.0; ++frame) {
    ASSERT_LT(frame, 40);
    time->advance(kFrame);
    EXPECT_TRUE(builds.empty()) << "built at " << builds.front().second;
  }
  time->advance(kFrame);
  ASSERT_EQ(builds.size(), 1u);
  EXPECT_EQ(builds[0], (std::pair<int, double>{2, 1.0}));

  builds.clear();
  view.jumpToPage(5);
  EXPECT_EQ(builds, (std::vector<std::pair<int, double>>{{5, 5.0}})) << "a jump builds its page";
}

}  // namespace
}  // namespace gs::test
