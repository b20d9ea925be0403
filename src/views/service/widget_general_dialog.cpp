#include "views/service/widget_general_dialog.h"

#include "core/services/service_drovik_debug.h"
#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "support/logger/log.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "views/service/dialog_style.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_icon.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace gs {

namespace {

// The rounded panel the content sits on.
class DialogPanel : public QWidget {
 public:
  explicit DialogPanel(WidgetGeneralDialog* dialog) : QWidget(dialog), dialog_(dialog) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), WidgetGeneralDialog::kPanelRadius,
                         WidgetGeneralDialog::kPanelRadius);
    painter.fillPath(shape, dialog_->panelColor());
  }

 private:
  WidgetGeneralDialog* dialog_;
};

}  // namespace

WidgetGeneralDialog::WidgetGeneralDialog(QWidget* content, bool isCancelable, QWidget* parent)
    : QWidget(parent),
      isCancelable_(isCancelable),
      content_(content),
      panel_(new DialogPanel(this)),
      scroll_(new QScrollArea(panel_)) {
  setObjectName(QStringLiteral("WidgetGeneralDialog"));
  setFocusPolicy(Qt::StrongFocus);
  panel_->setObjectName(QStringLiteral("panel"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setWidgetResizable(true);
  scroll_->setWidget(content);
  // The panel paints the background; the scroll area and the content stay see-through.
  scroll_->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  content->installEventFilter(this);  // its size hint decides the panel's
  // Keys go where the content wants them (its field, or its own Return); Escape comes back up.
  if (content->focusPolicy() != Qt::NoFocus || content->focusProxy()) setFocusProxy(content);
  if (isCancelable_) {
    // In the panel's text colour: the icon's own default vanishes on a dark modern panel.
    closeIcon_ = new WidgetAppIcon(
        kCloseIcon, 32, alertTitleColor(),
        [this]() -> QCoro::Task<> {
          closeWith(true);
          co_return;
        },
        panel_);
    closeIcon_->setObjectName(QStringLiteral("close"));
  }
  // The developer icon; a tap on it shows nothing for a window.
  if (Registry::instance().isRegistered<ServiceDrovikDebug>()) {
    locate<ServiceDrovikDebug>()->overlay(this, {});
  }
}

QCoro::Task<QVariant> WidgetGeneralDialog::open(QWidget* content, QString routeName,
                                                bool isCancelable) {
  auto navigator = locate<ToolsNavigator>();
  auto* dialog = new WidgetGeneralDialog(content, isCancelable);
  auto pushed = navigator->pushDialog(navigator->host(), dialog, std::move(routeName));
  co_return co_await std::move(pushed);
}

bool WidgetGeneralDialog::canOpen(const QString& routeName) {
  if (hasNavigatorContext()) return true;
  logI(QStringLiteral("Окно [%1] не показано: нет экрана").arg(routeName));
  return false;
}

WidgetGeneralDialog* WidgetGeneralDialog::of(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* dialog = dynamic_cast<WidgetGeneralDialog*>(w)) return dialog;
  }
  return nullptr;
}

bool WidgetGeneralDialog::isOpen(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (dynamic_cast<const WidgetGeneralDialog*>(w))
      return hasNavigatorContext() && locate<ToolsNavigator>()->isShown(w);
  }
  return false;
}

void WidgetGeneralDialog::closeWith(const QVariant& result) {
  if (!Registry::instance().isRegistered<ToolsNavigator>()) return;
  locate<ToolsNavigator>()->close(this, result);
}

QColor WidgetGeneralDialog::panelColor() {
  return styleColor("plain_1", "basic_3", isLight() ? "basic_3" : "basic_1");
}

void WidgetGeneralDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), modalBarrierColor());
}

void WidgetGeneralDialog::resizeEvent(QResizeEvent*) { layoutPanel(); }

bool WidgetGeneralDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::LayoutRequest) layoutPanel();
  return QWidget::eventFilter(watched, event);
}

void WidgetGeneralDialog::layoutPanel() {
  if (!content_) return;
  const int maxHeight = std::max(0, height() - int(std::lround(h(kHeightReserve))));
  const QSize wanted = content_->sizeHint();
  const int width = std::min(wanted.width(), this->width());
  const int contentHeight =
      content_->hasHeightForWidth() ? content_->heightForWidth(width) : wanted.height();
  const bool scrolls = contentHeight > maxHeight;
  // Decided here, not by the scroll area: a bar it shows for a passing size narrows the content,
  // the narrower text wraps taller, and the bar would stay although everything fits.
  scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int panelWidth = std::min(
      width + (scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0), this->width());
  const QSize panelSize(panelWidth, std::min(contentHeight, maxHeight));
  panel_->setGeometry(
      QRect(rect().center() - QPoint(panelSize.width() / 2, panelSize.height() / 2), panelSize));
  scroll_->setGeometry(panel_->rect());
  if (closeIcon_) {
    const int inset = int(kCloseIconInset);
    closeIcon_->move(panel_->width() - inset - closeIcon_->width(), inset);
    closeIcon_->raise();
  }
}

void WidgetGeneralDialog::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // Only the free area beside the panel reaches here: the panel takes its own taps.
  if (isCancelable_ && !panel_->geometry().contains(event->position().toPoint())) closeWith(true);
}

void WidgetGeneralDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape && event->key() != Qt::Key_Back)
    return QWidget::keyPressEvent(event);
  event->accept();
  if (isCancelable_) closeWith({});
}

}  // namespace gs
