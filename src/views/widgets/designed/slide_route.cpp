/*
 * Maps the position of slide_ to a horizontal page offset in placePage(), which runs on each
 * animation step and resize and also reports the end of the exit.
 */
#include "views/widgets/designed/slide_route.h"

#include <cmath>

namespace gs {

SlideRoute::SlideRoute(QWidget* page)
    : NavigatorRoute(page), slide_(kDuration, [this](double) { placePage(); }) {
  slide_.setValue(1);
}

void SlideRoute::playEntrance() {
  slide_.setValue(0);
  slide_.animateTo(1);
}

void SlideRoute::playExit(std::function<void()> done) {
  onExited_ = std::move(done);
  slide_.animateTo(0);
}

void SlideRoute::resizeEvent(QResizeEvent*) { placePage(); }

void SlideRoute::placePage() {
  if (!page()) return;
  const int offset = int(std::lround(width() * (1 - slide_.value())));
  page()->setGeometry(rect().translated(offset, 0));
  // The callback is taken out before it runs, so a later layout cannot fire it twice.
  if (!slide_.isRunning() && slide_.value() <= 0 && onExited_) std::exchange(onExited_, {})();
}

}  // namespace gs
