#include "app/shell/shell_window.h"

#include "app/services/service_display_scale.h"
#include "support/registry/registry.h"

namespace gs {

namespace {
QPointer<ShellWindow>& theWindow() {
  static QPointer<ShellWindow> instance;
  return instance;
}
}  // namespace

ShellWindow::ShellWindow() {
  setObjectName(QStringLiteral("ShellWindow"));
  setWindowTitle(QStringLiteral("Guest screen"));
}

ShellWindow& ShellWindow::instance() {
  if (!theWindow()) theWindow() = new ShellWindow();
  return *theWindow();
}

bool ShellWindow::exists() { return !theWindow().isNull(); }

void ShellWindow::setContent(QWidget* content) {
  if (content_) content_->deleteLater();
  content_ = content;
  content->setParent(this);
  content->setGeometry(rect());
  content->show();
}

void ShellWindow::resizeEvent(QResizeEvent*) {
  // Design units follow the window, so the scale is renewed before the content lays out again.
  if (Registry::instance().isRegistered<ServiceDisplayScale>()) {
    locate<ServiceDisplayScale>()->init(this);
  }
  if (content_) content_->setGeometry(rect());
}

}  // namespace gs
