#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QKeyEvent>
#include <QWidget>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace gs {

// The widget a page is pushed in: it keeps the page at its own full size and plays the
// entrance and the exit. This plain route has no animation.
class NavigatorRoute : public QWidget {
 public:
  explicit NavigatorRoute(QWidget* page);
  QWidget* page() const { return page_; }

  virtual void playEntrance() {}
  // Plays the exit, then calls `done` (which removes the route).
  virtual void playExit(std::function<void()> done) { done(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPointer<QWidget> page_;
};

// Builds the routes of the two page transitions. The views register theirs; without one,
// pages appear and go at once.
class NavigatorTransitions {
 public:
  virtual ~NavigatorTransitions() = default;
  virtual NavigatorRoute* fade(QWidget* page) = 0;
  virtual NavigatorRoute* slide(QWidget* page) = 0;
  virtual NavigatorRoute* dialog(QWidget* page) = 0;
  // The shared progress overlay, which comes and goes more slowly than a page.
  virtual NavigatorRoute* overlay(QWidget* page) = 0;
};

using RouteBuilder = NavigatorRoute* (NavigatorTransitions::*)(QWidget*);
// The route `transition` builds for `page`, or a plain one when no transitions are registered.
NavigatorRoute* makeNavigatorRoute(QWidget* page, RouteBuilder transition);

// The display is one window; modal routes are pages stacked over its content, each filling the
// host. The host is the root of the window's content; without one there is no navigator.
class ToolsNavigator : public QObject {
  Q_OBJECT

 public:
  void setHost(QWidget* host);
  QWidget* host() const { return host_; }

  // Shows `screen` above every page, fading in, and completes with the result it is popped
  // with. The page is named after its class; the route after `routeName`, else the same.
  QCoro::Task<QVariant> push(QWidget* context, QWidget* screen, QString routeName = {});
  // The same with the sliding page transition (developer screens).
  QCoro::Task<QVariant> pushCupertino(QWidget* context, QWidget* screen);
  // The same with the dialogs' shorter fade.
  QCoro::Task<QVariant> pushDialog(QWidget* context, QWidget* screen, QString routeName);
  // Removes the top page; nothing when no page is pushed (the home cannot be popped).
  void pop(QWidget* context, const QVariant& result = {});
  // Removes the route showing `page`, wherever it stands, with `result` (a window closing
  // itself while another is stacked above it). Nothing when the page is not pushed.
  void close(QWidget* page, const QVariant& result = {});
  void clearBackStack(QWidget* context);

  bool canPop() const;
  // Whether `page` is pushed and not closing.
  bool isShown(const QWidget* page) const;
  QWidget* topPage() const;
  // The route names from the bottom up.
  QStringList routeNames() const;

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
    QPointer<NavigatorRoute> route;
    std::shared_ptr<Outcome> outcome;
  };
  QCoro::Task<QVariant> show(QWidget* screen, QString routeName, RouteBuilder transition);
  void dropClosedPages();
  void remove(const Page& page, const QVariant& result);

  QPointer<QWidget> host_;
  std::vector<Page> pages_;
};

// Whether windows can be shown: a navigator with a host. Popups without one show nothing.
bool hasNavigatorContext();
// The back action of a pushed page: pops it on Escape or Back and says whether it did.
bool popOnBackKey(QWidget* page, QKeyEvent* event);

}  // namespace gs
