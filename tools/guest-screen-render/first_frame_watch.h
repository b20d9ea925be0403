#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <optional>

class QEvent;

namespace gs::render {

// Watches the application for its first painted frame: a window's paint pass (its expose or an
// update request) in which at least one widget got a paint event. The top-level itself may get
// none when opaque children cover it. The watch delivers those events itself, so that the end
// of the pass shows: every widget has painted and the window has been flushed. Shared by the
// render tool and the bare-window floor of the first-frame benchmark, so that both stop at the
// same point.
class FirstFrameWatch : public QObject {
 public:
  using Clock = std::chrono::steady_clock;

  FirstFrameWatch();
  ~FirstFrameWatch() override;
  FirstFrameWatch(const FirstFrameWatch&) = delete;
  FirstFrameWatch& operator=(const FirstFrameWatch&) = delete;

  // Runs the event loop until the first frame has been painted or `limit` has passed; when it
  // was painted, the time its pass ended.
  std::optional<Clock::time_point> wait(std::chrono::milliseconds limit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QEventLoop loop_;
  bool inPass_ = false;
  bool paintedInPass_ = false;
  std::optional<Clock::time_point> paintedAt_;
};

// The line both programs of the first-frame benchmark print: the steady clock (nanoseconds)
// at the end of the first frame, which the benchmark compares with the time it started them.
void printFirstFrameLine(FirstFrameWatch::Clock::time_point paintedAt);

}  // namespace gs::render
