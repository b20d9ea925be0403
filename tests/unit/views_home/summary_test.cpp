/*
 * Checks what the guest sees of an order's money: the summary's amounts, the counting figures, the
 * loyalty boxes and the payment overlay. A test puts an order into the app context, hands
 * `WidgetOrder::currentOrder()` to a widget, and reads texts, colours and font sizes back by
 * object name; `DialogPayment` takes its state from the context itself. Figures count from their
 * previous value to the new one on the test clock, so a test either advances it past the count or
 * uses a new widget, which shows its first value at once. Layout changes need turns of the event
 * loop before sizes are read.
 */
#include "contrast.h"
#include "core/services/service_drovik_design.h"
#include "core/services/style_switch.h"
#include "home_test_support.h"
#include "support/registry/registry.h"
#include "views/order/dialog_payment.h"
#include "views/order/style_keys.h"
#include "views/order/styled_label.h"
#include "views/order/widget_animated_counter.h"
#include "views/order/widget_loyalty_boxes.h"
#include "views/order/widget_order.h"
#include "views/order/widget_order_summary.h"
#include "views/widgets/designed/widget_app_progress_indicator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

using namespace std::chrono_literals;

namespace gs {
namespace {

// Groups the thousands of the amount and the points so that a line cannot break inside a number;
// the total uses a dot instead.
const QString kNbsp(QChar(0x00A0));

class Summary : public test::HomeTest {
 protected:
  // An order of one line costing `total`.
  static Json order(Json total, Json discount, double pointsSpent, Json loyalty = Json::object()) {
    // Written into the function's own copy of `loyalty`, so the caller's object stays as it was
    // and `pointsSpent` replaces any value already there.
    loyalty["orderPointsSpent"] = pointsSpent;
    return Json{{"orderItems", Json::array({test::plainLine("Steak", 1, total)})},
                {"discountAmount", discount},
                {"loyalty", loyalty}};
  }

  // The context has to be set first, because `currentOrder()` reads the order from it.
  void show(const Json& orderJson, const char* rule = "Down") {
    setContext(test::openOrder(orderJson, rule));
    summary->setOrder(WidgetOrder::currentOrder());
  }

  void SetUp() override {
    HomeTest::SetUp();
    summary = std::make_unique<WidgetOrderSummary>();
  }

  std::unique_ptr<WidgetOrderSummary> summary;
};

TEST_F(Summary, AmountDiscountAndTotalUnderRoundingDown) {
  // The first order shows its discount of 100 at once and gives the second one a value to count
  // from.
  show(order(1500, 100, 0));
  show(order(1500, 150, 0));
  EXPECT_EQ(test::textOf(summary.get(), "summaryAmount"), "1" + kNbsp + "500");
  EXPECT_EQ(test::textOf(summary.get(), "summaryAmountCurrency"), " ₽");
  // The discount counts from the previous discount to the new one.
  EXPECT_EQ(test::textOf(summary.get(), "summaryDiscount"), "—100");
  time->advance(1000ms);
  // `mid(1)` drops the leading dash, which would keep `toInt()` from parsing the text. A linear
  // count from 100 to 150 would stand at 125 here.
  const int halfway = test::textOf(summary.get(), "summaryDiscount").mid(1).toInt();
  EXPECT_GT(halfway, 125);  // the ease curve is ahead of a linear count at half time
  EXPECT_LT(halfway, 150);
  // 2100 ms in all, enough for the count to have reached its end.
  time->advance(1100ms);
  EXPECT_EQ(test::textOf(summary.get(), "summaryDiscount"), "—150");
  EXPECT_EQ(test::colorOf(summary.get(), "summaryDiscount"), styleColor("plain_2"));
  // 1500 less the discount of 150, which rounding down leaves unchanged.
  EXPECT_EQ(test::textOf(summary.get(), "summaryTotal"), "1.350 ₽");
  EXPECT_EQ(test::textOf(summary.get(), "summaryPoints"), "0");
}

TEST_F(Summary, ZeroDiscountHasNoDashAndTheZeroColour) {
  show(order(1500, 0, 0));
  // A dash before a zero would read as a deduction, so it appears only with a real discount; the
  // currency sign takes the zero colour too.
  EXPECT_EQ(test::textOf(summary.get(), "summaryDiscount"), "0");
  EXPECT_EQ(test::colorOf(summary.get(), "summaryDiscount"), styleColor("dark_1"));
  EXPECT_EQ(test::colorOf(summary.get(), "summaryDiscountCurrency"), styleColor("dark_1"));
}

// Where the style gave a text its background's own colour, it takes one that stands out.
TEST_F(Summary, TextsStandOutFromTheirBackground) {
  // Declared before the boxes so that it is destroyed after them; the other way round the parent
  // would delete a child that lives on the stack.
  QWidget host;
  WidgetLoyaltyBoxes boxes(&host);
  const Json loyalty{
      {"loyaltyEnabled", true}, {"bonusEarnEnabled", true}, {"orderPointsEarned", 15}};
  const struct {
    const char* preset;
    const char* what;
    // Colours are functions because they have to be read after the preset, the theme and the order
    // are set. The lambdas capture by reference, so they follow `summary` when it is replaced.
    std::function<QColor()> text;
    std::function<QColor()> background;
  } cases[] = {
      {"classic", "summary caption",
       [&] { return test::colorOf(summary.get(), "summaryAmountCaption"); },
       [] { return styleColor("basic_3"); }},
      {"classic", "zero discount", [&] { return test::colorOf(summary.get(), "summaryDiscount"); },
       [] { return styleColor("basic_3"); }},
      {"modern", "points to earn", [&] { return test::colorOf(&boxes, "bonusFigure"); },
       [&] { return boxes.bonusBox()->background(); }},
  };
  for (const auto& c : cases) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
      setPreset(c.preset);
      locate<ServiceDrovikDesign>()->setDesignConfigColor(theme);
      // The summary is built anew under each style, while the boxes are kept and have to take the
      // new colours through `setOrder()`.
      summary = std::make_unique<WidgetOrderSummary>();
      // The zero discount puts that text into its zero colour, the case the table asks about.
      show(order(1500, 0, 0, loyalty));
      boxes.setOrder(WidgetOrder::currentOrder());
      EXPECT_GE(test::contrast(c.text(), c.background()), 3.0)
          << c.preset << " " << colorThemeName(theme).toStdString() << ": " << c.what;
    }
  }
}

TEST_F(Summary, AmountDueByRule) {
  // From 99.50, "None" keeps the cents, "Down" gives 99 and "Up" gives 100. The total is passed as
  // a string here, so orders with text amounts are covered too.
  const struct {
    const char* rule;
    const char* total;
  } cases[] = {{"None", "99.50 ₽"}, {"Down", "99 ₽"}, {"Up", "100 ₽"}};
  for (const auto& c : cases) {
    // A new summary for each rule shows its total at once; a reused one would still be counting
    // from the previous rule's total.
    WidgetOrderSummary fresh;
    setContext(test::openOrder(order("99.50", 0, 0), c.rule));
    fresh.setOrder(WidgetOrder::currentOrder());
    EXPECT_EQ(test::textOf(&fresh, "summaryTotal"), c.total) << c.rule;
  }
}

TEST_F(Summary, PointsSpentAreCutToCentsAndGrouped) {
  // Cutting 1234.567 gives 1234.56, where rounding would give 1234.57 and show more points than
  // were spent.
  show(order(5000, 0, 1234.567));
  EXPECT_EQ(test::textOf(summary.get(), "summaryPoints"), "1" + kNbsp + "234.56");
  EXPECT_EQ(test::colorOf(summary.get(), "summaryPoints"), styleColor("plain_2"));
}

TEST(AnimatedCounterFormat, GroupsAndFractionDigits) {
  // 1234567 gets a separator before each group of three, 999 gets none, and 99.5 with two digits
  // is padded to 99.50.
  const struct {
    double value;
    int digits;
    const char* separator;
    const char* text;
  } cases[] = {{1234567, 0, ".", "1.234.567"}, {1350, 0, ".", "1.350"},       {999, 0, " ", "999"},
               {99.5, 2, ".", "99.50"},        {1500.25, 2, " ", "1 500.25"}, {0, 0, " ", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(
        WidgetAnimatedCounter::formatNumber(c.value, c.digits, QString::fromLatin1(c.separator)),
        QString::fromLatin1(c.text));
  }
}

// A label that changed draws what a new label of its text, colour and size draws: beyond 64
// pixels its glyphs come from images kept by glyph, font and colour, which must follow every
// change.
TEST(StyledLabelDrawing, AChangedLabelDrawsWhatANewOneDraws) {
  // `grab()` renders a widget that was never shown, so no window is needed to compare the pixels.
  const auto drawn = [](QWidget& label) { return label.grab().toImage(); };
  // One size on each side of the 64 pixel limit, so both ways of drawing are compared.
  for (const double pixels : {20.0, 120.0}) {
    SCOPED_TRACE(pixels);
    TextStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.size = pixels;
    StyledLabel blank;
    blank.resize(600, 200);
    StyledLabel label(QStringLiteral("1 500"), style, Qt::black);
    label.resize(600, 200);
    const QImage before = drawn(label);
    // Without this check two labels that both drew nothing would pass the comparisons below.
    EXPECT_NE(before, drawn(blank)) << "the text is drawn";

    label.setText(QStringLiteral("2 750"));
    label.applyStyle(style, Qt::red);
    // Built with the final text and colour from the start, so it carries no state from an earlier
    // drawing and can serve as the reference.
    StyledLabel same(QStringLiteral("2 750"), style, Qt::red);
    same.resize(600, 200);
    EXPECT_EQ(drawn(label), drawn(same)) << "new text and colour";

    label.resize(500, 160);
    same.resize(500, 160);
    EXPECT_EQ(drawn(label), drawn(same)) << "new size";

    // Returning to the first text, colour and size would expose a kept image that was filed under
    // the wrong key, such as a red glyph used for black.
    label.setText(QStringLiteral("1 500"));
    label.applyStyle(style, Qt::black);
    label.resize(600, 200);
    EXPECT_EQ(drawn(label), before) << "back to the first";
  }
}

TEST_F(Summary, CounterDoesNotRestartOnTheSameValue) {
  WidgetAnimatedCounter counter;
  WidgetAnimatedCounter::Spec spec;
  spec.duration = 2s;
  // The first value has nothing to count from, so it appears at once.
  spec.value = 10;
  counter.setSpec(spec);
  EXPECT_EQ(counter.text(), "10");
  spec.value = 20;
  counter.setSpec(spec);
  time->advance(1000ms);
  const QString midway = counter.text();
  // The same spec again must neither jump to the end nor start over from the midway figure; the
  // previous value therefore stays 10.
  counter.setSpec(spec);
  EXPECT_EQ(counter.text(), midway);
  EXPECT_EQ(counter.previousValue(), 10);
  // 2100 ms after the start the 2 s count is over. Had the repeated spec restarted it at 1000 ms,
  // only 1100 ms would have passed and the text would not be "20" yet.
  time->advance(1100ms);
  EXPECT_EQ(counter.text(), "20");
  EXPECT_FALSE(counter.isCounting());
}

TEST_F(Summary, ALongTotalShrinksIntoItsRowAndGrowsBackWhenShortAgain) {
  // The fixed width is what the long total has to fit into; the checks below compare against it.
  summary->resize(420, 300);
  summary->show();
  // Looked up once and used for every case, so the summary has to keep this label when it takes a
  // new order.
  const auto* total = summary->findChild<QLabel*>(QStringLiteral("summaryTotal"));
  const int designSize = styleText("basic").toFont().pixelSize();
  // The short total comes back as the last case because a font that was made smaller must return
  // to its designed size and not stay small.
  const struct {
    Json amount;
    bool shrinks;
  } cases[] = {{1500, false}, {999999999, true}, {1500, false}};
  for (const auto& c : cases) {
    show(order(c.amount, 0, 0));
    // Lets the count finish, so that the final text is measured and not a figure on the way to it.
    time->advance(2100ms);
    // The row, then the summary, lay out anew on the loop's next turns.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    // The text has to fit its label, and the label has to stay inside its row: a label that merely
    // grew too wide would pass the first check alone.
    EXPECT_LE(total->fontMetrics().horizontalAdvance(total->text()), total->contentsRect().width())
        << c.amount.dump();
    EXPECT_LE(total->geometry().right(), total->parentWidget()->width()) << c.amount.dump();
    EXPECT_EQ(total->font().pixelSize() < designSize, c.shrinks) << c.amount.dump();
  }
}

TEST_F(Summary, TheSameSpecAgainLeavesAShrunkCounterUntouched) {
  // Counts the font changes of the object it filters.
  struct FontChanges : QObject {
    // Declared with the struct and so before the counter, which means the filter outlives the
    // object it watches.
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      // The comparison adds 1 for a font change and 0 for any other event.
      count += event->type() == QEvent::FontChange;
      // False passes the event on, so that watching the counter does not change how it behaves.
      return false;
    }
  } changes;
  WidgetAnimatedCounter counter;
  counter.resize(60, 40);
  counter.show();
  WidgetAnimatedCounter::Spec spec;
  spec.style = styleText("basic");
  spec.value = 999999999;
  spec.shrinkToFit = true;
  counter.setSpec(spec);
  // The test needs a counter that really shrank: 60 pixels are too narrow for nine digits at the
  // designed size.
  ASSERT_LT(counter.font().pixelSize(), spec.style.toFont().pixelSize());
  // Installed after the first spec, so the shrinking itself is not counted. Going back to the
  // designed font and shrinking again would count as changes even though the result looks the
  // same.
  counter.installEventFilter(&changes);
  counter.setSpec(spec);
  EXPECT_EQ(changes.count, 0);
}

TEST_F(Summary, LoyaltyBoxes) {
  QWidget host;
  WidgetLoyaltyBoxes boxes(&host);
  const auto showBoxes = [&](Json loyalty) {
    setContext(test::openOrder(order(100, 0, 0, std::move(loyalty))));
    boxes.setOrder(WidgetOrder::currentOrder());
  };
  // With loyalty off the whole widget hides, even though earning is enabled.
  showBoxes({{"loyaltyEnabled", false}, {"bonusEarnEnabled", true}});
  EXPECT_TRUE(boxes.isHidden());

  // With earning off only the bonus box hides; the promotions box stays and takes its active
  // colour for a figure above zero.
  showBoxes({{"loyaltyEnabled", true}, {"bonusEarnEnabled", false}, {"promotionsApplied", 2}});
  EXPECT_FALSE(boxes.isHidden());
  EXPECT_TRUE(boxes.bonusBox()->isHidden());
  EXPECT_EQ(test::textOf(&boxes, "promotionsFigure"), "2");
  EXPECT_EQ(boxes.promotionsBox()->background(), styleColor("general"));

  // This order names no promotions, which reads as zero, so the promotions box returns to the zero
  // background set by neither earlier order.
  showBoxes({{"loyaltyEnabled", true}, {"bonusEarnEnabled", true}, {"orderPointsEarned", 0}});
  EXPECT_FALSE(boxes.bonusBox()->isHidden());
  EXPECT_EQ(test::textOf(&boxes, "bonusFigure"), "0");
  EXPECT_EQ(boxes.bonusBox()->background(), styleColor("basic_2"));
  // `plain_1` does not read on the zero box: the style's darkest neutral does.
  EXPECT_EQ(test::colorOf(&boxes, "bonusFigure"), styleColor("basic_3"));
  EXPECT_EQ(boxes.promotionsBox()->background(), styleColor("basic_2"));
  EXPECT_EQ(boxes.bonusBox()->title()->text(), "ВЫ МОГЛИ БЫ НАКОПИТЬ");

  // New boxes show 1500 at once, where the earlier ones would count up to it from 0. A positive
  // figure carries a plus sign, which the zero above does not.
  WidgetLoyaltyBoxes fresh(&host);
  setContext(test::openOrder(
      Json{{"orderItems", Json::array()},
           {"client", {{"name", "Anna"}}},
           {"loyalty",
            {{"loyaltyEnabled", true}, {"bonusEarnEnabled", true}, {"orderPointsEarned", 1500}}}}));
  fresh.setOrder(WidgetOrder::currentOrder());
  EXPECT_EQ(test::textOf(&fresh, "bonusFigure"), "+ 1 500");
  EXPECT_EQ(fresh.bonusBox()->background(), styleColor("secondary"));
  EXPECT_EQ(fresh.bonusBox()->title()->text(), "НАЧИСЛИТСЯ БАЛЛОВ");
}

// A box laid out narrow first (its title on two lines, the figure made smaller) and wide later,
// as a window is before it takes its screen's size, draws its figures as boxes laid out wide at
// once do.
TEST_F(Summary, LoyaltyFiguresGrowBackWhenTheirBoxesWiden) {
  setContext(test::openOrder(
      Json{{"orderItems", Json::array()},
           {"client", {{"name", "Anna"}}},
           {"loyalty",
            {{"loyaltyEnabled", true},
             {"bonusEarnEnabled", true},
             {"promotionsApplied", 2},
             {"orderPointsEarned", 42}}}}));
  // Returns the pixel sizes of the promotions and bonus figures once the boxes have been laid out
  // at the given width.
  const auto shownAt = [](WidgetLoyaltyBoxes& boxes, int width) {
    boxes.setOrder(WidgetOrder::currentOrder());
    boxes.show();
    boxes.resize(width, boxes.sizeHint().height());
    // Layout runs from posted events, so the fonts would still have their old sizes without this
    // turn of the loop.
    QCoreApplication::processEvents();
    return std::make_pair(boxes.findChild<QLabel*>("promotionsFigure")->font().pixelSize(),
                          boxes.bonusCounter()->font().pixelSize());
  };
  // The reference: boxes that were never narrow show the designed sizes.
  WidgetLoyaltyBoxes wide;
  const auto designed = shownAt(wide, 800);
  WidgetLoyaltyBoxes widened;
  const auto narrow = shownAt(widened, 160);
  // Unless the narrow layout really made the figures smaller, the comparison at the end would
  // prove nothing about growing back.
  ASSERT_LT(narrow.first, designed.first) << "narrow: the figures give way to the titles";
  ASSERT_LT(narrow.second, designed.second);
  // The same boxes go from 160 to 800 pixels, so any size kept from the narrow layout would show
  // here.
  EXPECT_EQ(shownAt(widened, 800), designed);
}

TEST_F(Summary, PaymentOverlayStates) {
  // "Closed" gives the paid card on the edit screen as well as on the pay screen. Every order here
  // earns 15 points, but only the case with a client names the guest and shows them.
  const struct {
    const char* screen;
    const char* status;
    Json client;
    const char* title;
    const char* message;
    QStringList points;
    const char* icon;
  } cases[] = {
      {"OrderPayScreen",
       "New",
       nullptr,
       "ОПЛАТА ЗАКАЗА",
       "Пожалуйста, оплатите заказ",
       {},
       "paymentProgress"},
      {"OrderPayScreen",
       "Closed",
       nullptr,
       "ЗАКАЗ ОПЛАЧЕН",
       "Спасибо за заказ!",
       {},
       "paymentDoneIcon"},
      {"OrderEditScreen",
       "Closed",
       Json{{"name", "Anna"}},
       "ЗАКАЗ ОПЛАЧЕН",
       "Anna, вам начислено",
       {"+15", " баллов"},
       "paymentDoneIcon"},
  };
  for (const auto& c : cases) {
    Json orderJson{{"orderItems", Json::array()},
                   {"status", c.status},
                   {"loyalty", {{"orderPointsEarned", 15}}}};
    // A null client leaves the key out altogether, which is how an order without a guest is
    // described here.
    if (!c.client.is_null()) orderJson["client"] = c.client;
    Json context = test::openOrder(orderJson);
    // The screen's name sits beside the order in the context, not inside it, so it is set
    // separately. Both have to be in place before the dialog is built.
    context["currentIikoScreen"] = c.screen;
    setContext(context);
    DialogPayment dialog;
    EXPECT_EQ(test::textOf(&dialog, "paymentTitle"), QString::fromUtf8(c.title));
    EXPECT_EQ(test::textOf(&dialog, "paymentMessage"), QString::fromUtf8(c.message));
    // The figure and its word are separate labels. Both lists are empty when no points are shown,
    // which matches the `{}` in the table.
    QStringList points =
        test::textsOf(&dialog, "paymentPoints") + test::textsOf(&dialog, "paymentPointsWord");
    EXPECT_EQ(points, c.points) << c.title;
    EXPECT_NE(dialog.findChild<QWidget*>(QString::fromLatin1(c.icon)), nullptr) << c.icon;
    // The kit's widgets have no meta-object of their own: found by their C++ type.
    const auto children = dialog.findChildren<QWidget*>();
    const bool turning = std::any_of(children.begin(), children.end(), [](QWidget* child) {
      return dynamic_cast<WidgetAppProgressIndicator*>(child) != nullptr;
    });
    // Wrapped in `std::string` to compare the characters; two `const char*` would be compared by
    // address.
    EXPECT_EQ(turning, std::string(c.icon) == "paymentProgress") << c.title;
  }
}

TEST_F(Summary, PaymentCardStaysWhileTheContextLeavesItsStateAndTextsAsTheyAre) {
  Json orderJson{{"orderItems", Json::array({test::plainLine("Steak", 1, 900)})},
                 {"status", "New"}};
  Json context = test::openOrder(orderJson);
  context["currentIikoScreen"] = "OrderPayScreen";
  setContext(context);
  DialogPayment dialog;
  // Follows the very widget found now: replacing it with an identical one would restart its
  // turning, and a lookup by name alone would not notice.
  const QPointer<QWidget> waiting = dialog.findChild<QWidget*>("paymentProgress");
  ASSERT_TRUE(waiting);

  context["order"]["orderItems"].push_back(test::plainLine("Tea", 1, 50));
  setContext(context);
  // The order has changed but neither the state nor the texts of the card have, so the rebuild
  // must leave its widgets in place.
  dialog.rebuild();
  EXPECT_EQ(dialog.findChild<QWidget*>("paymentProgress"), waiting.data())
      << "a new line leaves the indicator turning";

  context["order"]["status"] = "Closed";
  setContext(context);
  dialog.rebuild();
  // No event loop turn comes between the rebuild and this check, so the old indicator has to be
  // gone by the time `rebuild()` returns.
  EXPECT_TRUE(waiting.isNull());
  EXPECT_EQ(test::textOf(&dialog, "paymentTitle"), "ЗАКАЗ ОПЛАЧЕН");
}

// The icon is tinted as a whole: the check must be a hole in the disc, or it disappears.
TEST_F(Summary, PaidIconIsASuccessDiscWithTheCheckCutOut) {
  Json context = test::openOrder(Json{{"orderItems", Json::array()}, {"status", "Closed"}});
  context["currentIikoScreen"] = "OrderPayScreen";
  setContext(context);
  DialogPayment dialog;
  const auto* icon = dialog.findChild<QLabel*>(QStringLiteral("paymentDoneIcon"));
  ASSERT_NE(icon, nullptr);
  // Read from the pixmap and not from a grab of the label, whose background could fill the
  // transparent parts.
  const QImage image = icon->pixmap().toImage();
  // Points in the icon's 24-unit drawing.
  const auto at = [&image](double x, double y) {
    // Scaling by the size less one keeps 24 on the last pixel, inside the image. In a 48 pixel
    // image, 12 becomes 23.5 and rounds to 24.
    return image.pixelColor(qRound(x / 24 * (image.width() - 1)),
                            qRound(y / 24 * (image.height() - 1)));
  };
  EXPECT_EQ(at(12, 3).rgb(), styleColor("success").rgb()) << "the disc";
  // Zero alpha means a hole: a check drawn in another colour would pass a colour comparison but
  // not this one.
  EXPECT_EQ(at(13.75, 12).alpha(), 0) << "the check";
  EXPECT_EQ(at(10, 16).alpha(), 0) << "the check's corner";
}

}  // namespace
}  // namespace gs
