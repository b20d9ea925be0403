/*
 * Collects the named parts of a screen that must be seen whole and describes in words what is
 * wrong with their place. componentBoxes searches the topmost layer and records each match's whole
 * and visible rectangles in the screen's coordinates. boxProblems takes that list, checks each box
 * against the window and its own visible part, then compares the boxes pair by pair; an empty
 * answer means it found nothing wrong.
 */
#include "component_boxes.h"

#include "screen_layers.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace gs::test {

namespace {

// The parts of the screens that must be seen whole, by object name.
const QSet<QString>& componentNames() {
  // Matched exactly, so a widget whose object name changes drops out of the checks until the name
  // here follows.
  static const QSet<QString> names{
      // guest panel
      QStringLiteral("guestCard"), QStringLiteral("WidgetProfileImage"),
      QStringLiteral("anonymQrPlate"), QStringLiteral("clientPoints"),
      // promotions bar
      QStringLiteral("WidgetRecommendation"), QStringLiteral("WidgetPromo"),
      QStringLiteral("WidgetPromoStub"), QStringLiteral("WidgetSliderIndicator"),
      // order panel
      QStringLiteral("orderTitleBar"), QStringLiteral("orderLineList"),
      QStringLiteral("orderLoyaltyBoxes"), QStringLiteral("promotionsBox"),
      QStringLiteral("bonusBox"), QStringLiteral("WidgetOrderSummary"),
      // payment overlay and service windows
      QStringLiteral("paymentCard"), QStringLiteral("panel")};
  return names;
}

// The page indicator sits over the bottom of a promotion's picture by design.
bool meantToOverlap(const ComponentBox& a, const ComponentBox& b) {
  // minmax sorts the two names, so the answer does not depend on which box comes first.
  const auto pair = std::minmax(a.name, b.name);
  return pair ==
         std::minmax(QStringLiteral("WidgetPromo"), QStringLiteral("WidgetSliderIndicator"));
}

// Asks the widget tree, not the rectangles: a widget that fully covers its sibling still counts as
// an overlap.
bool nested(const ComponentBox& a, const ComponentBox& b) {
  return a.widget->isAncestorOf(b.widget) || b.widget->isAncestorOf(a.widget);
}

QString rectText(const QRect& rect) {
  return QStringLiteral("%1x%2 at %3,%4")
      .arg(rect.width())
      .arg(rect.height())
      .arg(rect.x())
      .arg(rect.y());
}

}  // namespace

QList<ComponentBox> componentBoxes(QWidget& screen) {
  QWidget* layer = topLayer(screen);
  QList<ComponentBox> boxes;
  for (QWidget* widget : layer->findChildren<QWidget*>()) {
    if (!componentNames().contains(widget->objectName()) || !widget->isVisibleTo(&screen)) continue;
    if (widget->size().isEmpty()) continue;
    const Visibility seen = visibilityOf(*widget, screen);
    if (seen.scrolled || seen.rect.isEmpty()) continue;
    boxes.append({widget, widget->objectName(),
                  QRect(widget->mapTo(&screen, QPoint(0, 0)), widget->size()), seen.rect});
  }
  return boxes;
}

QStringList boxProblems(const QList<ComponentBox>& boxes, const QRect& window) {
  QStringList problems;
  for (const ComponentBox& box : boxes) {
    if (!window.contains(box.rect)) {
      problems << box.name + " lies outside the window: " + rectText(box.rect);
    } else if (box.visible != box.rect) {
      problems << box.name + " is cut by its parent: " + rectText(box.rect) + ", visible " +
                      rectText(box.visible);
    }
  }
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    for (qsizetype j = i + 1; j < boxes.size(); ++j) {
      const ComponentBox& a = boxes[i];
      const ComponentBox& b = boxes[j];
      if (nested(a, b) || meantToOverlap(a, b)) continue;
      const QRect common = a.visible & b.visible;
      // Boxes that share a single row or column of pixels pass: beside a 100 px wide box at x 0, a
      // neighbour at x 99 is accepted and one at x 98 is reported.
      if (common.width() > 1 && common.height() > 1) {
        problems << a.name + ' ' + rectText(a.rect) + " overlaps " + b.name + ' ' +
                        rectText(b.rect);
      }
    }
  }
  return problems;
}

}  // namespace gs::test
