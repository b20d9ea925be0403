/*
 * Puts a round button in the lower right corner of a screen and, on a tap, opens a viewer on debug
 * data. attach() creates the button as a child of the screen and connects its gestures. A tap asks
 * onTap_ for a payload and, if it gets one, hands it through showPayload() to pushViewer(), which
 * runs as a detached task. An event filter on the screen keeps the button in its corner.
 */
#include "support/debug/debug_overlay.h"

#include "support/app/uncaught_errors.h"
#include "support/debug/screen_debug_data.h"
#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/tools/tap_gesture.h"
#include "support/tools/tools_navigator.h"

#include <QDir>
#include <QEvent>
#include <QPainter>

namespace gs {

namespace {

// Taken by value, so the payload lives in the coroutine's own frame and does not depend on the
// caller's.
QCoro::Task<> pushViewer(DebugPayload payload) {
  auto navigator = locate<ToolsNavigator>();
  auto* viewer = new ScreenDebugData(std::move(payload));
  auto shown = navigator->push(navigator->host(), viewer);
  co_await std::move(shown);
}

}  // namespace

DebugOverlay::DebugOverlay(QWidget* screen, PayloadSource onTap, Look look)
    : QWidget(screen), onTap_(std::move(onTap)), look_(look) {
  setObjectName(QStringLiteral("DebugOverlay"));
  const QString path = QDir(Paths::assetsDir()).filePath(kIconAsset);
  if (!icon_.load(path)) logE(QStringLiteral("Icon not loaded path[") + path + ']');
  setFixedSize(kIconSize + 2 * kPadding, kIconSize + 2 * kPadding);
  // The button is in no layout, so this is how it learns that the screen has changed size.
  screen->installEventFilter(this);
  placeInCorner();
  // A child added to a screen that is already visible stays hidden until shown; raise() then puts
  // it above its siblings.
  show();
  raise();
}

DebugOverlay* DebugOverlay::attach(QWidget* screen, bool enabled, PayloadSource onTap,
                                   std::function<void()> onLongPress, Look look) {
  // Callers get a null pointer when the overlay is off.
  if (!enabled) return nullptr;
  auto* overlay = new DebugOverlay(screen, std::move(onTap), look);
  const QPointer<DebugOverlay> self(overlay);
  TapGesture::attach(
      overlay,
      [self] {
        if (!self || !self->onTap_) return;
        if (auto payload = self->onTap_()) showPayload(std::move(*payload));
      },
      std::move(onLongPress),
      [self] {
        // Only hidden: the button still belongs to the screen and goes with it.
        if (self) self->hide();
      });
  return overlay;
}

void DebugOverlay::showPayload(DebugPayload payload) {
  runDetached(pushViewer(std::move(payload)));
}

bool DebugOverlay::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed, so the screen still handles its own resize. Its size is already the
  // new one when the event arrives.
  if (watched == parent() && event->type() == QEvent::Resize) placeInCorner();
  return QWidget::eventFilter(watched, event);
}

void DebugOverlay::placeInCorner() {
  const QWidget* screen = parentWidget();
  // On a screen 800 wide, a button of 60 with a margin of 10 would start at 730.
  move(screen->width() - width() - kMargin, screen->height() - height() - kMargin);
}

void DebugOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(kOpacity);
  painter.setPen(Qt::NoPen);
  painter.setBrush(look_.background);
  painter.drawEllipse(rect());
  // Sized in device pixels to stay sharp: at a ratio of 2 it has twice the pixels each way, and
  // setDevicePixelRatio() below brings it back to kIconSize when drawn.
  QImage tinted(QSize(kIconSize, kIconSize) * devicePixelRatio(),
                QImage::Format_ARGB32_Premultiplied);
  tinted.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the image is drawn.
    QPainter iconPainter(&tinted);
    icon_.render(&iconPainter);
    // SourceIn keeps the fill only where the icon has already painted, so the shape takes on
    // look_.icon and the rest stays transparent.
    iconPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    iconPainter.fillRect(tinted.rect(), look_.icon);
  }
  tinted.setDevicePixelRatio(devicePixelRatio());
  painter.drawImage(QPoint(kPadding, kPadding), tinted);
}

}  // namespace gs
