#pragma once

#include "support/timers/scheduler.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>

class QWidget;

namespace gs {

// Tap, long press and drag start on one widget, read from its mouse events. A press held for
// 500 ms is a long press (the release then is no tap); moving farther than the touch slop
// starts a drag instead.
class TapGesture : public QObject {
 public:
  static constexpr milliseconds kLongPress{500};
  static constexpr double kTouchSlop = 18;

  using Action = std::function<void()>;
  struct Actions {
    Action tap;
    Action longPress;
    Action dragStart;
  };

  // Lives as long as the widget.
  static TapGesture* attach(QWidget* widget, Action tap, Action longPress = {},
                            Action dragStart = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TapGesture(QWidget* widget, Actions actions);
  static void run(Action action);
  void onLongPress();

  Actions actions_;
  std::unique_ptr<Timer> pressTimer_;
  QPointF pressedAt_;
  bool pressed_ = false;
};

}  // namespace gs
