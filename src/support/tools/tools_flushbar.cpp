/*
 * Puts a text bar across the top of the navigator's host and takes it down on a tap or when its
 * timer fires. Errors and messages differ only in colour and share show, which removes the
 * previous bar before it builds, sizes and raises the new one. The label measures and paints
 * through the same layout routine, so the height it reports fits the lines it draws.
 */
#include "support/tools/tools_flushbar.h"

#include "support/app/app_support.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace gs {

namespace {

constexpr int kBarPadding = 16;
constexpr int kBarTextSize = 16;
constexpr double kBarLineHeight = 1.5;

// The bar's text, centred in lines 1.5 text sizes tall: a label would space them by the
// font's own line spacing.
class FlushbarLabel : public QLabel {
 public:
  FlushbarLabel(const QString& text, const QColor& background, std::function<void()> onTap)
      : QLabel(text), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("Flushbar"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(kBarTextSize);
    setFont(font);
  }

  // The text wraps in the width left between the paddings: a bar 400 wide leaves 368, and two
  // lines of 24 plus twice 16 give a height of 80.
  int heightForWidth(int width) const override {
    QTextLayout layout(text(), font());
    return layOut(layout, width - 2 * kBarPadding) + 2 * kBarPadding;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRect box = rect().adjusted(kBarPadding, kBarPadding, -kBarPadding, -kBarPadding);
    QTextLayout layout(text(), font());
    const int height = layOut(layout, box.width());
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Centres the text block when the bar is taller than needed; at the height from heightForWidth
    // the offset is zero.
    layout.draw(&painter, QPointF(box.left(), box.top() + (box.height() - height) / 2.0));
  }
  void mousePressEvent(QMouseEvent*) override { onTap_(); }

 private:
  // Lays the text out in centred lines of the bar's line height; answers their total height.
  int layOut(QTextLayout& layout, int width) const {
    QTextOption option(Qt::AlignHCenter);
    // A word wider than the bar is broken inside, so it does not run past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineHeight = kBarLineHeight * kBarTextSize;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, lines * lineHeight + (lineHeight - line.height()) / 2));
      ++lines;
    }
    layout.endLayout();
    return qRound(lines * lineHeight);
  }

  std::function<void()> onTap_;
};

}  // namespace

void ToolsFlushbar::showError(const QString& text) { show(text, AppSupport::errorBarColor()); }

void ToolsFlushbar::showMessage(const QString& text) { show(text, AppSupport::messageBarColor()); }

void ToolsFlushbar::show(const QString& text, const QColor& background) {
  QWidget* host = locate<ToolsNavigator>()->host();
  if (!host) return;  // no window yet: nowhere to show it
  // Drops the earlier bar together with its timer, which would otherwise close the new bar too
  // early.
  dismiss();
  auto* bar = new FlushbarLabel(text, background, [this] { dismiss(); });
  bar->setParent(host);
  bar->setGeometry(0, 0, host->width(), bar->heightForWidth(host->width()));
  bar->show();
  bar->raise();
  bar_ = bar;
  timer_ = scheduler().singleShot(kDuration, [this] { dismiss(); });
}

void ToolsFlushbar::dismiss() {
  if (bar_) {
    // Hidden at once but deleted later, because the call may come from the bar's own
    // mousePressEvent.
    bar_->hide();
    bar_->deleteLater();
  }
  bar_ = nullptr;
  timer_.reset();
}

}  // namespace gs
