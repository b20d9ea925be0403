#include "app/shell/shell_window.h"

#include "app/services/service_display_scale.h"
#include "app/shell/screen_choice.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <utility>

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

void ShellWindow::showOnChosenScreen() {
  followScreens();
  const QList<QScreen*> screens = QGuiApplication::screens();
  QStringList names;
  for (const QScreen* screen : screens) names << screen->name();
  const auto primary = static_cast<int>(screens.indexOf(QGuiApplication::primaryScreen()));
  const QString setting = Settings::instance().displayScreen();
  const ScreenChoice choice = chooseScreen(setting, names, primary);
  if (choice.index < 0) {
    logE(QStringLiteral("ShellWindow no screen to show on, setting[%1]").arg(setting));
    return;
  }
  QScreen* target = screens.at(choice.index);
  winId();  // the window system's window, whose screen is set below
  QWindow* window = windowHandle();
  // A screen that goes hands its windows to another one where they stand: such a window is on
  // its new screen already but outside it.
  const bool moves =
      window->screen() != target || !isFullScreen() || geometry() != target->geometry();
  logI(QStringLiteral("ShellWindow screen[%1] index[%2] screens[%3] setting[%4] reason[%5] "
                      "moves[%6]")
           .arg(target->name())
           .arg(choice.index)
           .arg(names.join(QLatin1Char(',')), setting, choice.reason,
                moves ? QStringLiteral("true") : QStringLiteral("false")));
  if (!moves) return;
  // Full screen belongs to one screen: leave it, change screens, and take the new one whole.
  if (isFullScreen()) showNormal();
  window->setScreen(target);
  setGeometry(target->geometry());
  showFullScreen();
}

// Queued: a screen that goes is still listed while its signal is delivered.
void ShellWindow::followScreens() {
  if (std::exchange(following_, true)) return;
  auto* application = qGuiApp;
  const auto again = [this] { showOnChosenScreen(); };
  connect(application, &QGuiApplication::screenAdded, this, again, Qt::QueuedConnection);
  connect(application, &QGuiApplication::screenRemoved, this, again, Qt::QueuedConnection);
  connect(application, &QGuiApplication::primaryScreenChanged, this, again, Qt::QueuedConnection);
}

void ShellWindow::resizeEvent(QResizeEvent*) {
  // Design units follow the window, so the scale is renewed before the content lays out again.
  if (Registry::instance().isRegistered<ServiceDisplayScale>()) {
    locate<ServiceDisplayScale>()->init(this);
  }
  if (content_) content_->setGeometry(rect());
}

}  // namespace gs
