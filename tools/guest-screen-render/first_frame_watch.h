#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>

class QEvent;

namespace gs::render {

// Watches the application for its first painted frame: a window's paint pass (started by its
// expose or an update request) in which at least one widget got a paint event. The pass counts
// once it has returned: a call posted from inside it runs only after all of its widgets have
// painted and the window has been flushed. The top-level itself may get no paint event at all
// when opaque children cover it. Shared by the render tool and the bare-window floor of the
// first-frame benchmark, so that both stop at the same point.
class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch();
  ~FirstFrameWatch() override;
  FirstFrameWatch(const FirstFrameWatch&) = delete;
  FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

  // Runs the event loop until the first frame has been painted or `limit` has passed; true
  // when it has been painted.
  bool wait(std::chrono::milliseconds limit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closePass();

  QEventLoop loop_;
  bool passOpen_ = false;
  bool paintedInPass_ = false;
  bool painted_ = false;
};

}  // namespace gs::render
