#pragma once

#include "support/tools/tools_navigator.h"

namespace gs {

// The navigator's page transitions: FadeRoute (pages, dialogs, the progress overlay) and
// SlideRoute.
class DesignedTransitions : public NavigatorTransitions {
 public:
  NavigatorRoute* fade(QWidget* page) override;
  NavigatorRoute* slide(QWidget* page) override;
  NavigatorRoute* dialog(QWidget* page) override;
  NavigatorRoute* overlay(QWidget* page) override;
};

}  // namespace gs
