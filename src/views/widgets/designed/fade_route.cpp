/*
 * Fades a page with one animation whose values arrive in applyOpacity(), which also attaches and
 * removes the opacity effect and reports the end of an exit.
 */
#include "views/widgets/designed/fade_route.h"

#include <QGraphicsOpacityEffect>

namespace gs {

FadeRoute::FadeRoute(QWidget* page, milliseconds duration)
    : NavigatorRoute(page), fade_(duration, [this](double value) { applyOpacity(value); }) {
  fade_.setValue(1);
}

void FadeRoute::playEntrance() {
  fade_.setValue(0);
  fade_.animateTo(1);
}

void FadeRoute::playExit(std::function<void()> done) {
  onExited_ = std::move(done);
  fade_.animateTo(0);
}

void FadeRoute::applyOpacity(double value) {
  const bool settled = !fade_.isRunning();
  if (settled && value >= 1) {
    // Fully shown: paint without the extra off-screen pass.
    setGraphicsEffect(nullptr);
    // Qt deletes the effect when it is replaced, so the pointer must be cleared too.
    effect_ = nullptr;
    return;
  }
  if (!effect_) {
    effect_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect_);
  }
  effect_->setOpacity(value);
  // Empties the member before the call, so `done` runs once.
  if (settled && value <= 0 && onExited_) std::exchange(onExited_, {})();
}

}  // namespace gs
