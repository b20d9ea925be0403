#pragma once

#include "support/tools/tools_navigator.h"
#include "views/widgets/designed/kit_animation.h"

namespace gs {

// A route whose page slides in from the right edge when pushed and back out when popped.
class SlideRoute : public NavigatorRoute {
 public:
  static constexpr milliseconds kDuration{300};

  explicit SlideRoute(QWidget* page);

  void playEntrance() override;
  void playExit(std::function<void()> done) override;

  // 0 (off to the right) to 1 (in place).
  double position() const { return slide_.value(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placePage();

  KitAnimation slide_;
  std::function<void()> onExited_;
};

}  // namespace gs
