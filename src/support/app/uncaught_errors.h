#pragma once

#include <QApplication>
#include <QCoro/QCoroTask>

#include <exception>
#include <functional>

namespace gs {

// Where an error escaped to: an event handler (paint, input, timer, queued call) or a task
// that nobody awaits.
enum class UncaughtSource { EventHandler, Coroutine };

using UncaughtHandler = std::function<void(UncaughtSource, std::exception_ptr)>;

// The global handler; the default logs "Unhandled error: …". Every uncaught error also goes to
// the crash reporter. Never lets an error end the process.
void setUncaughtHandler(UncaughtHandler handler);
void reportUncaught(UncaughtSource source, std::exception_ptr error);

// Starts a task that nobody awaits; its error reaches the global handler instead of vanishing.
void runDetached(QCoro::Task<> task);

// The application object: an exception escaping any event handler is reported, and the event
// loop goes on.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace gs
