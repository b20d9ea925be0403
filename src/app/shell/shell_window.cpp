#include "app/shell/shell_window.h"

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
  if (content_) content_->setGeometry(rect());
}

}  // namespace gs
