/*
 * Wraps each page in a new route: fade, dialog and overlay share FadeRoute and differ only in
 * duration (300, 200 and 500 ms), while slide uses SlideRoute.
 */
#include "views/widgets/designed/designed_transitions.h"

#include "views/widgets/designed/fade_route.h"
#include "views/widgets/designed/slide_route.h"

namespace gs {

NavigatorRoute* DesignedTransitions::fade(QWidget* page) { return new FadeRoute(page); }

NavigatorRoute* DesignedTransitions::slide(QWidget* page) { return new SlideRoute(page); }

NavigatorRoute* DesignedTransitions::dialog(QWidget* page) {
  return new FadeRoute(page, FadeRoute::kDialogDuration);
}

NavigatorRoute* DesignedTransitions::overlay(QWidget* page) {
  return new FadeRoute(page, FadeRoute::kOverlayDuration);
}

}  // namespace gs
