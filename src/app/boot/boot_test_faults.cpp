/*
 * Turns the value of one environment variable into the two boot hooks. Each hook reads the
 * variable when it is called and compares the whole value, so at most one kind of fault applies;
 * any other value leaves the boot as it is.
 */
#include "app/boot/boot_test_faults.h"

#include "support/app/uncaught_errors.h"
#include "support/errors.h"
#include "support/timers/scheduler.h"

#include <QPainter>

namespace gs::BootTestFaults {

namespace {

using namespace std::chrono_literals;

QString fault() { return qEnvironmentVariable(kVariable); }

class ThrowingPaint : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    throw StateError(QStringLiteral("test fault in paint"));
  }
};

QCoro::Task<> throwLater() {
  // The pause lets the hook return first, so the exception arises later from the event loop,
  // inside a task that runDetached() has taken over.
  co_await delay(100ms);
  throw StateError(QStringLiteral("test fault in task"));
}

QCoro::Task<> hangForever() { co_await delay(std::chrono::hours(24)); }

QCoro::Task<> failStep(QString name) {
  throw StateError(QStringLiteral("test fault in ") + name);
  // Never reached, but it makes this function a coroutine: the exception is kept in the task and
  // surfaces when the step awaits it.
  co_return;
}

App::StepBody stepBody(const QString& stepName, App::StepBody body) {
  const QString wanted = fault();
  if (wanted == QStringLiteral("hang:") + stepName) return hangForever;
  if (wanted == QStringLiteral("throw:") + stepName)
    return [stepName] { return failStep(stepName); };
  return body;
}

void afterUiStarted(QWidget* content) {
  const QString wanted = fault();
  if (wanted == QStringLiteral("paint")) {
    // On the window itself: the screens rebuild their own children, and an opaque one laid
    // over the faulty widget would spare it from painting.
    auto* faulty = new ThrowingPaint(content->window());
    faulty->setGeometry(0, 0, 10, 10);
    faulty->show();
    faulty->raise();
  } else if (wanted == QStringLiteral("task")) {
    runDetached(throwLater());
  }
}

}  // namespace

App::TestHooks fromEnvironment() { return {.stepBody = stepBody, .afterUiStarted = afterUiStarted}; }

}  // namespace gs::BootTestFaults
