/*
 * Builds the card once, in the constructor, from its own copy of the inputs; nothing here
 * refreshes it later. When the inputs hold no client, the widget keeps an empty layout and the
 * getters keep their defaults. Otherwise build() first settles the lower text and the design
 * height, then fills a GuestCard with the row from buildTopRow() and, if there is lower text, a
 * divider and that text.
 */
#include "views/widgets/guest/widget_client.h"

#include "core/services/style_switch.h"
#include "core/translate/app_translates.h"
#include "core/ui/display_scale.h"
#include "support/tools/tools_mapper.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_divider.h"
#include "views/widgets/guest/guest_card.h"
#include "views/widgets/guest/widget_profile_image.h"
#include "views/widgets/text/line_limited_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gs {

namespace {

// Design units; h(), f() and w() turn them into the sizes given to the widgets.
constexpr double kTallCard = 416;
constexpr double kShortCard = 200;
constexpr double kAvatar = 50;
constexpr double kPointsWidth = 100;

QLabel* textLabel(const QString& text, const TextStyle& style, const QColor& color,
                  Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(style.toFont());
  label->setAlignment(alignment);
  // HexArgb keeps the colour's alpha, which the plain name() would drop.
  label->setStyleSheet(QStringLiteral("color: %1").arg(color.name(QColor::HexArgb)));
  return label;
}

TextStyle smallStyle() {
  return textSwitch([](const DesignConfigBasic& s) { return s.styleSmall12(); },
                    [](const DesignConfigClassic& s) { return s.styleSmall12(); },
                    [](const DesignConfigModern& s) { return s.styleSmall12(); });
}

TextStyle clientNameStyle() {
  return textSwitch([](const DesignConfigBasic& s) { return s.styleName40(); },
                    [](const DesignConfigClassic& s) { return s.styleName50(); },
                    [](const DesignConfigModern& s) { return s.styleName42(); });
}

// Modern `basic_3` is as dark as its card in the light theme and as light in the dark one.
QColor topColor() { return styleColor("basic_3", "basic_1", "basic_1"); }

// Like textLabel() in the top colour, but on a label limited to one line, for a name of unknown
// length.
QLabel* elided(const QString& text, const TextStyle& style, Qt::Alignment alignment,
               QWidget* parent) {
  auto* label = new LineLimitedLabel(text, 1, parent);
  label->setFont(style.toFont());
  label->setAlignment(alignment);
  label->setStyleSheet(QStringLiteral("color: %1").arg(topColor().name(QColor::HexArgb)));
  return label;
}

}  // namespace

WidgetClient::WidgetClient(const GuestCardInputs& inputs, QWidget* parent)
    : QWidget(parent), inputs_(inputs) {
  setObjectName(QStringLiteral("WidgetClient"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // buildTopRow() dereferences clientName without a check and relies on this guard.
  if (inputs_.isClient()) build();
}

void WidgetClient::build() {
  const bool heading = inputs_.recommendationsHeading;
  // The heading wins over the greeting: with both given, the recommendations title is shown and
  // the greeting is left out.
  lowerText_ = gs::toUpperCaseIfDefault(heading ? toString(AppTranslates::recommendationsTitle)
                                                : inputs_.clientGreetingMessage);
  // A greeting or the heading makes the card 416 units high; with neither it is 200.
  const bool tall = !inputs_.clientGreetingMessage.isEmpty() || heading;
  cardDesignHeight_ = tall ? kTallCard : kShortCard;
  // Set before the early return below, so a card with no lower text counts as shown too.
  shown_ = true;

  auto* card = new GuestCard(h(cardDesignHeight_), this);
  // This layout is the one the constructor installs, so build() has to run after that.
  layout()->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->addWidget(buildTopRow(card));
  if (lowerText_.isEmpty()) return;
  column->addWidget(new WidgetAppDivider({}, card));
  const TextStyle medium =
      textSwitch([](const DesignConfigBasic& s) { return s.styleMedium20(); },
                 [](const DesignConfigClassic& s) { return s.styleMedium20(); },
                 [](const DesignConfigModern& s) { return s.styleMedium20(); });
  QLabel* lower = textLabel(lowerText_, medium, cardTextColor(), Qt::AlignCenter, card);
  lower->setObjectName(QStringLiteral("clientLowerText"));
  lower->setWordWrap(true);
  // Stretch 1 gives the text the height that the top row and divider leave.
  column->addWidget(lower, 1);
}

QWidget* WidgetClient::buildTopRow(QWidget* card) {
  auto* top = new QWidget(card);
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(
      new WidgetProfileImage(QSizeF(f(kAvatar), f(kAvatar)), inputs_.clientImageUrl, top));

  auto* names = new QVBoxLayout();
  names->addWidget(textLabel(toString(AppTranslates::profileGreeting), smallStyle(), topColor(),
                             Qt::AlignLeft, top));
  QLabel* name =
      elided(gs::toUpperCaseIfDefault(*inputs_.clientName), clientNameStyle(), Qt::AlignLeft, top);
  name->setObjectName(QStringLiteral("clientName"));
  names->addWidget(name);
  // The names alone have a stretch, so they take the width that the avatar and points leave.
  row->addLayout(names, 1);
  if (!inputs_.bonusEarnEnabled) return top;

  WidgetAppDivider::Options vertical;
  vertical.vertical = true;
  row->addWidget(new WidgetAppDivider(vertical, top));
  auto* points = new QWidget(top);
  points->setObjectName(QStringLiteral("clientPoints"));
  // A minimum, not a fixed width: a long balance can widen the column.
  points->setMinimumWidth(static_cast<int>(w(kPointsWidth)));
  auto* pointsColumn = new QVBoxLayout(points);
  pointsColumn->addWidget(textLabel(toString(AppTranslates::pluralBonusZero), smallStyle(),
                                    topColor(), Qt::AlignCenter, points));
  // The balance is never cut: the name beside it gives way.
  QLabel* balance =
      textLabel(ToolsMapper::roundPrice_optionalDot(static_cast<double>(inputs_.clientPointsTotal)),
                clientNameStyle(), topColor(), Qt::AlignCenter, points);
  balance->setObjectName(QStringLiteral("clientPointsTotal"));
  pointsColumn->addWidget(balance);
  row->addWidget(points);
  return top;
}

}  // namespace gs
