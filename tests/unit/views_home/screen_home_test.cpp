/*
 * Drives a ScreenHome through contexts, design events, display sizes, taps and a clock that the
 * tests advance by hand, and checks what it shows, keeps and repaints. A context goes through
 * ServiceAppContext and reaches the screen once the event loop turns, while a design event posted
 * on ToolsEventBus must have taken effect when the post returns. The services outlive a single
 * screen, so the loops that show one screen per row clear the context after each row. QPointer and
 * PaintWatch tell a widget that was kept from one that was rebuilt or painted again.
 */
#include "views/home/screen_home.h"
#include "app/services/service_app_context.h"
#include "core/services/event_design_update.h"
#include "fake_image_source.h"
#include "home_test_support.h"
#include "input.h"
#include "paint_watch.h"
#include "support/events/tools_event_bus.h"
#include "support/image_cache/base_cache_manager.h"
#include "support/image_cache/image_decoder.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/home/home_slots.h"
#include "views/order/dialog_payment.h"
#include "views/order/style_keys.h"
#include "views/order/widget_order.h"
#include "views/order/widget_order_line_list.h"
#include "views/widgets/carousel/widget_carousel.h"
#include "views/widgets/designed/widget_app_scaffold.h"
#include "views/widgets/guest/widget_anonym.h"
#include "views/widgets/image_cache/widget_network_image.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <functional>

using namespace std::chrono_literals;

namespace gs {
namespace {

// Every "cost" inside `value` set to `cost`.
void setEveryCost(Json& value, int cost) {
  // The cost is replaced before the descent, so a "cost" that was itself an object or array
  // becomes a plain number and is not searched any further.
  if (value.is_object() && value.contains("cost")) value["cost"] = cost;
  // This check ends the recursion: iterating over a plain number or string in this JSON library
  // yields that same value once, so the loop below would call itself without end.
  if (!value.is_structured()) return;
  for (Json& part : value) setEveryCost(part, cost);
}

// Fixture that adds the two helpers the tests share: one shows a laid-out screen, the other turns
// a context into a candidate for the slideshow.
class HomeScreen : public test::HomeTest {
 protected:
  // The caller owns the screen. In the table tests it is destroyed at the end of each loop pass,
  // so two rows never have their screens alive together.
  std::unique_ptr<ScreenHome> showScreen(QSize size = QSize(1024, 768)) {
    setDisplay(size);
    auto screen = std::make_unique<ScreenHome>();
    screen->resize(size);
    screen->show();
    // The shell measures the shown window again, which rebuilds the screen at its size.
    setDisplay(size);
    // Delivers what showing and measuring have queued, so that callers look at a settled layout.
    QCoreApplication::processEvents();
    return screen;
  }

  // Takes the context by value, so the caller's copy stays unchanged. The flag is Json rather than
  // bool because the cases need three states: true, false and null.
  static Json withImages(Json context, Json orderOpened) {
    context["greetingPromoImages"] = Json::array({"https://cdn.example.com/slide.jpg"});
    context["orderOpened"] = orderOpened;
    return context;
  }
};

// Each row gives one context and the view it must lead to. The two payment rows have different
// causes: one keeps the status "New" and changes only the current screen, the other changes only
// the status.
TEST_F(HomeScreen, DecisionTable) {
  const Json order{{"orderItems", Json::array()}, {"status", "New"}};
  const struct {
    const char* name;
    std::optional<Json> context;
    bool idle;
    bool payment;
    bool promoBar;
    const char* guest;
  } cases[] = {
      {"no context", std::nullopt, false, false, false, "WidgetAnonym"},
      {"closed with images", withImages(test::openOrder(order), nullptr), true, false, false, ""},
      {"not open with images", withImages(test::openOrder(order), false), true, false, false, ""},
      {"open with images", withImages(test::openOrder(order), true), false, false, false,
       "WidgetAnonym"},
      {"payment screen",
       [&] {
         Json c = test::openOrder(order);
         c["currentIikoScreen"] = "OrderPayScreen";
         return c;
       }(),
       false, true, false, "WidgetAnonym"},
      {"closed status", test::openOrder(Json{{"status", "Closed"}, {"client", {{"name", "A"}}}}),
       false, true, false, "WidgetClient"},
      {"recommendations only",
       test::openOrder(Json{{"loyalty", {{"recommendations", Json::array({{{"name", "Tea"}}})}}}}),
       false, false, true, "WidgetAnonym"},
  };
  for (const auto& c : cases) {
    // A row without a context sets nothing, which differs from setting an empty order. It relies
    // on the service holding no context at that moment.
    if (c.context) setContext(*c.context);
    auto screen = showScreen();
    EXPECT_EQ(screen->showsIdle(), c.idle) << c.name;
    EXPECT_EQ(screen->payment() != nullptr, c.payment) << c.name;
    // The columns belong to the working layout, so idle rows skip these checks, and the empty
    // guest name in those rows is never compared.
    if (!c.idle) {
      EXPECT_EQ(screen->promoBar()->isVisible(), c.promoBar) << c.name;
      if (c.promoBar) {
        // The bar takes the column's height below the guest panel.
        const QRect bar = screen->promoBar()->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A guest panel 300
        // high at the top ends at 299 and the bar starts at 300; in a column 768 high the bar then
        // ends at 767.
        EXPECT_EQ(bar.top(), screen->guestPanel()->geometry().bottom() + 1) << c.name;
        EXPECT_EQ(bar.bottom(), screen->leftColumn()->height() - 1) << c.name;
      }
      EXPECT_EQ(screen->guestPanel()->objectName(), c.guest) << c.name;
      EXPECT_NE(screen->order(), nullptr);
    }
    locate<ServiceAppContext>()->clear();
  }
}

// Switches the preset under a screen that is already shown. The expected colour is looked up after
// the switch, so it follows the preset of the current pass.
TEST_F(HomeScreen, WorkingLayoutSitsOnTheScaffoldOfTheStyle) {
  setContext(test::openOrder(Json::object()));
  auto screen = showScreen();
  for (const char* preset : {"basic", "classic", "modern"}) {
    setPreset(preset);
    locate<ToolsEventBus>()->post(EventDesignUpdate{});
    const auto scaffolds = screen->findChildren<WidgetAppScaffold*>("HomeScreen_ScaffoldKey");
    // Exactly one scaffold may be found: a rebuild that left the old one among the screen's
    // children would give two.
    ASSERT_EQ(scaffolds.size(), 1) << preset;
    EXPECT_EQ(scaffolds[0]->background(), styleColor("plain_1", "basic_3", "general")) << preset;
    EXPECT_TRUE(scaffolds[0]->systemBars().has_value()) << preset;
    // Finding a scaffold is not enough, the order has to sit inside it, and order() is asked again
    // because a rebuild may have replaced the widget.
    EXPECT_TRUE(scaffolds[0]->isAncestorOf(screen->order())) << preset;
  }
}

TEST_F(HomeScreen, GuestCardStaysWhileContextsLeaveItsInputsAndIsMadeAnewOtherwise) {
  auto screen = showScreen();
  // Searches anew on each call and returns a QPointer, which turns null when its widget is
  // destroyed. A raw pointer could not prove that, since a new card might be given the same
  // address.
  const auto card = [&] { return QPointer(screen->guestPanel()->findChild<WidgetAnonym*>()); };
  Json order{{"loyalty",
              {{"anonymousGreetingText", "Hello"}, {"anonymousQrData", "https://example.com/a"}}}};
  setContext(test::openOrder(order));
  const auto first = card();
  ASSERT_TRUE(first);

  // The order lines are not an input of the guest card, so the same widget must survive this
  // context.
  order["orderItems"] = Json::array({test::plainLine("Soup", 1, 100)});
  setContext(test::openOrder(order));
  EXPECT_EQ(card(), first) << "a new line leaves the guest card as it is";

  order["loyalty"]["anonymousQrData"] = "https://example.com/b";
  setContext(test::openOrder(order));
  EXPECT_TRUE(first.isNull()) << "new code data makes a new card";
  const auto second = card();
  ASSERT_TRUE(second);
  // No events are processed between the post and the check, so the old card must already be
  // destroyed when post returns.
  locate<ToolsEventBus>()->post(EventDesignUpdate{});
  EXPECT_TRUE(second.isNull()) << "a new design draws the card anew";
  EXPECT_TRUE(card());
}

TEST_F(HomeScreen, ALineAddedDrawsAgainOnlyTheLinesAndTheFiguresItChanges) {
  QFile file(test::fixturePath(QStringLiteral("contexts/home_open_order.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  Json context = Json::parse(file.readAll().toStdString());
  context["order"]["loyalty"]["loyaltyEnabled"] = true;
  context["order"]["loyalty"]["bonusEarnEnabled"] = true;
  setContext(context);
  auto screen = showScreen();
  ASSERT_TRUE(screen->promoBar()->isVisible());
  // The watches are set up only after this, otherwise the end of the opening animations would
  // count as repaints caused by the new line.
  time->advance(3s);  // counters and the scroll at their ends
  QCoreApplication::processEvents();

  test::PaintWatch unchanged;
  for (const char* name : {"orderTitleBar", "orderLoyaltyBoxes", "promotionsBox", "bonusBox",
                           "summaryDiscount", "summaryPoints", "summaryAmountCaption"}) {
    QWidget* part = screen->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(part, nullptr) << name;
    unchanged.watch(part);
  }
  unchanged.watch(screen->guestPanel());
  unchanged.watch(screen->promoBar());
  test::PaintWatch changed;
  // A scroll area draws its content on its viewport, a child that Qt names
  // "qt_scrollarea_viewport". That is the name looked for below.
  changed.watch(screen->order()->lineList()->viewport());
  changed.watch(screen->findChild<QWidget*>(QStringLiteral("summaryAmount")));

  // The same Json is extended by one line and set again, so any repaint comes from that line and
  // from the amount it adds.
  context["order"]["orderItems"].push_back(test::plainLine("Tea", 1, 50));
  setContext(context);
  QCoreApplication::processEvents();
  // The watch sees paints at all: the new line and the new order amount are drawn.
  EXPECT_TRUE(changed.painted.contains("qt_scrollarea_viewport"));
  EXPECT_TRUE(changed.painted.contains("summaryAmount"));
  EXPECT_TRUE(unchanged.painted.isEmpty()) << unchanged.painted.join(", ").toStdString();
}

TEST_F(HomeScreen, ALineAddedToALongOrderMovesWhatWasDrawnOfTheOthers) {
  QFile file(test::fixturePath(QStringLiteral("contexts/order_100_lines.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  Json context = Json::parse(file.readAll().toStdString());
  // A reference into the context, not a copy: cutting the list here and pushing to it later both
  // change what setContext receives.
  Json& items = context["order"]["orderItems"];
  // Amounts within the price column's minimum, which the cells of a long order keep (its lines
  // are not all drawn, so its cycle does not complete): the column stays as it was.
  setEveryCost(items, 10);
  const Json added = items[30];
  items = Json(items.begin(), items.begin() + 30);
  setContext(context);
  auto screen = showScreen();
  // Advances the clock, then sends the window the event on which Qt paints its pending regions, so
  // the frame is drawn at a known point in the test.
  const auto drawFrame = [&] {
    time->advance(3s);  // counters and the scroll at their ends
    QEvent frame(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(screen.get(), &frame);
  };
  drawFrame();
  WidgetOrderLineList* list = screen->order()->lineList();
  ASSERT_GT(list->maxScrollOffset(), 0);
  // The list must be longer than its view and scrolled to the end. Only then does a new line push
  // the others up, which is the movement under test.
  ASSERT_EQ(list->scrollOffset(), list->maxScrollOffset());
  QWidget* kept = list->builtLine(28);  // in view before and after, and not the last line
  ASSERT_NE(kept, nullptr);
  test::PaintWatch keptLine;
  keptLine.watchInside(kept);
  QWidget* wasLast = list->builtLine(29);  // gains its gap below, nothing else
  ASSERT_NE(wasLast, nullptr);
  test::PaintWatch wasLastLine;
  wasLastLine.watchInside(wasLast);

  items.push_back(added);
  setContext(context);
  QCoreApplication::processEvents();
  drawFrame();
  ASSERT_EQ(list->builtLine(28), kept);
  EXPECT_EQ(list->scrollOffset(), list->maxScrollOffset());
  EXPECT_TRUE(keptLine.painted.isEmpty()) << keptLine.painted.join(", ").toStdString();
  ASSERT_EQ(list->builtLine(29), wasLast);
  EXPECT_FALSE(wasLastLine.painted.contains(QStringLiteral("productRow")))
      << wasLastLine.painted.join(", ").toStdString();
  // What the window shows is what a fresh drawing of the screen shows.
  const QImage shown = screen->screen()->grabWindow(screen->winId()).toImage();
  // One side is what stands in the window, the other is rendered afresh, so pixels moved to the
  // wrong place show up as a difference. Both are converted because images of different formats do
  // not compare equal.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
            screen->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(HomeScreen, TheSlideshowKeepsItsPagesForTheSameImagesAndIsMadeAnewForANewDesign) {
  auto images = std::make_shared<test::FakeImageSource>();
  // Set before the context and the screen, so that the slideshow's pictures come from the fake
  // source from the start.
  setDefaultImageSource(images);
  const Json idle = withImages(test::openOrder(Json::object()), false);
  setContext(idle);
  auto screen = showScreen();
  // Both pointers empty themselves on destruction, so the checks below tell pages that were kept
  // from pages made again with the same pictures.
  const QPointer<HomeSlot> slideshow = screen->idle();
  const QPointer<WidgetNetworkImage> page = slideshow->findChild<WidgetNetworkImage*>();
  ASSERT_TRUE(page);
  setContext(idle);
  EXPECT_TRUE(page) << "the same images keep their pages";
  locate<ToolsEventBus>()->post(EventDesignUpdate{});
  EXPECT_TRUE(slideshow.isNull()) << "a new design draws the slideshow anew";
  EXPECT_TRUE(screen->showsIdle());
}

// Between two turns of the slideshow, and on an order nothing changes, the display draws nothing
// and wakes for nothing.
TEST_F(HomeScreen, SettledScreensDrawNothingAndWakeNoSoonerThanTheirNextChange) {
  auto images = std::make_shared<test::FakeImageSource>();
  setDefaultImageSource(images);
  Json slideshow{{"orderOpened", false}, {"greetingPromoImages", Json::array()}};
  for (int i = 1; i <= 5; ++i) {
    slideshow["greetingPromoImages"].push_back("https://img.invalid/slide" + std::to_string(i) +
                                               ".png");
  }
  QFile file(test::fixturePath(QStringLiteral("contexts/home_open_order.json")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const struct {
    const char* name;
    Json context;
    // Up to the next turn of the slideshow; the order has none.
    milliseconds quiet;
    bool turns;
  } cases[] = {
      {"slideshow of five", slideshow, 5s, true},
      {"order with one promotion", Json::parse(file.readAll().toStdString()), 60s, false},
  };
  // Each case is brought to rest, must stay unpainted for its quiet time, and is then given one
  // more second in which only the slideshow may paint.
  for (const auto& c : cases) {
    setContext(c.context);
    auto screen = showScreen();
    // Through the first turn (at 6 s, 500 ms long), with every picture decoded.
    time->advance(WidgetCarousel::kPagePeriod + WidgetCarousel::kTurnDuration + 4 * kFrame);
    // Waiting lets the decoder finish, and processing events lets the screen take the pictures.
    // The second round covers decoding that was started while the first round's events ran.
    for (int round = 0; round < 2; ++round) {
      imageDecoder()->waitForDone();
      QCoreApplication::processEvents();
    }
    // With no timer pending there is no value, and the maximum stands in for it, so a screen that
    // never wakes passes as well.
    EXPECT_GE(time->untilNextTimer().value_or(milliseconds::max()), c.quiet) << c.name;
    test::PaintWatch paints;
    paints.watchInside(screen.get());
    time->advance(c.quiet);
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.painted.isEmpty()) << c.name << ": " << paints.painted.join(", ").toStdString();
    // The clock stood at 6.5 s plus four frames after the first turn and 5 s later is just past
    // 11.5 s. This second carries it beyond 12.5 s, so the turn at 12.25 s falls inside it.
    time->advance(1s);  // the slideshow's next turn began at 12.25 s
    // The list was empty one check earlier, so whatever it holds now was painted in the last
    // second. For the order it must still be empty.
    EXPECT_EQ(!paints.painted.isEmpty(), c.turns) << c.name;
    locate<ServiceAppContext>()->clear();
  }
}

TEST_F(HomeScreen, PagesOpenedOnTheScreenStayAboveTheLayersItMakesAgain) {
  auto screen = showScreen();
  auto navigator = locate<ToolsNavigator>();
  navigator->setHost(screen.get());
  auto* page = new QLabel(QStringLiteral("status"));
  test::TaskProbe<QVariant> pushed(navigator->push(screen.get(), page));
  // Asks which widget is hit at the centre of the screen rather than comparing the order of
  // children, so any layer covering the page there makes the check fail.
  const auto pageOnTop = [&] {
    const QWidget* hit = screen->childAt(screen->rect().center());
    return hit == page || page->isAncestorOf(hit);
  };
  const Json order{{"orderItems", Json::array()}};
  Json paying = test::openOrder(order);
  paying["currentIikoScreen"] = "OrderPayScreen";
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"working layout", [&] { setContext(test::openOrder(order)); }},
      {"payment overlay", [&] { setContext(paying); }},
      {"new design", [] { locate<ToolsEventBus>()->post(EventDesignUpdate{}); }},
      {"slideshow", [&] { setContext(withImages(test::openOrder(order), false)); }},
  };
  // The steps run on one screen and build on each other: the new design, for example, arrives
  // while the payment context is still set.
  for (const auto& c : changes) {
    c.change();
    EXPECT_TRUE(pageOnTop()) << c.name;
  }
  // Takes the page off while its host screen is still alive. Locals are destroyed in reverse
  // order, so the probe of the push goes before the screen does.
  navigator->clearBackStack(screen.get());
}

TEST_F(HomeScreen, FailedGreetingImagesLeaveTheWorkingLayout) {
  setContext(withImages(test::openOrder(Json::object()), false));
  auto screen = showScreen();
  ASSERT_TRUE(screen->showsIdle());
  // This is the single address that withImages puts in, so once it is marked as failed the
  // slideshow has nothing left to show. The same context, set again, must now give the working
  // layout.
  locate<ServiceAppContext>()->addFailedImageUrl("https://cdn.example.com/slide.jpg");
  setContext(withImages(test::openOrder(Json::object()), false));
  EXPECT_FALSE(screen->showsIdle());
  EXPECT_NE(screen->order(), nullptr);
}

TEST_F(HomeScreen, ContextsArrivingFasterThanTheLoopTurnsAreShownByOneRebuildOfTheNewest) {
  setContext(test::openOrder(Json::object()));
  auto screen = showScreen();
  // Showing the screen has already logged its own layout. Without this the last check would find
  // that line.
  logs->messages.clear();
  auto service = locate<ServiceAppContext>();
  // The contexts go straight to the service, with no event processing in between, so all three are
  // waiting when the loop turns. The first two call for the working layout and only the third for
  // the slideshow.
  service->setContext(AppContext::fromJson(test::openOrder(Json::object())));
  service->setContext(AppContext::fromJson(test::openOrder(Json::object())));
  service->setContext(AppContext::fromJson(withImages(test::openOrder(Json::object()), false)));
  EXPECT_FALSE(screen->showsIdle()) << "nothing is rebuilt before the loop turns";
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(screen->showsIdle());
  EXPECT_TRUE(logs->messages.filter("ScreenParams").isEmpty())
      << "the older contexts were not laid out one by one";
}

// The wide canvas gives the left column 540 of 1024 pixels, about 0.527, and the square one gives
// it half. The tolerance of 0.01 allows about 10 and 8 pixels.
TEST_F(HomeScreen, ColumnsShareTheWidthByTheCanvas) {
  const struct {
    QSize size;
    double leftShare;
    const char* log;
  } cases[] = {
      {QSize(1024, 768), 540.0 / 1024,
       "ScreenParams isWideScreen[true] width[1024.0] height[768.0]"},
      {QSize(800, 800), 0.5, "ScreenParams isWideScreen[false] width[800.0] height[800.0]"},
  };
  for (const auto& c : cases) {
    auto screen = showScreen(c.size);
    const double share = static_cast<double>(screen->leftColumn()->width()) / c.size.width();
    EXPECT_NEAR(share, c.leftShare, 0.01) << c.size.width();
    // The size is part of the text, so each case matches only its own line, and exactly one is
    // expected although showScreen sets the display twice.
    EXPECT_EQ(logs->messages.filter(QString::fromLatin1(c.log)).size(), 1) << c.log;
  }
}

TEST_F(HomeScreen, PortraitPutsTheGuestBandAboveTheOrderAndTurnsBack) {
  setContext(test::openOrder(Json{
      {"client", {{"name", "Анна"}}},
      {"loyalty", {{"recommendations", Json::array({{{"name", "Tea"}}})}}}}));
  auto screen = showScreen(QSize(1080, 1920));
  const QWidget* band = screen->leftColumn();
  EXPECT_EQ(band->objectName(), "homeGuestBand");
  // The band's own height is used on the expected side, so this fixes only its position and its
  // full width. The height is checked against the card's size hint below.
  EXPECT_EQ(band->geometry(), QRect(0, 0, 1080, band->height()));
  // The card is whole in the band, beside the promotions, and takes the larger share.
  const QRect guest = screen->guestPanel()->geometry();
  const QRect promotions = screen->promoBar()->geometry();
  EXPECT_EQ(guest.top(), 0);
  EXPECT_GE(band->height(), screen->guestPanel()->sizeHint().height());
  EXPECT_EQ(promotions.left(), guest.right() + 1);
  // Three fifths of 1080 is 648, so with the tolerance a guest width of 647 to 649 passes.
  EXPECT_NEAR(guest.width(), 1080 * 3 / 5, 1);
  // The order takes the whole width below the band, down to the bottom.
  EXPECT_EQ(screen->order()->geometry(), QRect(0, band->height(), 1080, 1920 - band->height()));

  // The window is resized before the display is announced, because the announcement makes the
  // shell measure the window as it stands.
  screen->resize(1920, 1080);
  setDisplay(QSize(1920, 1080));
  EXPECT_EQ(screen->leftColumn()->objectName(), "homeLeftColumn");
  EXPECT_EQ(screen->order()->height(), 1080);
}

TEST_F(HomeScreen, DoubleTapShowsServiceButtonsForFiveSeconds) {
  auto screen = showScreen();
  // The pointer is used again after the buttons appear and disappear, so toggling them must not
  // replace the order's widgets.
  auto* settings = screen->order()->findChild<QWidget*>("orderSettingsButton");
  // A double tap on a line of the order reaches the screen.
  const QPoint inOrder(900, 400);
  // The event goes to the deepest widget under the point, in that widget's own coordinates, so it
  // has to travel up through the parents to reach the screen.
  QWidget* target = screen->childAt(inOrder);
  ASSERT_NE(target, nullptr);
  QMouseEvent tap(QEvent::MouseButtonDblClick, QPointF(target->mapFrom(screen.get(), inOrder)),
                  QPointF(screen->mapToGlobal(inOrder)), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &tap);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(screen->serviceButtonsVisible());
  EXPECT_TRUE(settings->isVisible());
  time->advance(4990ms);
  EXPECT_TRUE(screen->serviceButtonsVisible());
  // Together with the step before this makes exactly 5000 ms: the buttons are still there at 4990
  // and gone at 5000.
  time->advance(10ms);
  EXPECT_FALSE(screen->serviceButtonsVisible());
  EXPECT_FALSE(settings->isVisible());

  // A second double tap within the five seconds hides them at once; no timer fires later.
  screen->onDoubleTap();
  time->advance(3s);
  screen->onDoubleTap();
  EXPECT_FALSE(screen->serviceButtonsVisible());
  time->advance(3s);
  screen->onDoubleTap();
  // Counted from the first of these taps, they show at 0 s, hide at 3 s, show at 6 s and are
  // checked at 10 s, before the new period ends at 11 s. A timer started by the hiding tap would
  // fire at 8 s and fail the check.
  time->advance(4s);
  EXPECT_TRUE(screen->serviceButtonsVisible());
}

// Whatever part of the working layout takes the taps (the carousel does), a double tap there
// toggles the buttons exactly once.
TEST_F(HomeScreen, DoubleTapAnywhereOnTheWorkingLayoutTogglesTheButtonsOnce) {
  auto screen = showScreen();
  setFixtureContext("home_open_order.json");
  ASSERT_TRUE(screen->promoBar()->isVisible());
  const QWidget* promoBar = screen->promoBar();
  const QPoint onCarousel = promoBar->mapTo(screen.get(), promoBar->rect().center());
  // The points lie on the carousel, in the order column and at the top of the left column. A tap
  // handled twice would toggle back at once, so the first check of the pair would fail.
  for (const QPoint at : {onCarousel, QPoint(900, 400), QPoint(100, 50)}) {
    test::doubleClick(screen.get(), at);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(screen->serviceButtonsVisible()) << at.x() << "," << at.y();
    test::doubleClick(screen.get(), at);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(screen->serviceButtonsVisible()) << at.x() << "," << at.y();
  }
}

TEST_F(HomeScreen, RebuildsOnEventsAndReleasesItsSubscriptions) {
  auto bus = locate<ToolsEventBus>();
  // Compared as a difference, because others may already be subscribed to the bus before the
  // screen exists.
  const std::size_t before = bus->subscriberCount();
  auto screen = showScreen();
  EXPECT_EQ(bus->subscriberCount(), before + 3);  // design, context and start payload
  setFixtureContext("summary_1500.json");
  EXPECT_EQ(test::textOf(screen->order(), "orderTitle"), "ЗАКАЗ 7");
  screen.reset();
  EXPECT_EQ(bus->subscriberCount(), before);
  // The screen is destroyed by now. The design event and the new display scale are sent to show
  // that neither still calls into it; the scale is tried separately because the bus count says
  // nothing about it.
  bus->post(EventDesignUpdate{});
  locate<ServiceDisplayScale>()->init(QSizeF(1024, 768), 1.0);
}

TEST_F(HomeScreen, DeveloperPayload) {
  auto screen = showScreen();
  Json payload = screen->onDebugTap();
  // The text is compared exactly, so the keys must keep this order, which is not alphabetical, and
  // missing parts must appear as null rather than be left out.
  EXPECT_EQ(payload.dump(),
            R"({"terminalId":"","config":null,"context":null,"startPayloadData":null})");
  setFixtureContext("summary_1500.json");
  // The payload is built at the time of the call: the same screen now reports the context set
  // after the first call.
  payload = screen->onDebugTap();
  EXPECT_EQ(payload["context"]["order"]["number"], "7");
}

}  // namespace
}  // namespace gs
