/*
 * Checks the order panel from single lines up to whole orders: texts, the shared price column,
 * reuse of line widgets, and scrolling. Prices are measured in cycles: the controller is told how
 * many to expect, each drawn price reports its width at the end of the frame, and when the count
 * is reached all price cells take one common width. So tests draw first, then advance virtual
 * time, then compare. draw() makes a line on its own with the fixture's controller, while
 * showLines() sends an order through a whole panel, which has its own controller.
 */
#include "app/models/order_item.h"
#include "home_test_support.h"
#include "input.h"
#include "test_env.h"
#include "views/order/order_line_row.h"
#include "views/order/widget_order.h"
#include "views/order/widget_order_item.h"
#include "views/order/widget_order_item_price_width_controller.h"
#include "views/order/widget_order_line_list.h"

#include "core/ui/display_scale.h"

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QScroller>

#include <algorithm>
#include <set>

using namespace std::chrono_literals;

namespace gs {
namespace {

class OrderLines : public test::HomeTest {
 protected:
  // One line drawn on its own, as the first and last of its list.
  std::unique_ptr<WidgetOrderItem> draw(const Json& line) {
    return std::make_unique<WidgetOrderItem>(OrderItem::fromJson(line), true, true, controller);
  }

  // The panel configured for an open order of `lines` as the home screen does it, after the
  // end of the frame and the layouts.
  void showLines(WidgetOrder& panel, const Json& lines) {
    setContext(test::openOrder(Json{{"number", "12"}, {"orderItems", lines}}));
    panel.configure(false);
    // Advancing by nothing still fires what is due at the end of the frame, the price measuring;
    // the events after it carry out the layouts.
    time->advance(0ms);
    QCoreApplication::processEvents();
  }

  static std::unique_ptr<WidgetOrder> shownPanel() {
    auto panel = std::make_unique<WidgetOrder>();
    panel->resize(484, 768);
    panel->show();
    return panel;
  }

  // A snapshot of the line widgets by position. An entry is null for a line not built, and turns
  // null later when its widget is destroyed.
  static std::vector<QPointer<QWidget>> builtLines(const WidgetOrder& panel) {
    std::vector<QPointer<QWidget>> lines;
    for (int i = 0; i < panel.lineList()->lineCount(); ++i) {
      lines.emplace_back(panel.lineList()->builtLine(i));
    }
    return lines;
  }

  // Counts the completed measuring cycles of the controller below.
  int completions = 0;
  WidgetOrderItemPriceWidthController controller{[this] { ++completions; }};
};

TEST_F(OrderLines, NamesLoseTheirBracketedPartsAndAreUpperCased) {
  const struct {
    const char* name;
    const char* shown;
  } cases[] = {
      {"Pizza [large] Margherita", "PIZZAMARGHERITA"},
      {"  [combo] Soup of the day [hot]", "SOUP OF THE DAY"},
      {"Tea (green)", "TEA (GREEN)"},
  };
  for (const auto& c : cases) {
    // A bracketed part goes together with the spaces around it, so "Pizza [large] Margherita"
    // closes up to one word. Round brackets are left alone.
    EXPECT_EQ(WidgetOrderItem::displayName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown))
        << c.name;
  }
}

TEST_F(OrderLines, QuantitiesAndModifierAmounts) {
  const struct {
    Json quantity;
    QStringList productQuantity;
  } cases[] = {{1, {}}, {"1.00", {}}, {2, {"2"}}, {0.5, {"0.50"}}};
  // A quantity of one is not shown, whether it comes as a number or as the text "1.00"; a fraction
  // is shown with two decimals.
  for (const auto& c : cases) {
    const auto item = draw(test::plainLine("Soup", c.quantity, 100));
    EXPECT_EQ(test::textsOf(item.get(), "orderItemQuantity"), c.productQuantity)
        << c.quantity.dump();
  }

  const auto item = draw(
      test::plainLine("Burger", 1, 420, Json::array(),
                      Json::array({test::modifier("Bacon", 1, 30), test::modifier("Onion", 1, 0),
                                   test::modifier("Note [kitchen]", 0, 0)})));
  // Unlike a dish name, a modifier's name keeps its bracketed part.
  EXPECT_EQ(test::textsOf(item.get(), "modifierName"),
            (QStringList{"BACON", "ONION", "NOTE [KITCHEN]"}));
  // Three names but two quantities and two prices: the note has quantity 0 and shows its name
  // alone. The free onion shows "0" without a plus sign.
  EXPECT_EQ(test::textsOf(item.get(), "modifierQuantity"), (QStringList{"1", "1"}));
  EXPECT_EQ(test::textsOf(item.get(), "modifierPrice"), (QStringList{"+ 30", "0"}));
  EXPECT_EQ(test::textsOf(item.get(), "orderItemPrice"), QStringList{"420"});
  EXPECT_EQ(test::textsOf(item.get(), "currency").value(0), QString(QChar(0x00A0)) + "₽");
}

TEST_F(OrderLines, PlainLineShowsProductModifiersInOneBlockCompoundLineItsTwoHalves) {
  const auto plain = draw(test::plainLine(
      "Burger", 1, 420,
      Json::array({test::modifier("Bacon", 1, 60), test::modifier("Cheese", 1, 40)})));
  EXPECT_EQ(test::textsOf(plain.get(), "orderModifiersTitle"), QStringList{"Добавки"});
  EXPECT_EQ(test::textsOf(plain.get(), "modifierName"), (QStringList{"BACON", "CHEESE"}));

  Json compound = test::plainLine("Margherita half", 1, 340,
                                  Json::array({test::modifier("Double cheese", 1, 90)}),
                                  Json::array({test::modifier("Cheese crust", 1, 120)}));
  // The second half is what makes the line compound.
  compound["secondary"] = {
      {"name", "Pepperoni half"}, {"quantity", 1}, {"price", 390}, {"cost", 390}};
  const auto item = draw(compound);
  // The first name appears twice, once as the heading of the whole line and once for its own half.
  EXPECT_EQ(test::textsOf(item.get(), "orderItemName"),
            (QStringList{"MARGHERITA HALF", "MARGHERITA HALF", "PEPPERONI HALF"}));
  EXPECT_EQ(test::textsOf(item.get(), "orderItemPrice"), (QStringList{"340", "390"}));
  // The crust belongs to the whole line and comes before the cheese, which belongs to the first
  // half.
  EXPECT_EQ(test::textsOf(item.get(), "modifierName"),
            (QStringList{"CHEESE CRUST", "DOUBLE CHEESE"}));
}

TEST_F(OrderLines, PriceColumnAlignsAfterTheMeasuringCycle) {
  controller.setExpectedCount(3);
  // The items are held here because a price is measured at the end of the frame, and a line
  // destroyed before that would not count.
  std::vector<std::unique_ptr<WidgetOrderItem>> items;
  for (const Json& cost : {Json(5), Json(1234567.5), Json(80)}) {
    items.push_back(draw(test::plainLine("Dish", 1, cost)));
  }
  // Drawing alone measures nothing; the cycle completes when the frame ends.
  EXPECT_FALSE(controller.fullCreated());
  time->advance(0ms);
  ASSERT_TRUE(controller.fullCreated());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(logs->messages.filter("Orders fullCreated maxWidth[").size(), 1);
  const double common = *controller.width();
  // The long amount must exceed the minimum of 70, or the column would not show that it was
  // measured.
  EXPECT_GT(common, w(70));

  // The rebuild after completion gives every price the common width; its measurements are
  // ignored.
  items.clear();
  for (const Json& cost : {Json(5), Json(80)})
    items.push_back(draw(test::plainLine("Dish", 1, cost)));
  time->advance(0ms);
  // Still the three of the completed cycle: the two new prices were not added to make five.
  EXPECT_EQ(controller.measuredCount(), 3);
  for (const auto& item : items) {
    EXPECT_EQ(item->findChild<OrderLineRow*>("productRow")->priceColumnWidth(), qRound(common));
  }

  controller.reset();
  EXPECT_FALSE(controller.width().has_value());
  EXPECT_EQ(controller.expectedCount(), 0);
}

// A long name wraps in the width the quantity and the price leave it; those stay on its first
// line, the price against the right edge, and the row is as tall as the wrapped name.
TEST_F(OrderLines, ALongNameWrapsBesideTheQuantityAndThePrice) {
  const auto item =
      draw(test::plainLine("Grilled salmon steak with lemon butter and herbs", 2, "1234.50"));
  item->resize(320, item->heightForWidth(320));
  // The item is never shown, so its layout has to be run by hand before positions are read.
  item->layout()->activate();
  const auto* row = item->findChild<OrderLineRow*>("productRow");
  ASSERT_NE(row, nullptr);
  // One text per role is kept, which is enough as this row has a single name, quantity, amount and
  // currency.
  QMap<QString, PaintedText> texts;
  for (const PaintedText& text : row->paintedTexts()) texts.insert(text.role, text);
  const QRectF name = texts["orderItemName"].box;
  const QRectF quantity = texts["orderItemQuantity"].box;
  const QRectF currency = texts["currency"].box;
  for (const PaintedText& text : texts) EXPECT_TRUE(text.fits) << text.role.toStdString();
  EXPECT_GE(name.height(), 2 * quantity.height()) << "the name wraps";
  EXPECT_LT(name.right(), quantity.left());
  EXPECT_LT(quantity.right(), texts["orderItemPrice"].box.left());
  // Equal tops put the quantity on the name's first line, not in the middle of the wrapped block.
  EXPECT_EQ(quantity.top(), name.top());
  EXPECT_EQ(currency.right(), row->width());
  EXPECT_EQ(row->height(), name.height());
}

TEST_F(OrderLines, CycleCountsLineModifiersButNotProductModifiers) {
  const Json order{
      {"orderItems", Json::array({test::plainLine(
                         "A", 1, 10, Json::array({test::modifier("x", 1, 1)}),
                         Json::array({test::modifier("y", 1, 1), test::modifier("z", 0, 0)}))})}};
  // Counted are the product and the line modifiers "y" and "z", 1 + 2 = 3. "x" is left out, and
  // "z" counts although its quantity is 0.
  EXPECT_EQ(WidgetOrder::expectedPriceCells(Order::fromJson(order)), 3);
  // Drawn prices: the product, "x" and "y"; "z" has no quantity. Three of three complete.
  controller.setExpectedCount(3);
  const auto item = draw(order["orderItems"][0]);
  time->advance(0ms);
  EXPECT_TRUE(controller.fullCreated());
}

TEST_F(OrderLines, PricesRemovedBeforeTheirFrameAreNotMeasured) {
  controller.setExpectedCount(1);
  // The line is destroyed at once, before the frame in which its price would have been measured,
  // so the cycle stays open at 0 of 1.
  draw(test::plainLine("Dish", 1, 10)).reset();
  time->advance(0ms);
  EXPECT_EQ(controller.measuredCount(), 0);
  EXPECT_FALSE(controller.fullCreated());
}

TEST_F(OrderLines, PanelShowsNumberFollowsNewestLineAndBuildsOnlyLinesNearView) {
  setFixtureContext("order_100_lines.json");
  WidgetOrder panel;
  panel.resize(484, 768);
  panel.show();
  QCoreApplication::processEvents();
  panel.configure(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(test::textOf(&panel, "orderTitle").startsWith("ЗАКАЗ"));
  WidgetOrderLineList* list = panel.lineList();
  EXPECT_EQ(list->lineCount(), 100);
  // Of 100 lines just those in or near the view have widgets; 40 is a generous upper limit, not
  // the exact number.
  EXPECT_LT(list->builtLineCount(), 40);
  ASSERT_GT(list->maxScrollOffset(), 0);
  // The list does not jump while the panel is being configured; it goes to the newest line once
  // time moves on.
  EXPECT_EQ(list->scrollOffset(), 0);
  time->advance(100ms);
  time->advance(16ms);  // the frame before the run starts
  EXPECT_EQ(list->scrollOffset(), list->maxScrollOffset());
  // Reaching the end must not leave widgets behind for all the lines passed on the way.
  EXPECT_LT(list->builtLineCount(), 40);
}

TEST_F(OrderLines, RebuildMakesTheLinesInViewAndTheNearOnesAFrameLater) {
  setFixtureContext("order_100_lines.json");
  WidgetOrder panel;
  panel.resize(484, 768);
  panel.show();
  QCoreApplication::processEvents();
  WidgetOrderLineList* list = panel.lineList();
  time->advance(kFrame);
  // The number of widgets once the lines near the view are built too, used below as the full
  // amount.
  const int nearView = list->builtLineCount();

  // A new order: every line is made again.
  const QList<OrderItem> lines = WidgetOrder::currentOrder().orderItems();
  // Emptying the list first drops the old widgets; setting equal lines directly would keep them
  // and build nothing.
  list->setLines({});
  list->setLines(lines);
  const int inView = list->builtLineCount();
  EXPECT_GT(inView, 0);
  EXPECT_LT(inView, nearView) << "the frame of a rebuild makes only what it shows";
  time->advance(kFrame);
  EXPECT_EQ(list->builtLineCount(), nearView);
}

TEST_F(OrderLines, LinesLeftAsTheyWereKeepTheirWidgetsAndCountInTheNewCycle) {
  const Json soup = test::plainLine("Soup", 1, 100);
  const Json tea =
      test::plainLine("Tea", 1, 50, Json::array(), Json::array({test::modifier("Lemon", 1, 10)}));
  const Json dearerTea =
      test::plainLine("Tea", 1, 60, Json::array(), Json::array({test::modifier("Lemon", 1, 10)}));
  const Json cake = test::plainLine("Cake", 1, 120);
  const Json bread = test::plainLine("Bread", 1, 20);
  auto panel = shownPanel();
  showLines(*panel, Json::array({soup, tea, cake}));
  // Each step starts from the one before; -1: the line is made anew.
  const struct {
    const char* change;
    Json lines;
    std::vector<int> keptFrom;
  } steps[] = {
      // The line that was last keeps its widget and gets its bottom gap.
      {"a line added", Json::array({soup, tea, cake, bread}), {0, 1, 2, -1}},
      {"a line changed", Json::array({soup, dearerTea, cake, bread}), {0, -1, 2, 3}},
      {"the first line removed", Json::array({dearerTea, cake, bread}), {-1, 2, 3}},
      {"nothing changed", Json::array({dearerTea, cake, bread}), {0, 1, 2}},
      {"two equal lines", Json::array({dearerTea, cake, cake, bread}), {0, 1, -1, 2}},
  };
  for (const auto& step : steps) {
    const auto before = builtLines(*panel);
    showLines(*panel, step.lines);
    const auto after = builtLines(*panel);
    // Has to hold before the loop below uses the same index for both lists.
    ASSERT_EQ(after.size(), step.keptFrom.size()) << step.change;
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Checked before the comparison, since two null entries would also be equal.
      ASSERT_TRUE(after[i]) << step.change << " line " << i;
      if (step.keptFrom[i] >= 0) {
        EXPECT_EQ(after[i], before[step.keptFrom[i]]) << step.change << " line " << i;
      }
    }
    for (std::size_t old = 0; old < before.size(); ++old) {
      // The other direction: a widget no new line has taken over must be gone, and one taken over
      // must still exist.
      const bool kept = std::ranges::find(step.keptFrom, int(old)) != step.keptFrom.end();
      EXPECT_EQ(!before[old].isNull(), kept) << step.change << " old line " << old;
    }
    // The kept lines' prices are measured again, or the cycle would never complete.
    EXPECT_TRUE(panel->priceWidthController().fullCreated()) << step.change;
  }
}

TEST_F(OrderLines, APriceOfAnotherWidthMovesTheWholeColumn) {
  Json lines = Json::array(
      {test::plainLine("Soup", 2, 100),
       test::plainLine("Tea", 1, 50, Json::array(), Json::array({test::modifier("Lemon", 1, 10)})),
       test::plainLine("Cake", 1, 120)});
  auto panel = shownPanel();
  // All amounts end at one x, all currencies at one x, and the price column has one width in
  // every priced row: then that width.
  const auto oneColumnWidth = [&](const char* change) {
    std::set<int> widths, amountEnds, currencyEnds;
    for (const OrderLineRow* row : panel->findChildren<OrderLineRow*>()) {
      // Rows without a price have no cell to align.
      if (row->priceWidth() == 0) continue;
      // Rows may sit at different depths and indents, so their positions are compared in the
      // panel's coordinates.
      const int left = row->mapTo(panel.get(), QPoint()).x();
      widths.insert(row->priceColumnWidth());
      for (const PaintedText& text : row->paintedTexts()) {
        // Matches the prices of dishes and of modifiers alike, as both share the column.
        if (text.role.endsWith("Price")) amountEnds.insert(left + text.box.right());
        if (text.role == "currency") currencyEnds.insert(left + text.box.right());
      }
    }
    EXPECT_EQ(widths.size(), 1u) << change;
    EXPECT_EQ(amountEnds.size(), 1u) << change;
    EXPECT_EQ(currencyEnds.size(), 1u) << change;
    return *widths.begin();
  };
  showLines(*panel, lines);
  const int narrow = oneColumnWidth("short prices");

  // The cost alone is changed, which shows that the amount drawn comes from it and not from
  // `price`.
  lines[1]["primary"]["cost"] = "1234567.50";
  showLines(*panel, lines);
  EXPECT_GT(oneColumnWidth("a long price"), narrow);

  lines[1]["primary"]["cost"] = 50;
  showLines(*panel, lines);
  // The column shrinks back, so the width of an earlier cycle is not kept as a lower limit.
  EXPECT_EQ(oneColumnWidth("short again"), narrow);
}

// Until a cycle completes every price cell, a kept line's too, is as wide as its own text and
// at least 70.w; a cycle whose count is never met (a line modifier without quantity draws no
// price) leaves the cells so.
TEST_F(OrderLines, PriceCellsHaveTheMinimumWidthUntilTheirCycleCompletes) {
  const auto columnWidths = [](const WidgetOrder& panel) {
    std::set<int> widths;
    for (const OrderLineRow* row : panel.findChildren<OrderLineRow*>()) {
      if (row->priceWidth() > 0) widths.insert(row->priceColumnWidth());
    }
    return widths;
  };
  // The widths the cells would have on their own: the text's width, but at least the rounded
  // minimum. This is what columnWidths() must equal while a cycle is open.
  const auto ownWidths = [](const WidgetOrder& panel) {
    std::set<int> widths;
    for (const OrderLineRow* row : panel.findChildren<OrderLineRow*>()) {
      if (row->priceWidth() > 0) widths.insert(std::max(qRound(w(70)), row->priceWidth()));
    }
    return widths;
  };
  Json lines = Json::array({test::plainLine("Soup", 1, "1234567.50"), test::plainLine("Tea", 1, 50)});
  auto panel = shownPanel();
  showLines(*panel, lines);
  const std::set<int> aligned = columnWidths(*panel);
  ASSERT_EQ(aligned.size(), 1u);
  // The aligned width has to differ from the minimum, or a measured column could not be told from
  // an unmeasured one.
  ASSERT_GT(*aligned.begin(), qRound(w(70)));

  lines.push_back(test::plainLine("Cake", 1, 120));
  // showLines() is avoided here, because it would also end the frame and complete the cycle before
  // the open state could be seen.
  setContext(test::openOrder(Json{{"orderItems", lines}}));
  panel->configure(false);
  EXPECT_EQ(columnWidths(*panel), ownWidths(*panel)) << "measuring again";
  // The long amount has its own width, while "50" and "120" both take the minimum: two widths for
  // three lines.
  EXPECT_EQ(ownWidths(*panel).size(), 2u);
  time->advance(0ms);
  EXPECT_EQ(columnWidths(*panel), aligned) << "measured";

  lines.push_back(test::plainLine("Pie", 1, 90, Json::array(),
                                  Json::array({test::modifier("Cream", 0, 0)})));
  showLines(*panel, lines);
  time->advance(1s);
  // Four dishes and the cream make five expected prices, but the cream has quantity 0 and draws
  // none. The count stops at four even after another second.
  EXPECT_FALSE(panel->priceWidthController().fullCreated());
  EXPECT_EQ(columnWidths(*panel), ownWidths(*panel)) << "a cycle that never completes";
}

// What the window shows after each step was drawn, only what changed drawn again, is what a
// fresh panel draws.
TEST_F(OrderLines, TheLastLineRemovedAndAddedAgainIsDrawnAsAFreshPanelDrawsIt) {
  const Json lines = Json::array(
      {test::plainLine("Soup", 2, 100),
       test::plainLine("Tea", 1, 50, Json::array(), Json::array({test::modifier("Lemon", 1, 10)})),
       test::plainLine("Steak with a name long enough to wrap", 1, "12345.50")});
  const auto drawFrame = [](QWidget& window) {
    // Makes the window repaint what is marked as changed right away, without waiting for the event
    // loop.
    QEvent frame(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &frame);
  };
  auto updated = shownPanel();
  for (const Json& step : {lines, Json::array({lines[0], lines[1]}), lines}) {
    showLines(*updated, step);
    // Each step is painted, so that pixels of the removed line would still be in the window if its
    // area were not redrawn.
    drawFrame(*updated);
  }
  auto fresh = shownPanel();
  showLines(*fresh, lines);
  time->advance(3s);  // the counters and the scroll reach their ends
  QCoreApplication::processEvents();
  drawFrame(*updated);
  // Reads the pixels the window has gathered over all the steps; grab() below renders the fresh
  // panel completely. Both images get one format, so that just the picture is compared.
  const QImage shown = updated->screen()->grabWindow(updated->winId()).toImage();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
            fresh->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(OrderLines, EmptyPanelWithoutContext) {
  WidgetOrder panel;
  panel.configure(false);
  // Without an order the title is the bare word, with no number after it.
  EXPECT_EQ(test::textOf(&panel, "orderTitle"), "ЗАКАЗ");
  EXPECT_EQ(panel.lineList()->lineCount(), 0);
}

TEST_F(OrderLines, DraggingScrollsALongOrderAndStopsAtItsEnds) {
  auto panel = shownPanel();
  Json lines = Json::array();
  for (int i = 0; i < 30; ++i) {
    lines.push_back(test::plainLine(("Line " + std::to_string(i)).c_str(), 1, 10));
  }
  showLines(*panel, lines);
  time->advance(1s);
  WidgetOrderLineList* list = panel->lineList();
  const int end = list->maxScrollOffset();
  // The drags below move the list by hundreds of pixels, so the order has to be long enough to
  // scroll that far.
  ASSERT_GT(end, 600);
  ASSERT_EQ(list->scrollOffset(), end);
  QWidget* view = list->viewport();
  const QPoint middle = view->rect().center();
  // Returns the offset under the finger just before it is lifted, since the list may glide on
  // afterwards. It then waits for the scroller to rest, so that the next drag does not begin in a
  // moving list.
  const auto dragAndLetGo = [&](QPoint from, QPoint to) {
    test::pressAndDrag(view, from, to);
    const int held = list->scrollOffset();
    test::liftFinger(view, to);
    test::runUntil([&] { return QScroller::scroller(view)->state() == QScroller::Inactive; });
    return held;
  };

  // The content follows the finger down, towards the first lines.
  const QPoint down(0, 150);
  // The finger goes from 150 above the middle to 150 below it, 300 pixels in all, and the offset
  // falls by about as much.
  EXPECT_NEAR(dragAndLetGo(middle - down, middle + down), end - 300, 40);
  // Far past either end it stops there, without a gap before the first line or after the last.
  dragAndLetGo(middle - 2 * down, middle + QPoint(0, 5000));
  EXPECT_EQ(list->scrollOffset(), 0);
  dragAndLetGo(middle + 2 * down, middle - QPoint(0, 5000));
  EXPECT_EQ(list->scrollOffset(), end);

  // While held, an update of the order leaves the list where the finger keeps it; let go, the
  // next update brings the newest line back into view.
  test::pressAndDrag(view, middle - down, middle + down);
  const int held = list->scrollOffset();
  // Makes sure that the drag has really moved the list away from its end; otherwise an unchanged
  // offset below would prove nothing.
  ASSERT_LT(held, end - 200);
  showLines(*panel, lines);
  time->advance(1s);
  EXPECT_EQ(list->scrollOffset(), held);
  test::liftFinger(view, middle + down);
  test::runUntil([&] { return QScroller::scroller(view)->state() == QScroller::Inactive; });
  // A changed order is sent once the scroller rests, and the list must follow it to its new,
  // larger end.
  lines.push_back(test::plainLine("Newest", 1, 10));
  showLines(*panel, lines);
  time->advance(1s);
  EXPECT_EQ(list->scrollOffset(), list->maxScrollOffset());
}

}  // namespace
}  // namespace gs
