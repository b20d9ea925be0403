/*
 * Works from widget geometry and visibility flags alone, so neither answer depends on the screen
 * being shown in a window.
 */
#include "screen_layers.h"

#include <QAbstractScrollArea>

namespace gs::test {

QWidget* topLayer(QWidget& screen) {
  QWidget* top = nullptr;
  for (QObject* child : screen.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && widget->isVisibleTo(&screen) && widget->geometry().contains(screen.rect())) {
      top = widget;  // children are kept bottom to top
    }
  }
  return top ? top : &screen;
}

Visibility visibilityOf(const QWidget& widget, const QWidget& screen) {
  Visibility seen{QRect(widget.mapTo(&screen, QPoint(0, 0)), widget.size())};
  // The walk stops below the screen, so the screen's own edge cuts nothing here.
  for (const QWidget* parent = widget.parentWidget(); parent && parent != &screen;
       parent = parent->parentWidget()) {
    const QRect parentRect(parent->mapTo(&screen, QPoint(0, 0)), parent->size());
    const QRect cut = seen.rect & parentRect;
    // A viewport's parent is the scroll area itself, so this tells a cut by scrolling from one by
    // an ordinary container.
    if (cut != seen.rect && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())) {
      seen.scrolled = true;
    }
    seen.rect = cut;
  }
  return seen;
}

}  // namespace gs::test
