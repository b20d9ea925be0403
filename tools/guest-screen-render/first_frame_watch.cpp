#include "first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace gs::render {

FirstFrameWatch::FirstFrameWatch() { QCoreApplication::instance()->installEventFilter(this); }

FirstFrameWatch::~FirstFrameWatch() { QCoreApplication::instance()->removeEventFilter(this); }

std::optional<FirstFrameWatch::Clock::time_point> FirstFrameWatch::wait(
    std::chrono::milliseconds limit) {
  if (!paintedAt_) {
    QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
    loop_.exec();
  }
  return paintedAt_;
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    paintedInPass_ = paintedInPass_ || inPass_;
    return false;
  }
  const bool passStarts = event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest;
  if (paintedAt_ || inPass_ || !passStarts) return false;
  // Delivered here rather than after the filters: a posted call would only run after the rest
  // of the loop's turn, and the time taken then would hold that work too.
  inPass_ = true;
  paintedInPass_ = false;
  watched->event(event);
  inPass_ = false;
  if (paintedInPass_) {
    paintedAt_ = Clock::now();
    loop_.quit();
  }
  return true;
}

void printFirstFrameLine(FirstFrameWatch::Clock::time_point paintedAt) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(paintedAt.time_since_epoch()).count();
  std::printf("first frame at %lld ns\n", static_cast<long long>(ns));
}

}  // namespace gs::render
