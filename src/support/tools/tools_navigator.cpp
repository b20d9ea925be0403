#include "support/tools/tools_navigator.h"

#include "support/errors.h"

#include <QCoro/QCoroSignal>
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
      if (page) page->setGeometry(host_->rect());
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
  pages_.emplace_back(screen);
  QPointer<QWidget> page(screen);
  while (true) {
    const auto [poppedPage, result] = co_await qCoro(this, &ToolsNavigator::popped);
    if (poppedPage == page || !page) co_return result;
  }
}

void ToolsNavigator::pop(QWidget* /*context*/, const QVariant& result) {
  std::erase_if(pages_, [](const auto& page) { return page.isNull(); });
  if (pages_.empty()) return;
  QWidget* page = pages_.back();
  pages_.pop_back();
  page->hide();
  page->deleteLater();
  emit popped(page, result);
}

void ToolsNavigator::clearBackStack(QWidget* context) {
  while (canPop()) pop(context);
}

}  // namespace gs
