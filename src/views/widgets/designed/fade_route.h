#pragma once

#include "support/tools/tools_navigator.h"
#include "views/widgets/designed/kit_animation.h"

class QGraphicsOpacityEffect;

namespace gs {

// A route whose page fades in when pushed and out when popped.
class FadeRoute : public NavigatorRoute {
 public:
  static constexpr milliseconds kDuration{300};
  static constexpr milliseconds kDialogDuration{200};
  static constexpr milliseconds kOverlayDuration{500};

  explicit FadeRoute(QWidget* page, milliseconds duration = kDuration);

  void playEntrance() override;
  void playExit(std::function<void()> done) override;

  // 0 (hidden) to 1 (opaque).
  double opacity() const { return fade_.value(); }

 private:
  void applyOpacity(double value);

  QGraphicsOpacityEffect* effect_ = nullptr;
  KitAnimation fade_;
  std::function<void()> onExited_;
};

}  // namespace gs
