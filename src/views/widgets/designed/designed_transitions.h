#pragma once

#include "support/tools/tools_navigator.h"

namespace gs {

// The navigator's page transitions: FadeRoute and SlideRoute.
class DesignedTransitions : public NavigatorTransitions {
 public:
  NavigatorRoute* fade(QWidget* page) override;
  NavigatorRoute* slide(QWidget* page) override;
};

}  // namespace gs
