/*
 * Checks one recommendation card at a time: the texts it makes from weight, unit and price, where
 * they are painted, the rounded clip of the photo, and how the name's size is chosen. Cards are
 * built from JSON and shown before anything is read, since the rectangles and painted texts depend
 * on the card's size. The last test puts two cards into one NameSizeGroup to see them agree on a
 * size.
 */
#include "guest_test_support.h"

#include "views/recommendation/name_size_group.h"
#include "views/recommendation/widget_recommendation.h"

#include <QFontInfo>

namespace gs::test {
namespace {

class RecommendationCard : public GuestViewTest {
 protected:
  // Each card gets a size group of its own, so no other card's name can shrink its text. 176 x 225
  // is the design size.
  std::unique_ptr<WidgetRecommendation> card(const Json& json) {
    auto widget = std::make_unique<WidgetRecommendation>(Recommendation::fromJson(json), false,
                                                         std::make_shared<NameSizeGroup>());
    show(*widget, {176, 225});
    return widget;
  }
};

TEST_F(RecommendationCard, SizeTextAndPriceTexts) {
  struct Case {
    Json weight;
    const char* unit;
    const char* size;
  };
  const Case cases[] = {
      {250, "г", "250 г"},
      {0, "г", " г"},     // the unit keeps its leading space without a weight
      {0.5, "", "0.50"},  // no unit, no space
      {0, "", ""},
  };
  for (const Case& c : cases) {
    const auto widget =
        card(Json{{"name", "Суп"}, {"price", 1200}, {"weight", c.weight}, {"weightType", c.unit}});
    EXPECT_EQ(widget->sizeText(), QString::fromUtf8(c.size)) << c.weight.dump();
    // Thousands are parted by a no-break space, so 1200 reads as one unbroken amount; the currency
    // brings its own no-break space in front.
    EXPECT_EQ(widget->amountText(), QStringLiteral("1\u00A0200"));
    EXPECT_EQ(widget->currencyText(), QStringLiteral("\u00A0₽"));
  }
}

TEST_F(RecommendationCard, WeightStandsBeforeThePrice) {
  const auto widget =
      card(Json{{"name", "Суп"}, {"price", 390}, {"weight", 250}, {"weightType", "г"}});
  EXPECT_LT(widget->sizeTextRect().right(), widget->priceRect().left());
  EXPECT_NEAR(widget->priceRect().right(), widget->width() - 16, 1.0) << "price right-aligned";
}

TEST_F(RecommendationCard, TheSizeNeverRunsIntoThePrice) {
  // On a narrow card a four-digit price leaves the size no room: it is left out rather than run
  // into the price as "250 г1 890 ₽".
  for (const int width : {95, 176}) {
    auto widget = std::make_unique<WidgetRecommendation>(
        Recommendation::fromJson(
            Json{{"name", "Стейк рибай"}, {"price", 1890}, {"weight", 250}, {"weightType", "г"}}),
        false, std::make_shared<NameSizeGroup>());
    // Keeps the design proportions in whole pixels: a width of 95 gives 95 * 225 / 176 = 121.
    show(*widget, QSize(width, width * 225 / 176));
    const QList<PaintedText> texts = widget->paintedTexts();
    const auto size = std::find_if(texts.begin(), texts.end(), [&](const PaintedText& t) {
      return t.text == widget->sizeText();
    });
    // A size that was left out is a valid result, so there is no gap to measure.
    if (size == texts.end()) continue;
    EXPECT_GE(widget->priceRect().left() - size->box.right(), 5) << width;
  }
}

TEST_F(RecommendationCard, ThePhotoKeepsWithinTheRoundedCorners) {
  const auto widget = card(Json{{"name", "Суп"}, {"imageUrl", "https://cdn.example.com/soup.jpg"}});
  const QRegion clip = widget->mask();
  ASSERT_FALSE(clip.isEmpty());
  // The photo fills the card's top: its corners are cut with the card's.
  EXPECT_FALSE(clip.contains(QPoint(0, 0)));
  EXPECT_FALSE(clip.contains(QPoint(widget->width() - 1, 0)));
  // The middle of the top edge stays visible, which shows that the corners are cut and not the
  // whole first row.
  EXPECT_TRUE(clip.contains(QPoint(widget->width() / 2, 0)));
}

TEST_F(RecommendationCard, NoImageUrlShowsThePlaceholderAtOnce) {
  const auto widget = card(recommendation("Суп"));
  EXPECT_TRUE(widget->imageFailed());
}

TEST_F(RecommendationCard, ASmallCardKeepsItsTextsReadableAndWhole) {
  // Half, three quarters and the full design size, with the heights rounded: 112.5 becomes 112 and
  // 168.75 becomes 169.
  for (const QSize size : {QSize(88, 112), QSize(132, 169), QSize(176, 225)}) {
    auto widget = std::make_unique<WidgetRecommendation>(
        Recommendation::fromJson(Json{
            {"name", "Паста карбонара"}, {"price", 460}, {"weight", 280}, {"weightType", "г"}}),
        false, std::make_shared<NameSizeGroup>());
    show(*widget, size);
    const QList<PaintedText> texts = widget->paintedTexts();
    ASSERT_FALSE(texts.isEmpty());
    for (const PaintedText& text : texts) {
      // QFontInfo tells the size of the font really used, which can differ from the one asked for.
      EXPECT_GE(QFontInfo(text.font).pixelSize(), 10)
          << text.text.toStdString() << " at " << size.width();
      EXPECT_TRUE(text.fits) << text.text.toStdString() << " at " << size.width();
    }
    // The photo has to give way to the texts on a small card and end above the first of them.
    EXPECT_LE(widget->imageRect().bottom(), texts.first().box.top()) << size.width();
  }
  // At the design size the photo keeps its full height.
  EXPECT_EQ(card(recommendation("Суп"))->imageRect().height(), 135);
}

TEST_F(RecommendationCard, NamesOfOneBarShareTheSmallestSize) {
  auto group = std::make_shared<NameSizeGroup>();
  WidgetRecommendation shortName(Recommendation::fromJson(recommendation("Суп")), false, group);
  WidgetRecommendation longName(
      Recommendation::fromJson(recommendation("Очень длинное название блюда дня с соусом")), false,
      group);
  // Both cards are shown before the comparison, so that each has fitted its own name and reported
  // to the group.
  show(shortName, {176, 225});
  show(longName, {176, 225});
  EXPECT_LT(longName.ownNameSize(), shortName.ownNameSize());
  EXPECT_GE(longName.ownNameSize(), 10);
  // The group's answer is the smaller of the two own sizes; the short name's own size stays larger
  // and is not overwritten.
  EXPECT_EQ(group->size(0), longName.ownNameSize());
}

}  // namespace
}  // namespace gs::test
