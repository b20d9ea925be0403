/*
 * Shows recommendations and promotions as pages of one carousel, recommendations first. buildItems
 * turns both lists into allItems_, and the carousel asks for the count and the pages through
 * callbacks that read that list. buildPage makes the content for an item and wraps it in a
 * PageBox, which keeps it square and rounded. setInputs must therefore replace allItems_ before it
 * tells the carousel that the items changed. Pictures are warmed at construction and after each
 * change of the inputs.
 */
#include "views/promo/widget_promo_bar.h"

#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "support/registry/registry.h"
#include "views/promo/widget_promo.h"
#include "views/recommendation/name_size_group.h"
#include "views/recommendation/widget_recommendation.h"
#include "views/widgets/carousel/widget_carousel.h"
#include "views/widgets/image_cache/warm_image_file.h"
#include "views/widgets/rounded_clip.h"

namespace gs {

namespace {

// Used when the design's configuration names no card radius; cornerRadius() scales it with f().
constexpr double kDefaultCardRadius = 16;

// The largest size of the given width-to-height ratio that fits the cell. For a ratio of 1.5, a
// 400x200 cell is too wide and gives 300x200, while a 200x200 cell gives 200 by about 133.
QSizeF fitRatio(QSizeF cell, double ratio) {
  return cell.width() / cell.height() > ratio ? QSizeF(cell.height() * ratio, cell.height())
                                              : QSizeF(cell.width(), cell.width() / ratio);
}

// The page's content: a square at the bottom centre, clipped to the card radius.
class PageBox : public QWidget {
 public:
  PageBox(QWidget* content, double radius, QMarginsF padding)
      : content_(content), radius_(radius), padding_(padding) {
    // Makes the box the content's parent, so the content is deleted together with its page.
    content_->setParent(this);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The tightest of three limits wins. With a pageSide() of 344, a 400x380 box and a padding of
    // 20, they are 344, 360 and 340: the side is 340, the left edge 30 and the top 20.
    const double side =
        std::min({WidgetPromoBar::pageSide(), width() - padding_.left() - padding_.right(),
                  height() - padding_.top() - padding_.bottom()});
    const double left = (width() - side) / 2;
    content_->setGeometry(QRectF(left, height() - padding_.bottom() - side, side, side).toRect());
    // Comes after setGeometry so that the clip is applied to the content at its new size.
    clipRounded(content_, radius_);
  }

 private:
  QWidget* content_;
  double radius_;
  QMarginsF padding_;
};

// One to four recommendation cards: one alone in the middle; else pairs in rows from the bottom
// up (a pair alone takes the upper row), a single card at the left of its row.
class RecommendationGroup : public QWidget {
 public:
  RecommendationGroup(const QList<Recommendation>& group, std::shared_ptr<NameSizeGroup> names,
                      double bottomPadding)
      : bottomPadding_(bottomPadding) {
    setObjectName(QStringLiteral("RecommendationGroup"));
    for (const Recommendation& recommendation : group) {
      // Cards are told whether they stand alone, and all of them join the same NameSizeGroup,
      // which the bar also hands to its other groups.
      cards_.append(new WidgetRecommendation(recommendation, group.size() == 1, names, this));
    }
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // The bottom padding is kept free of cards; everything below is placed within this smaller
    // area.
    const QSizeF area(width(), height() - bottomPadding_);
    if (cards_.size() == 1) {
      // A lone card keeps its own ratio, while cards in a group share kGroupRatio so that they
      // line up.
      const QSizeF card = fitRatio(area, cards_[0]->ratio());
      cards_[0]->setGeometry(
          QRectF(QPointF((area.width() - card.width()) / 2, area.height() - card.height()), card)
              .toRect());
      return;
    }
    // A quarter of the area after one gap each way. Two cards use this size as well, so they are
    // no larger than cards in a full group.
    const QSizeF cell((area.width() - w(10)) / 2, (area.height() - h(10)) / 2);
    const QSizeF card = fitRatio(cell, WidgetRecommendation::kGroupRatio);
    const double left = (area.width() - 2 * card.width() - w(10)) / 2;
    const double bottomRow = area.height() - card.height();
    const double upperRow = bottomRow - h(10) - card.height();
    for (int i = 0; i < cards_.size(); ++i) {
      // Row 0 is the bottom one: of four cards, 0 and 1 stand there and 2 and 3 above them. With
      // three, card 2 is alone above, at the left.
      const int row = cards_.size() == 2 ? 1 : i / 2;
      const double x = left + (i % 2) * (card.width() + w(10));
      cards_[i]->setGeometry(QRectF(QPointF(x, row == 0 ? bottomRow : upperRow), card).toRect());
    }
  }

 private:
  QList<WidgetRecommendation*> cards_;
  double bottomPadding_;
};

}  // namespace

// The initialisers build on each other: the lists are moved into the members first, and allItems_
// is made from those members, not from the emptied parameters. The callbacks read allItems_ when
// called, so they stay valid after setInputs.
WidgetPromoBar::WidgetPromoBar(QList<Promotion> promotions, QList<Recommendation> recommendations,
                               QWidget* parent)
    : QWidget(parent),
      promotions_(std::move(promotions)),
      recommendations_(std::move(recommendations)),
      allItems_(buildItems(promotions_, recommendations_)),
      nameGroup_(std::make_shared<NameSizeGroup>()),
      carousel_(new WidgetCarousel({[this] { return static_cast<int>(allItems_.size()); },
                                    [this](int index) { return buildPage(index); }},
                                   10 * static_cast<int>(allItems_.size()), this)) {
  setObjectName(QStringLiteral("WidgetPromoBar"));
  carousel_->pager()->setObjectName(QStringLiteral("keyPager"));
  carousel_->setSinglePage(allItems_.size() == 1);
  carousel_->setIndicatorBottomPadding(indicatorPadding());
  precache();
}

QList<WidgetPromoBar::Item> WidgetPromoBar::buildItems(
    const QList<Promotion>& promotions, const QList<Recommendation>& recommendations) {
  QList<Item> items;
  // mid() stops at the list's end, so the last group may be smaller: with groups of four, six
  // recommendations give pages of 4 and 2. An empty list gives no page.
  for (qsizetype start = 0; start < recommendations.size(); start += kGroupSize) {
    items.append(recommendations.mid(start, kGroupSize));
  }
  for (const Promotion& promotion : promotions) items.append(promotion);
  return items;
}

// An upper limit for the square content; PageBox goes below it when the page has less room.
double WidgetPromoBar::pageSide() {
  return locate<ServiceDisplayScale>()->isWideScreen() ? f(500) : w(344);
}

// Also part of the cards' bottom padding in buildPage, so the cards keep clear of the indicator in
// each design.
double WidgetPromoBar::indicatorPadding() {
  return configSwitch([](const DesignConfigBasic&) { return h(20); },
                      [](const DesignConfigClassic&) { return h(10); },
                      [](const DesignConfigModern&) { return h(20); });
}

void WidgetPromoBar::setInputs(QList<Promotion> promotions, QList<Recommendation> recommendations) {
  // Most order updates leave the bar's items as they were; its pages and pictures stay.
  if (promotions == promotions_ && recommendations == recommendations_) return;
  promotions_ = std::move(promotions);
  recommendations_ = std::move(recommendations);
  // Has to precede the carousel calls, since itemsChanged() may make it ask for the count and
  // pages again.
  allItems_ = buildItems(promotions_, recommendations_);
  carousel_->setSinglePage(allItems_.size() == 1);
  carousel_->itemsChanged();
  precache();
}

// Covers all current pictures, not only new ones, and skips items without an address. Dish
// pictures are fetched through ServiceDishImages, promotion banners through the default source.
void WidgetPromoBar::precache() const {
  for (const Promotion& promotion : promotions_) {
    if (promotion.imageUrl().isEmpty()) continue;
    warmImageFile(promotion.imageUrl(), defaultImageSource());
  }
  for (const Recommendation& recommendation : recommendations_) {
    if (recommendation.imageUrl().isEmpty()) continue;
    warmImageFile(recommendation.imageUrl(), locate<ServiceDishImages>());
  }
}

double WidgetPromoBar::cornerRadius() const {
  if (isModern()) return 0;
  return f(currentDesignConfig().roundedCard().value_or(kDefaultCardRadius));
}

// Makes a new page without a parent for the caller to take over. An index past the end gives null;
// a negative one must not be passed.
QWidget* WidgetPromoBar::buildPage(int index) {
  if (index >= allItems_.size()) return nullptr;
  const Item& item = allItems_.at(index);
  const QMarginsF modernPadding = isModern() ? allDynamic(20) : QMarginsF();
  if (const auto* promotion = std::get_if<Promotion>(&item)) {
    return new PageBox(new WidgetPromo(*promotion, promotions_.size() == 1), cornerRadius(),
                       modernPadding);
  }
  const auto& group = std::get<QList<Recommendation>>(item);
  // Room for the indicator's own padding plus space above it. Where h(20) is 20, basic and modern
  // reserve 60; classic, with h(10) at 10, reserves 50.
  const double bottomPadding = indicatorPadding() + 20 + h(20);
  return new PageBox(new RecommendationGroup(group, nameGroup_, bottomPadding), cornerRadius(),
                     modernPadding);
}

void WidgetPromoBar::resizeEvent(QResizeEvent*) {
  carousel_->setGeometry(rect());
  // Rounds the bar as a whole, in addition to the clip each PageBox puts on its content.
  clipRounded(this, cornerRadius());
}

}  // namespace gs
