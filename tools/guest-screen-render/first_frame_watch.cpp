#include "first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace gs::render {

FirstFrameWatch::FirstFrameWatch() { QCoreApplication::instance()->installEventFilter(this); }

FirstFrameWatch::~FirstFrameWatch() { QCoreApplication::instance()->removeEventFilter(this); }

bool FirstFrameWatch::wait(std::chrono::milliseconds limit) {
  if (painted_) return true;
  QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
  loop_.exec();
  return painted_;
}

bool FirstFrameWatch::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Expose:
    case QEvent::UpdateRequest:
      if (!passOpen_) {
        passOpen_ = true;
        QMetaObject::invokeMethod(this, &FirstFrameWatch::closePass, Qt::QueuedConnection);
      }
      break;
    case QEvent::Paint:
      paintedInPass_ = paintedInPass_ || passOpen_;
      break;
    default:
      break;
  }
  return false;
}

void FirstFrameWatch::closePass() {
  passOpen_ = false;
  if (!paintedInPass_ || painted_) return;
  painted_ = true;
  loop_.quit();
}

}  // namespace gs::render
