/*
 * Checks what the guest panel's loyalty cards show for a given order context and design. A test
 * sets the context first and then builds the card, because the card takes its content from the
 * context at that point. The anonymous card carries greeting, invitation and QR code; the client
 * card carries name, points and a lower text. Visibility, text fitting, contrast and the avatar
 * source are checked on the finished widgets.
 */
#include "contrast.h"
#include "guest_test_support.h"

#include "views/widgets/designed/kit_style.h"
#include "views/widgets/guest/widget_anonym.h"
#include "views/widgets/guest/widget_barcode.h"
#include "views/widgets/guest/widget_client.h"
#include "views/widgets/guest/widget_profile_image.h"

#include <QLabel>

namespace gs::test {
namespace {

using GuestPanel = GuestViewTest;

// The QR data is the same in all three cases, so the texts alone decide: either one is enough, and
// with neither the card is hidden and builds no barcode.
TEST_F(GuestPanel, AnonymousCardNeedsAText) {
  struct Case {
    const char* greeting;
    const char* invitation;
    bool shown;
  };
  const Case cases[] = {{"", "", false}, {"Привет", "", true}, {"", "Скидка 5%", true}};
  for (const Case& c : cases) {
    setContext(orderWithLoyalty({{"anonymousGreetingText", c.greeting},
                                 {"anonymousLoyaltyText", c.invitation},
                                 {"anonymousQrData", "https://example.invalid/join"}}));
    WidgetAnonym card;
    EXPECT_EQ(card.isShown(), c.shown) << c.greeting << "|" << c.invitation;
    EXPECT_EQ(card.findChild<WidgetBarcode*>() != nullptr, c.shown);
  }
}

TEST_F(GuestPanel, LongInvitationShrinksIntoTheCard) {
  const QString shortText = QStringLiteral("Скидка 5%");
  const QString longText = QStringLiteral(
      "Копите до 10% баллами с каждого заказа, получите 500 баллов за регистрацию и подарок "
      "в день рождения");
  // A narrow card needs the text below half its design size.
  for (const QSize size : {QSize(700, 260), QSize(420, 208)}) {
    // Starts again for each card size. The short text runs first and records the font size it is
    // given; the long text must then come out strictly smaller, so the order of the two matters.
    int designSize = 0;
    for (const QString& text : {shortText, longText}) {
      setContext(orderWithLoyalty({{"anonymousGreetingText", "Здравствуйте!"},
                                   {"anonymousLoyaltyText", text.toStdString()},
                                   {"anonymousQrData", "https://example.invalid/join"}}));
      WidgetAnonym card;
      show(card, size);
      const auto* invitation = card.findChild<QLabel*>("anonymInvitation");
      ASSERT_NE(invitation, nullptr);
      const QWidget* box = invitation->parentWidget();
      // The height the wrapped text needs at this width, which may exceed the height the layout
      // gave the label. Checking the label's own rectangle could miss clipped text.
      const int textHeight = invitation->heightForWidth(invitation->width());
      const QRect drawn(invitation->pos(), QSize(invitation->width(), textHeight));
      EXPECT_TRUE(box->rect().contains(drawn)) << text.toStdString() << " in " << size.width();
      if (designSize == 0) {
        designSize = invitation->font().pixelSize();
      } else {
        EXPECT_LT(invitation->font().pixelSize(), designSize);
        // Shrinking has a floor: the font stays at 10 pixels or more even on the narrow card.
        EXPECT_GE(invitation->font().pixelSize(), 10);
      }
    }
  }
}

TEST_F(GuestPanel, NoContextNoAnonymousCard) {
  WidgetAnonym card;
  EXPECT_FALSE(card.isShown());
}

// The text is split wherever digits begin or end, so the percent sign belongs to the run after the
// number. Joined in order, the runs give back the text.
TEST_F(GuestPanel, InvitationDigitsAreRunsOfTheirOwn) {
  const auto runs = WidgetAnonym::invitationRuns(QStringLiteral("Скидка 15% сегодня"));
  ASSERT_EQ(runs.size(), 3);
  EXPECT_EQ(runs[0].text, "Скидка ");
  EXPECT_FALSE(runs[0].digits);
  EXPECT_EQ(runs[1].text, "15");
  EXPECT_TRUE(runs[1].digits);
  EXPECT_EQ(runs[2].text, "% сегодня");
  EXPECT_FALSE(runs[2].digits);
  EXPECT_EQ(WidgetAnonym::invitationRuns("10").size(), 1) << "no empty remainder";
  EXPECT_EQ(WidgetAnonym::invitationRuns("без цифр").size(), 1);
}

TEST_F(GuestPanel, ClientCardHeightAndLowerText) {
  const Json client{{"name", "Анна"}};
  const Json dish = recommendation("Суп");
  const Json sale = promotion("Акция");
  struct Case {
    Json loyalty;
    double height;
    const char* lower;
  };
  // A greeting makes the card 416 high, without one it is 200 with no lower text. With
  // recommendations the lower text is the fixed invitation to try them; with promotions it is the
  // greeting in capitals.
  const Case cases[] = {
      {{{"recommendations", Json::array({dish})}, {"clientGreetingMessage", "С возвращением"}},
       416,
       "РЕКОМЕНДУЕМ\nПОПРОБОВАТЬ"},
      {{{"promotions", Json::array({sale})}, {"clientGreetingMessage", "С возвращением"}},
       416,
       "С ВОЗВРАЩЕНИЕМ"},
      {{{"promotions", Json::array({sale})}, {"recommendations", Json::array({dish})}}, 200, ""},
  };
  for (const Case& c : cases) {
    setContext(orderWithLoyalty(c.loyalty, client));
    WidgetClient card;
    EXPECT_TRUE(card.isShown());
    EXPECT_EQ(card.cardDesignHeight(), c.height) << c.loyalty.dump();
    EXPECT_EQ(card.lowerText(), QString::fromUtf8(c.lower));
  }
}

TEST_F(GuestPanel, CardTextsStandOutFromTheCardInEveryStyleAndTheme) {
  const Json client{{"name", "Анна"}};
  const Json loyalty{{"anonymousGreetingText", "Привет"},
                     {"clientGreetingMessage", "С возвращением"}};
  for (const char* preset : {"basic", "classic", "modern"}) {
    for (const char* theme : {"light", "dark"}) {
      // The design is set before the colour is looked up and the cards are built, so both sides of
      // the comparison use the same preset and theme.
      useDesignConfig({{"preset", preset}, {"color_theme", theme}});
      const QColor card = styleColor("plain_1", "plain_1", "plain_1");
      setContext(orderWithLoyalty(loyalty));
      WidgetAnonym anonym;
      // The first card needs an order without a client, the second one with a client, so the
      // context is replaced between them.
      setContext(orderWithLoyalty(loyalty, client));
      WidgetClient named;
      for (QLabel* label :
           {anonym.findChild<QLabel*>("anonymGreeting"), named.findChild<QLabel*>("clientName"),
            named.findChild<QLabel*>("clientLowerText")}) {
        ASSERT_NE(label, nullptr);
        // Qt puts off applying style to a widget until it is first shown. These labels never are,
        // so without this call the palette could still hold default colours.
        label->ensurePolished();
        EXPECT_GE(contrast(label->palette().color(QPalette::WindowText), card), 3.0)
            << preset << " " << theme << " " << label->objectName().toStdString();
      }
    }
  }
}

TEST_F(GuestPanel, PointsColumnOnlyWhenPointsAreEarned) {
  // The points total is 1500 both times, so the flag alone makes the column appear or not.
  for (bool earn : {true, false}) {
    setContext(orderWithLoyalty({{"bonusEarnEnabled", earn}, {"clientPointsTotal", 1500}},
                                {{"name", "Анна"}}));
    WidgetClient card;
    EXPECT_EQ(card.findChild<QWidget*>("clientPoints") != nullptr, earn);
  }
}

TEST_F(GuestPanel, AvatarPlaceholderSource) {
  EXPECT_EQ(WidgetProfileImage::placeholderSource(), std::nullopt) << "none configured";
  useDesignConfig({{"avatar_placeholder_neutral", "https://cdn.example.invalid/img/neutral.png"}});
  // Just the file name of the configured address is kept, and it is looked up among the bundled
  // images.
  EXPECT_EQ(WidgetProfileImage::placeholderSource(), "assets/images/neutral.png");
  useDesignConfig({{"avatar_placeholder_male", "male.png"}});
  // Here the configured name is not used: male.png leads to the bundled profile_male.svg.
  EXPECT_EQ(WidgetProfileImage::placeholderSource(), "assets/images/profile_male.svg");
}

}  // namespace
}  // namespace gs::test
