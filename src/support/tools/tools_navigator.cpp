#include "support/tools/tools_navigator.h"

#include "support/errors.h"

#include <QEvent>

namespace gs {

void ToolsNavigator::setHost(QWidget* host) {
  if (host_) host_->removeEventFilter(this);
  host_ = host;
  if (host_) host_->installEventFilter(this);
}

bool ToolsNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) {
    for (const auto& page : pages_) {
      if (page.widget) page.widget->setGeometry(host_->rect());
    }
  }
  return QObject::eventFilter(watched, event);
}

QCoro::Task<QVariant> ToolsNavigator::push(QWidget* /*context*/, QWidget* screen) {
  if (!host_) {
    const QString name = QString::fromLatin1(screen->metaObject()->className());
    delete screen;
    throw StateError(QStringLiteral("No navigator to show ") + name);
  }
  if (screen->objectName().isEmpty()) {
    screen->setObjectName(QString::fromLatin1(screen->metaObject()->className()));
  }
  screen->setParent(host_);
  screen->setGeometry(host_->rect());
  screen->show();
  screen->raise();
  auto outcome = std::make_shared<Outcome>();
  // A page destroyed by someone else ends its push without a result.
  connect(screen, &QObject::destroyed, this, [outcome] { outcome->complete({}); });
  pages_.push_back({screen, outcome});
  OutcomeAwaiter awaiter{outcome};  // named: GCC 12 destroys braced co_await temporaries twice
  co_return co_await std::move(awaiter);
}

void ToolsNavigator::Outcome::complete(const QVariant& value) {
  if (done) return;
  done = true;
  result = value;
  if (waiter) std::exchange(waiter, {}).resume();
}

void ToolsNavigator::pop(QWidget* /*context*/, const QVariant& result) {
  std::erase_if(pages_, [](const Page& page) { return page.widget.isNull(); });
  if (pages_.empty()) return;
  const Page page = pages_.back();
  pages_.pop_back();
  page.widget->hide();
  page.widget->deleteLater();
  page.outcome->complete(result);
}

void ToolsNavigator::clearBackStack(QWidget* context) {
  while (canPop()) pop(context);
}

}  // namespace gs
