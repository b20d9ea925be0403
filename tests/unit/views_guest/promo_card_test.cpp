#include "guest_test_support.h"

#include "fake_image_source.h"
#include "views/promo/widget_promo.h"
#include "views/promo/widget_promo_name.h"
#include "views/promo/widget_promo_stub.h"

namespace gs::test {
namespace {

class PromoCard : public GuestViewTest {
 protected:
  static Promotion named(const std::string& name, const std::string& url = {}) {
    return Promotion::fromJson(promotion(name, url));
  }
};

TEST_F(PromoCard, NameShrinksByBisectionDownToHalfSize) {
  const double full = WidgetPromoName::baseStyle(named("x")).size.value_or(60);
  struct Case {
    const char* name;
    QSize box;
    double low;
    double high;
  };
  const Case cases[] = {
      {"Сет", {600, 300}, full, full},  // fits at once
      {"Большая осенняя распродажа роллов", {300, 260}, std::floor(full / 2), full - 1},
      {"Невероятнодлиннаяакциябезпробелов на всё меню", {120, 40}, std::floor(full / 2),
       std::floor(full / 2)},  // does not fit even at half size
  };
  for (const Case& c : cases) {
    WidgetPromoName name(named(c.name), 3);
    show(name, c.box);
    EXPECT_GE(name.fittedSize(), c.low) << c.name;
    EXPECT_LE(name.fittedSize(), c.high) << c.name;
  }
}

TEST_F(PromoCard, ModernNamesLongerThanEightCharactersAreTwoSmaller) {
  useDesignConfig({{"preset", "modern"}});
  const double eight = *WidgetPromoName::baseStyle(named("12345678")).size;
  const double nine = *WidgetPromoName::baseStyle(named("123456789")).size;
  EXPECT_EQ(eight - nine, 2);
}

// A long modern name on a card narrow for its font takes the margins' room rather than be cut
// inside a word; on a wider card, where it is cut after a word, it keeps its margins.
TEST_F(PromoCard, AModernNameIsCutAfterAWordRatherThanInsideOne) {
  useDesignConfig({{"preset", "modern"}});
  const QStringList words{"ВТОРОЙ", "ЛИМОНАД", "В", "ПОДАРОК"};
  const struct {
    int side;
    bool margins;
  } cases[] = {{260, false}, {290, false}, {330, true}};
  for (const auto& c : cases) {
    WidgetPromo card(named("Второй лимонад в подарок"), false);
    show(card, {c.side, c.side});
    const QList<PaintedText> lines = card.name()->paintedTexts();
    ASSERT_FALSE(lines.isEmpty()) << c.side;
    QString last = lines.back().text;
    ASSERT_TRUE(last.endsWith(QChar(0x2026))) << c.side << " " << last.toStdString();
    last.chop(1);
    EXPECT_TRUE(words.contains(last.split(' ').back())) << c.side << " " << last.toStdString();
    EXPECT_EQ(card.name()->geometry().left() > 20, c.margins) << c.side;
  }
}

TEST_F(PromoCard, HighlightBoxesLieBehindTheMarkedPartAndFollowTheFontShift) {
  EXPECT_EQ(WidgetPromoName::highlightShift("Pragmatica"), std::make_pair(11.0, -18.0));
  EXPECT_EQ(WidgetPromoName::highlightShift("Helsa Display"), std::make_pair(11.0, -18.0));
  EXPECT_EQ(WidgetPromoName::highlightShift("DejaVu Sans"), std::make_pair(0.0, 0.0));

  WidgetPromoName name(named("скидка и @GENERAL@скидка@GENERAL@"), 3);
  show(name, {1200, 300});
  const auto boxes = name.highlights();
  ASSERT_EQ(boxes.size(), 1);
  // The marked word is the second "скидка", on the one line: a box behind the first one, which
  // starts the line, would start at 0.
  EXPECT_GT(boxes[0].rect.left(), 60) << "the box is behind the first word";
  EXPECT_NE(boxes[0].color.alpha(), 0);
}

TEST_F(PromoCard, WithoutImageTheStubIsShownAndNothingIsRemoved) {
  WidgetPromo card(named("Акция"), false);
  show(card, {344, 344});
  EXPECT_NE(dynamic_cast<WidgetPromoStub*>(card.banner()), nullptr);
  EXPECT_TRUE(locate<ServiceAppContext>()->failedImageUrls().isEmpty());
}

TEST_F(PromoCard, TheSingleCardHasNoRoomForTheIndicator) {
  WidgetPromo single(named("Акция"), true);
  WidgetPromo paged(named("Акция"), false);
  show(single, {344, 344});
  show(paged, {344, 344});
  EXPECT_EQ(single.name()->geometry().bottom() - paged.name()->geometry().bottom(), 40);
}

}  // namespace
}  // namespace gs::test
