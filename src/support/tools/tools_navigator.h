#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <coroutine>
#include <memory>
#include <vector>

namespace gs {

// The display is one window; modal routes are pages stacked over its content, each filling the
// host. The host is the root of the window's content; without one there is no navigator.
class ToolsNavigator : public QObject {
  Q_OBJECT

 public:
  void setHost(QWidget* host);
  QWidget* host() const { return host_; }

  // Shows `screen` above every page and completes with the result it is popped with. The page
  // is named after its class (its route name).
  QCoro::Task<QVariant> push(QWidget* context, QWidget* screen);
  // Removes the top page; nothing when no page is pushed (the home cannot be popped).
  void pop(QWidget* context, const QVariant& result = {});
  void clearBackStack(QWidget* context);

  bool canPop() const { return !pages_.empty(); }
  QWidget* topPage() const { return pages_.empty() ? nullptr : pages_.back().widget.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // How a pushed page ended, and the push waiting for it.
  struct Outcome {
    bool done = false;
    QVariant result;
    std::coroutine_handle<> waiter;
    void complete(const QVariant& value);
  };
  struct OutcomeAwaiter {
    std::shared_ptr<Outcome> outcome;
    bool await_ready() const noexcept { return outcome->done; }
    void await_suspend(std::coroutine_handle<> waiter) { outcome->waiter = waiter; }
    QVariant await_resume() const { return outcome->result; }
  };
  struct Page {
    QPointer<QWidget> widget;
    std::shared_ptr<Outcome> outcome;
  };

  QPointer<QWidget> host_;
  std::vector<Page> pages_;
};

}  // namespace gs
