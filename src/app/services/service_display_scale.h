#pragma once

#include "core/ui/display_scale.h"

#include <QSizeF>

#include <functional>
#include <vector>

class QWidget;

namespace gs {

// Scales design units to the screen. Views are laid out for a 1024 x 768 canvas, or for a
// 768 x 768 one on screens closer to square (and in portrait); the factors are the logical
// screen size divided by that canvas.
class ServiceDisplayScale : public DisplayScale {
 public:
  using ListenerId = quint64;
  static constexpr QSizeF kWideCanvas{1024, 768};
  static constexpr QSizeF kSquareCanvas{768, 768};

  // Measures the window and recomputes the factors, then calls every listener. A null window
  // (not shown, or gone) is logged and leaves the scale as it was.
  void init(const QWidget* context);
  void init(QSizeF logicalSize, double pixelRatio);

  double scaleW(double value) const override { return value * widthFactor_; }
  double scaleH(double value) const override { return value * heightFactor_; }
  double scaleF(double value) const override { return value * fontFactor_; }

  double widthFactor() const { return widthFactor_; }
  double heightFactor() const { return heightFactor_; }
  double fontFactor() const { return fontFactor_; }
  // The canvas in physical pixels.
  QSizeF defaultSize() const { return defaultSize_; }
  // True while the 4:3 canvas is in use.
  bool isWideScreen() const { return defaultSize_.width() != defaultSize_.height(); }
  // Taller than wide: the home screen stacks its parts in one column, and the height factor
  // is the width factor.
  bool isPortrait() const { return portrait_; }

  // Called after every init, in the order added. A listener may add or remove listeners; one
  // removed during a notification is not called by it any more.
  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> callback;
  };
  void notifyListeners();

  QSizeF defaultSize_ = kWideCanvas;
  double widthFactor_ = 1.0;
  double heightFactor_ = 1.0;
  double fontFactor_ = 1.0;
  bool portrait_ = false;
  std::vector<Listener> listeners_;
  ListenerId nextListenerId_ = 1;
};

// Registers ServiceDisplayScale as a lazy single instance that also serves the size helpers
// (w, h, f) of the design library.
void registerServiceDisplayScale();

}  // namespace gs
