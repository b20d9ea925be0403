#include "support/tools/tools_flushbar.h"

#include "support/app/app_support.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"

#include <QLabel>
#include <QMouseEvent>

namespace gs {

namespace {

class FlushbarLabel : public QLabel {
 public:
  FlushbarLabel(const QString& text, const QColor& background, std::function<void()> onTap)
      : QLabel(text), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("Flushbar"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(16);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(16);
    setFont(font);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { onTap_(); }

 private:
  std::function<void()> onTap_;
};

}  // namespace

void ToolsFlushbar::showError(const QString& text) { show(text, AppSupport::errorBarColor()); }

void ToolsFlushbar::showMessage(const QString& text) { show(text, AppSupport::messageBarColor()); }

void ToolsFlushbar::show(const QString& text, const QColor& background) {
  QWidget* host = locate<ToolsNavigator>()->host();
  if (!host) return;  // no window yet: nowhere to show it
  dismiss();
  auto* bar = new FlushbarLabel(text, background, [this] { dismiss(); });
  bar->setParent(host);
  bar->setFixedWidth(host->width());
  bar->adjustSize();
  bar->move(0, 0);
  bar->show();
  bar->raise();
  bar_ = bar;
  timer_ = scheduler().singleShot(kDuration, [this] { dismiss(); });
}

void ToolsFlushbar::dismiss() {
  if (bar_) {
    bar_->hide();
    bar_->deleteLater();
  }
  bar_ = nullptr;
  timer_.reset();
}

}  // namespace gs
