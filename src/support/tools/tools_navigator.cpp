/*
 * Keeps a stack of full-size pages over one host widget and lets coroutine callers wait for the
 * result of the page they push. The push variants differ in their transition and meet in show,
 * which wraps the screen in a route, lists it with a shared Outcome and suspends on that. pop and
 * close take the entry off the list, start the exit and complete the Outcome, which resumes the
 * caller. An entry counts as open while its route exists and its Outcome is not done.
 */
#include "support/tools/tools_navigator.h"

#include "support/crash/crash_reporter.h"
#include "support/errors.h"
#include "support/registry/registry.h"

#include <QEvent>

#include <algorithm>

namespace gs {

NavigatorRoute::NavigatorRoute(QWidget* page) : page_(page) {
  page->setParent(this);
  page->show();
  setFocusProxy(page);  // keys (the back action) go to the page
}

void NavigatorRoute::resizeEvent(QResizeEvent*) {
  if (page_) page_->setGeometry(rect());
}

void ToolsNavigator::setHost(QWidget* host) {
  if (host_) host_->removeEventFilter(this);
  host_ = host;
  if (host_) host_->installEventFilter(this);
}

bool ToolsNavigator::eventFilter(QObject* watched, QEvent* event) {
  // The routes are children of the host without a layout, so they have to be resized by hand when
  // it changes size.
  if (watched == host_ && event->type() == QEvent::Resize) {
    for (const auto& page : pages_) {
      if (page.route) page.route->setGeometry(host_->rect());
    }
  }
  return QObject::eventFilter(watched, event);
}

QCoro::Task<QVariant> ToolsNavigator::push(QWidget* /*context*/, QWidget* screen,
                                           QString routeName) {
  return show(screen, std::move(routeName), &NavigatorTransitions::fade);
}

QCoro::Task<QVariant> ToolsNavigator::pushCupertino(QWidget* /*context*/, QWidget* screen) {
  return show(screen, {}, &NavigatorTransitions::slide);
}

QCoro::Task<QVariant> ToolsNavigator::pushDialog(QWidget* /*context*/, QWidget* screen,
                                                 QString routeName) {
  return show(screen, std::move(routeName), &NavigatorTransitions::dialog);
}

NavigatorRoute* makeNavigatorRoute(QWidget* page, RouteBuilder transition) {
  if (!Registry::instance().isRegistered<NavigatorTransitions>()) return new NavigatorRoute(page);
  auto transitions = locate<NavigatorTransitions>();
  // transition points to a virtual member, so this calls the chosen builder as the registered
  // object implements it.
  return (transitions.get()->*transition)(page);
}

// A QCoro task starts running at once, so the page is on screen and listed before the caller
// awaits the task. The screen is taken over in any case: without a host it is deleted, and the
// error reaches the caller through the task.
QCoro::Task<QVariant> ToolsNavigator::show(QWidget* screen, QString routeName,
                                           RouteBuilder transition) {
  // Read up front, as the branch below deletes the screen and still needs the name for its
  // message.
  const QString typeName = QString::fromLatin1(screen->metaObject()->className());
  if (!host_) {
    delete screen;
    throw StateError(QStringLiteral("No navigator to show ") + typeName);
  }
  if (screen->objectName().isEmpty()) screen->setObjectName(typeName);
  NavigatorRoute* route = makeNavigatorRoute(screen, transition);
  route->setObjectName(routeName.isEmpty() ? typeName : routeName);
  route->setParent(host_);
  route->setGeometry(host_->rect());
  // Setting a parent hides a widget, so show has to come after setParent.
  route->show();
  route->raise();
  route->setFocus();
  route->playEntrance();
  auto outcome = std::make_shared<Outcome>();
  // A page destroyed by someone else ends its push without a result and takes its route along.
  // Queued: the route may itself be in the middle of being destroyed.
  connect(screen, &QObject::destroyed, this,
          [this, outcome, route = QPointer<NavigatorRoute>(route), name = route->objectName()] {
            // After a normal pop the outcome is already done, so the later deletion of the page
            // changes nothing here.
            if (outcome->done) return;
            leaveBreadcrumb(QStringLiteral("navigation"), QStringLiteral("pop ") + name);
            outcome->complete({});
            QMetaObject::invokeMethod(
                this, [route] { delete route.data(); }, Qt::QueuedConnection);
          });
  // Listed before the coroutine suspends, because pop and close find the page and its outcome
  // through this list.
  pages_.push_back({route, outcome});
  leaveBreadcrumb(QStringLiteral("navigation"), QStringLiteral("push ") + route->objectName());
  OutcomeAwaiter awaiter{outcome};  // named: GCC 12 destroys braced co_await temporaries twice
  co_return co_await std::move(awaiter);
}

void ToolsNavigator::Outcome::complete(const QVariant& value) {
  // The first ending wins: a later call neither replaces the result nor resumes the caller again.
  if (done) return;
  done = true;
  result = value;
  // The handle is cleared before the resume, since the resumed caller may come back into the
  // navigator. If nobody waits yet, done alone makes the later await go straight through.
  if (waiter) std::exchange(waiter, {}).resume();
}

// A page destroyed from outside leaves its entry behind. pop and close clear such entries first,
// which is why they can use the route afterwards without a null check.
void ToolsNavigator::dropClosedPages() {
  std::erase_if(pages_, [](const Page& page) { return page.route.isNull() || page.outcome->done; });
}

bool ToolsNavigator::canPop() const {
  return std::any_of(pages_.begin(), pages_.end(),
                     [](const Page& page) { return page.route && !page.outcome->done; });
}

bool ToolsNavigator::isShown(const QWidget* page) const {
  return std::any_of(pages_.begin(), pages_.end(), [page](const Page& p) {
    return p.route && !p.outcome->done && p.route->page() == page;
  });
}

QWidget* ToolsNavigator::topPage() const {
  // Searches from the top down and passes over ended entries, which may stay in the list until the
  // next pop or close.
  for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) {
    if (page->route && !page->outcome->done) return page->route->page();
  }
  return nullptr;
}

QStringList ToolsNavigator::routeNames() const {
  QStringList names;
  for (const Page& page : pages_) {
    if (page.route && !page.outcome->done) names << page.route->objectName();
  }
  return names;
}

void ToolsNavigator::pop(QWidget* /*context*/, const QVariant& result) {
  dropClosedPages();
  if (pages_.empty()) return;
  // A copy, as the entry leaves the list before its route and outcome are used.
  const Page page = pages_.back();
  pages_.pop_back();
  remove(page, result);
}

void ToolsNavigator::close(QWidget* page, const QVariant& result) {
  dropClosedPages();
  const auto found = std::find_if(pages_.begin(), pages_.end(),
                                  [page](const Page& p) { return p.route->page() == page; });
  if (found == pages_.end()) return;
  const Page closing = *found;
  pages_.erase(found);
  remove(closing, result);
}

// Expects an entry already taken off pages_, so the caller resumed by complete sees the stack
// without it and may push or pop again. The route outlives this call until its exit has played,
// and the QPointer covers a route deleted in the meantime.
void ToolsNavigator::remove(const Page& page, const QVariant& result) {
  QPointer<NavigatorRoute> route = page.route;
  leaveBreadcrumb(QStringLiteral("navigation"), QStringLiteral("pop ") + route->objectName());
  route->setAttribute(Qt::WA_TransparentForMouseEvents);  // a leaving page takes no more taps
  route->playExit([route] {
    if (route) route->deleteLater();
  });
  page.outcome->complete(result);
}

// A caller resumed by one of these pops may push a new page at once; the loop then pops that one
// too.
void ToolsNavigator::clearBackStack(QWidget* context) {
  while (canPop()) pop(context);
}

// Answers true for both keys even when no navigator is registered. pop ignores its context
// argument, so the page that goes is the top one, whichever page passed the key.
bool popOnBackKey(QWidget* page, QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Back) return false;
  event->accept();
  if (Registry::instance().isRegistered<ToolsNavigator>()) locate<ToolsNavigator>()->pop(page);
  return true;
}

bool hasNavigatorContext() {
  return Registry::instance().isRegistered<ToolsNavigator>() && locate<ToolsNavigator>()->host();
}

}  // namespace gs
