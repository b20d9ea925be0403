/*
 * Runs the promo bar on virtual time and checks how promotions and recommendations become carousel
 * pages, when those pages turn, which pictures are fetched or decoded, and how recommendation
 * cards are placed. A test builds a bar from generated lists, shows it at a fixed size, then
 * advances `time` or sends mouse events to the carousel's pager. Results are read back from the
 * item at the current index or from the child widgets. Tests that count requests install their
 * fake source before the bar is made, because fetching starts then.
 */
#include "fake_image_source.h"
#include "guest_test_support.h"

#include "support/image_cache/image_decoder.h"
#include "views/promo/widget_promo.h"
#include "views/promo/widget_promo_bar.h"
#include "views/recommendation/widget_recommendation.h"
#include "views/widgets/carousel/widget_carousel.h"

#include <QMouseEvent>
#include <QPointer>

namespace gs::test {
namespace {

class PromoBar : public GuestViewTest {
 protected:
  static QList<Recommendation> recommendations(int count) {
    QList<Recommendation> list;
    for (int i = 0; i < count; ++i) {
      list.append(Recommendation::fromJson(recommendation("dish " + std::to_string(i))));
    }
    return list;
  }
  static QList<Promotion> promotions(int count) {
    QList<Promotion> list;
    for (int i = 0; i < count; ++i) {
      list.append(Promotion::fromJson(promotion("promo " + std::to_string(i))));
    }
    return list;
  }
  // The item the carousel shows now.
  static QString shownPromotion(const WidgetPromoBar& bar) {
    // The index counts items, not the pager's endless pages, so it fits allItems() directly. The
    // bar must hold at least one item; a group of recommendations gives an empty name.
    const auto& item = bar.allItems().at(bar.carousel()->currentIndex());
    const auto* promotion = std::get_if<Promotion>(&item);
    return promotion ? promotion->name() : QString();
  }
  // Sends a whole swipe at once, without moving virtual time, so the caller has to advance `time`
  // for the page to settle. A negative dx pulls the content left, towards the next page.
  static void drag(QWidget* pager, double dx) {
    const QPointF start(pager->width() / 2.0, pager->height() / 2.0);
    const QPointF end = start + QPointF(dx, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, start, Qt::LeftButton, Qt::LeftButton, {});
    // A move names no button of its own and reports the held one in its state; after the release
    // no button is held.
    QMouseEvent move(QEvent::MouseMove, end, end, Qt::NoButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, end, end, Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(pager, &press);
    QCoreApplication::sendEvent(pager, &move);
    QCoreApplication::sendEvent(pager, &release);
  }
};

TEST_F(PromoBar, FiveRecommendationsAndTwoPromotionsMakeFourPagesInOrder) {
  // Recommendations are grouped by four, so five of them take two pages (4 + 1) and the two
  // promotions one page each. std::get throws on an item of the other kind, so a wrong order fails
  // as well.
  const auto items = WidgetPromoBar::buildItems(promotions(2), recommendations(5));
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(std::get<QList<Recommendation>>(items[0]).size(), 4);
  EXPECT_EQ(std::get<QList<Recommendation>>(items[1]).size(), 1);
  EXPECT_EQ(std::get<Promotion>(items[2]).name(), "promo 0");
  EXPECT_EQ(std::get<Promotion>(items[3]).name(), "promo 1");

  WidgetPromoBar bar(promotions(2), recommendations(5));
  show(bar, {400, 400});
  EXPECT_EQ(bar.carousel()->currentIndex(), 0) << "starts on page 10 x 4, item 0";
  const auto cards = bar.findChildren<WidgetRecommendation*>();
  ASSERT_FALSE(cards.isEmpty());
}

TEST_F(PromoBar, PagesTurnEverySixSecondsAndASwipeRestartsTheWait) {
  WidgetPromoBar bar(promotions(3), {});
  show(bar, {400, 400});
  ASSERT_EQ(shownPromotion(bar), "promo 0");

  time->advance(std::chrono::milliseconds(5900));
  EXPECT_EQ(shownPromotion(bar), "promo 0");
  time->advance(std::chrono::milliseconds(700));  // 6 s tick plus the 500 ms turn
  EXPECT_EQ(shownPromotion(bar), "promo 1");

  time->advance(std::chrono::milliseconds(3000));
  // The clock stands at 9.6 s. Sixty percent of the width is more than half a page, enough to go
  // on from "promo 1" to "promo 2".
  drag(bar.carousel()->pager(), -bar.width() * 0.6);
  time->advance(std::chrono::milliseconds(400));  // the swipe settles
  EXPECT_EQ(shownPromotion(bar), "promo 2");
  // The automatic turn due 6 s after the previous one waits for 6 s after the swipe instead.
  time->advance(std::chrono::milliseconds(5000));
  // At 15 s the old rhythm would already have turned at 12 s, while the swipe is just 5.4 s old.
  // The next step ends at 16.5 s, after the new wait and its turn.
  EXPECT_EQ(shownPromotion(bar), "promo 2");
  time->advance(std::chrono::milliseconds(1500));
  EXPECT_EQ(shownPromotion(bar), "promo 0") << "endless: after the last comes the first";
}

// Every banner's file is fetched when the bar is made, but only the pages built (the shown one
// and its neighbours) decode theirs: a bar of many large banners does not hold them all decoded
// in memory.
TEST_F(PromoBar, BannersAreFetchedAheadButDecodedOnlyForBuiltPages) {
  auto source = std::make_shared<FakeImageSource>();
  setDefaultImageSource(source);
  QList<Promotion> banners;
  for (int i = 0; i < 6; ++i) {
    const std::string url = "https://img.invalid/banner-" + std::to_string(i) + ".png";
    banners.append(Promotion::fromJson(promotion("promo " + std::to_string(i), url)));
  }
  WidgetPromoBar bar(banners, {});
  show(bar, {400, 400});
  EXPECT_GE(source->requests, 6) << "every file fetched ahead";
  // Decoding has to be over before the cache is read: otherwise the shown picture might not be
  // there yet, and a missing one would prove nothing.
  imageDecoder()->waitForDone();
  const DecodedImageCache& memory = locate<BaseCacheManager>()->decodedImages();
  EXPECT_TRUE(memory.holds(banners[0].imageUrl())) << "the shown page";
  // In an endless ring of six, item 3 is three steps from item 0 in both directions, so it is no
  // neighbour on either side.
  EXPECT_FALSE(memory.holds(banners[3].imageUrl())) << "three pages away";
}

// Order updates reach the bar many times a minute; unchanged items must not rebuild its pages
// or fetch its pictures again.
TEST_F(PromoBar, TheSameItemsAgainLeaveThePagesAsTheyAre) {
  auto source = std::make_shared<FakeImageSource>();
  setDefaultImageSource(source);
  const QList<Promotion> banners = {
      Promotion::fromJson(promotion("promo 0", "https://img.invalid/banner-0.png")),
      Promotion::fromJson(promotion("promo 1", "https://img.invalid/banner-1.png"))};
  WidgetPromoBar bar(banners, {});
  show(bar, {400, 400});
  // The guarded pointer turns null if the page is destroyed, which is how a rebuild would show
  // below.
  const QPointer<WidgetPromo> shown = bar.findChildren<WidgetPromo*>().value(0);
  const int requests = source->requests;

  bar.setInputs(banners, {});
  EXPECT_TRUE(shown) << "page kept";
  EXPECT_EQ(source->requests, requests) << "nothing fetched again";

  bar.setInputs(banners.mid(1), {});
  EXPECT_EQ(bar.allItems().size(), 1) << "changed items still rebuild";
}

TEST_F(PromoBar, OnePromotionIsOnePageThatCannotBeSwipedAndHasNoIndicator) {
  WidgetPromoBar bar(promotions(1), {});
  show(bar, {400, 400});
  drag(bar.carousel()->pager(), -300);
  // Twenty seconds would hold three automatic turns, and the drag covers 300 of 400 pixels, so
  // either would have moved a bar of several pages.
  time->advance(std::chrono::milliseconds(20000));
  EXPECT_EQ(bar.carousel()->pager()->page(), 0);
  EXPECT_TRUE(bar.carousel()->indicator()->sizeHint().isEmpty());
  const auto cards = bar.findChildren<WidgetPromo*>();
  ASSERT_EQ(cards.size(), 1);
}

// A bar that cannot turn waits for no turn; one that gains a page starts turning.
TEST_F(PromoBar, OnlyABarOfSeveralPagesWaitsToTurn) {
  WidgetPromoBar bar(promotions(1), {});
  show(bar, {400, 400});
  // No value means that nothing at all is pending on the virtual clock. The same check at the end
  // shows that going back to one page also cancels the wait.
  EXPECT_FALSE(time->untilNextTimer().has_value());
  bar.setInputs(promotions(2), {});
  time->advance(std::chrono::milliseconds(6600));
  EXPECT_EQ(shownPromotion(bar), "promo 1");
  bar.setInputs(promotions(1), {});
  EXPECT_FALSE(time->untilNextTimer().has_value());
}

TEST_F(PromoBar, ThreeRecommendationsStandTwoAtTheBottomAndOneTopLeft) {
  WidgetPromoBar bar({}, recommendations(3));
  show(bar, {500, 500});
  auto cards = bar.findChildren<WidgetRecommendation*>();
  // Only the page on screen counts: its neighbours show the same group.
  const QWidget* page = cards.front()->parentWidget();
  // Removing this way keeps the order of the remaining cards, which the indexes below rely on: 0
  // and 1 are the bottom row, 2 is the upper one.
  cards.erase(std::remove_if(cards.begin(), cards.end(),
                             [page](auto* card) { return card->parentWidget() != page; }),
              cards.end());
  ASSERT_EQ(cards.size(), 3);
  const QRect first = cards[0]->geometry();
  const QRect second = cards[1]->geometry();
  const QRect third = cards[2]->geometry();
  EXPECT_EQ(first.top(), second.top());
  EXPECT_LT(first.right(), second.left());
  EXPECT_LT(third.bottom(), first.top()) << "the third card is in the upper row";
  EXPECT_EQ(third.left(), first.left()) << "at the row's left end";
  EXPECT_NEAR(first.width() / double(first.height()), WidgetRecommendation::kGroupRatio, 0.02);
}

TEST_F(PromoBar, OneRecommendationAloneIsCentredInTheSingleLayout) {
  WidgetPromoBar bar({}, recommendations(1));
  show(bar, {500, 500});
  const auto cards = bar.findChildren<WidgetRecommendation*>();
  ASSERT_FALSE(cards.isEmpty());
  const QWidget* card = cards.front();
  const QWidget* group = card->parentWidget();
  // Card geometry is in whole pixels, so the centre may be off by up to one and the ratio by a
  // little.
  EXPECT_NEAR(card->geometry().center().x(), group->width() / 2.0, 1.0);
  EXPECT_NEAR(card->width() / double(card->height()), WidgetRecommendation::kSingleRatio, 0.02);
}

}  // namespace
}  // namespace gs::test
