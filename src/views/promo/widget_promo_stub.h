#pragma once

#include "views/widgets/design_image/widget_design_image.h"

namespace gs {

// The banner shown for a promotion without an image or whose image failed: the design's
// banner placeholder, else the style's own picture; fitted to the width, at the bottom.
class WidgetPromoStub : public WidgetDesignImage {
  Q_OBJECT

 public:
  explicit WidgetPromoStub(QWidget* parent = nullptr);

  static QString stubSource();
};

}  // namespace gs
