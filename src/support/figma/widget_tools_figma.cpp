/*
 * Lays a translucent design image over a page and docks a control panel below them. State flows
 * one way: rebuild() pulls the image, the loading flag and the error from ToolsFigma into the
 * frame and the panel, and layoutParts() then places the parts from the members. Sliders and step
 * buttons end in the same setters that callers use, so the members hold the exact values and the
 * widgets only mirror them. The panel has to be built before the first rebuild(), which writes to
 * its labels and sliders.
 */
#include "support/figma/widget_tools_figma.h"

#include "support/figma/event_figma_update.h"
#include "support/figma/tools_figma.h"
#include "support/registry/registry.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

// The design frame, drawn at the overlay's transparency; taps go through to the page.
class WidgetToolsFigma::FrameLayer : public QWidget {
 public:
  explicit FrameLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setImage(QImage image) {
    image_ = std::move(image);
    update();
  }
  bool hasImage() const { return !image_.isNull(); }
  void setOpacity(double opacity) {
    opacity_ = opacity;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The height follows from the width alone: an 860x1864 image in a 430 wide layer gets 1864 *
    // 430 / 860 = 932 pixels. The layer's own height plays no part, so a taller picture is clipped
    // at the bottom rather than squeezed.
    const QSize scaled = image_.size().scaled(width(), image_.height() * width() / image_.width(),
                                              Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), scaled), image_);
  }

 private:
  QImage image_;
  double opacity_ = 0.7;
};

namespace {

QLabel* whiteText(const QString& text) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
  return label;
}

QToolButton* arrowButton(const QString& symbol, const QString& name) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(symbol);
  button->setStyleSheet(QStringLiteral(
      "color: white; background: #b71c1c; border: none; font-size: 20px; padding: 4px 10px;"));
  return button;
}

}  // namespace

WidgetToolsFigma::WidgetToolsFigma(QWidget* page, QWidget* parent)
    : QWidget(parent),
      page_(page),
      stack_(new QWidget(this)),
      frame_(new FrameLayer(stack_)),
      expandButton_(arrowButton(QStringLiteral("▲"), QStringLiteral("expandPanel"))) {
  setObjectName(QStringLiteral("WidgetToolsFigma"));
  page->setParent(stack_);
  // Reparenting a widget hides it, so the page has to be shown again.
  page->show();
  // The page joined the stack after the frame and would otherwise cover it.
  frame_->raise();
  expandButton_->setParent(stack_);
  connect(expandButton_, &QToolButton::clicked, this, [this] { setPanelExpanded(true); });
  panel_ = buildPanel();  // after every member it sets is initialised
  panel_->setParent(this);
  // Without a bus the overlay follows no updates, and only a direct call of rebuild() refreshes
  // it.
  if (Registry::instance().isRegistered<ToolsEventBus>()) {
    subscription_ = ScopedSubscription(locate<ToolsEventBus>()->subscribe<EventFigmaUpdate>(
        [this](const EventFigmaUpdate&) { rebuild(); }));
  }
  rebuild();
}

// The timers and the subscription hold callbacks that capture this, so they are dropped before
// anything those callbacks touch. The child widgets go later, with the QWidget base.
WidgetToolsFigma::~WidgetToolsFigma() {
  pressTimer_.reset();
  repeatTimer_.reset();
  subscription_.reset();
}

QWidget* WidgetToolsFigma::buildPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("figmaPanel"));
  panel->setAutoFillBackground(true);
  panel->setPalette(QPalette(QColor(0xd3, 0x2f, 0x2f)));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(12, 6, 12, 0);
  status_ = whiteText(QString());
  status_->setObjectName(QStringLiteral("figmaStatus"));
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignCenter);
  column->addWidget(status_);
  controls_ = new QWidget;
  auto* rows = new QVBoxLayout(controls_);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* collapse = arrowButton(QStringLiteral("▼"), QStringLiteral("collapsePanel"));
  connect(collapse, &QToolButton::clicked, this, [this] { setPanelExpanded(false); });
  rows->addWidget(collapse, 0, Qt::AlignRight);
  auto* offsetRow = new QHBoxLayout;
  offsetRow->addWidget(whiteText(QStringLiteral("top offset")));
  offsetRow->addWidget(stepButton(QStringLiteral("−"), -1));
  offsetSlider_ = new QSlider(Qt::Horizontal);
  offsetSlider_->setObjectName(QStringLiteral("topOffset"));
  offsetSlider_->setRange(int(kMinOffset), int(kMaxOffset));
  // sliderMoved reports a drag, not the setValue() in setTopOffset(). With valueChanged, a step to
  // 0.5 would set the slider to 1 and come back as an offset of 1, losing the fraction.
  connect(offsetSlider_, &QSlider::sliderMoved, this, [this](int value) { setTopOffset(value); });
  offsetRow->addWidget(offsetSlider_, 1);
  offsetRow->addWidget(stepButton(QStringLiteral("+"), 1));
  rows->addLayout(offsetRow);
  auto* alphaRow = new QHBoxLayout;
  alphaRow->addWidget(whiteText(QStringLiteral("alpha")));
  alphaSlider_ = new QSlider(Qt::Horizontal);
  alphaSlider_->setObjectName(QStringLiteral("alpha"));
  alphaSlider_->setRange(0, 100);
  connect(alphaSlider_, &QSlider::sliderMoved, this,
          [this](int value) { setAlpha(value / 100.0); });
  alphaRow->addWidget(alphaSlider_, 1);
  alphaLabel_ = whiteText(QString());
  alphaRow->addWidget(alphaLabel_);
  rows->addLayout(alphaRow);
  rows->addSpacing(30);
  // Drawn see-through (and untouchable) until a frame is shown.
  auto* fade = new QGraphicsOpacityEffect(controls_);
  // Opacity instead of hiding keeps the controls in the layout, so the panel's size hint still
  // includes their height while no frame is shown.
  controls_->setGraphicsEffect(fade);
  column->addWidget(controls_);
  return panel;
}

QToolButton* WidgetToolsFigma::stepButton(const QString& symbol, int direction) {
  auto* button =
      arrowButton(symbol, direction < 0 ? QStringLiteral("minus") : QStringLiteral("plus"));
  connect(button, &QToolButton::pressed, this, [this, direction] { pressStep(direction); });
  connect(button, &QToolButton::released, this, [this] { releaseStep(); });
  return button;
}

// Nothing moves on the press itself. A release within 500 ms counts as a tap and is applied by
// releaseStep(); after that the periodic timer takes over with 0.2 every 15 ms, about 13 pixels a
// second.
void WidgetToolsFigma::pressStep(int direction) {
  direction_ = direction;
  repeating_ = false;
  repeatTimer_.reset();
  pressTimer_ = scheduler().singleShot(kRepeatAfter, [this] {
    repeating_ = true;
    repeatTimer_ = scheduler().periodic(
        kRepeatEvery, [this] { setTopOffset(topOffset_ + direction_ * kRepeatStep); });
  });
}

void WidgetToolsFigma::releaseStep() {
  pressTimer_.reset();
  repeatTimer_.reset();
  // A hold has already moved the frame, so only a short press adds the 0.1 step. A zero direction
  // means a release without a press and changes nothing.
  if (direction_ != 0 && !repeating_) setTopOffset(topOffset_ + direction_ * kTapStep);
  direction_ = 0;
  repeating_ = false;
}

// The offset keeps its fraction while the slider and the geometry take whole pixels. Starting from
// 0, four taps of 0.1 leave the frame in place and the fifth, at 0.5, rounds to 1 and moves it.
void WidgetToolsFigma::setTopOffset(double offset) {
  topOffset_ = std::clamp(offset, kMinOffset, kMaxOffset);
  offsetSlider_->setValue(int(std::lround(topOffset_)));
  layoutParts();
}

void WidgetToolsFigma::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  alphaSlider_->setValue(int(std::lround(alpha_ * 100)));
  alphaLabel_->setText(QString::number(alpha_, 'f', 2));
  frame_->setOpacity(alpha_);
}

void WidgetToolsFigma::setPanelExpanded(bool expanded) {
  panelExpanded_ = expanded;
  layoutParts();
}

// The order matters: updatePanel() asks the frame whether it has an image, and layoutParts() needs
// the panel's final texts for its size hint. With no ToolsFigma registered, only the layout is
// refreshed, which then treats the overlay as off.
void WidgetToolsFigma::rebuild() {
  if (!Registry::instance().isRegistered<ToolsFigma>()) return layoutParts();
  auto figma = locate<ToolsFigma>();
  const auto& image = figma->image();
  // Bytes that do not decode give a null image, the same state as no image at all: the frame is
  // hidden and the controls are disabled.
  frame_->setImage(image && !image->isEmpty() ? QImage::fromData(*image) : QImage());
  updatePanel();
  setAlpha(alpha_);
  layoutParts();
}

// Needs a registered ToolsFigma, which rebuild() checks first. Loading wins over everything else,
// then a present frame clears the text, and only without a frame is the error shown, if there is
// one.
void WidgetToolsFigma::updatePanel() {
  auto figma = locate<ToolsFigma>();
  const bool shown = !figma->isLoading() && frame_->hasImage();
  if (figma->isLoading()) {
    status_->setText(QStringLiteral("…"));
  } else {
    status_->setText(shown ? QString() : figma->error().value_or(QString()));
  }
  status_->setVisible(!status_->text().isEmpty());
  // The cast relies on buildPanel() having installed this type of effect on the controls.
  static_cast<QGraphicsOpacityEffect*>(controls_->graphicsEffect())->setOpacity(shown ? 1 : 0);
  controls_->setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
}

void WidgetToolsFigma::resizeEvent(QResizeEvent*) { layoutParts(); }

void WidgetToolsFigma::layoutParts() {
  // The page can be deleted from outside; the QPointer is null then and there is nothing left to
  // arrange.
  if (!page_) return;
  const bool enabled =
      Registry::instance().isRegistered<ToolsFigma>() && locate<ToolsFigma>()->isFigmaEnabled();
  panel_->setVisible(enabled && panelExpanded_);
  frame_->setVisible(enabled && frame_->hasImage());
  expandButton_->setVisible(enabled && !panelExpanded_);
  // With the overlay off the page takes the whole widget, and the other parts were hidden just
  // above.
  if (!enabled) {
    stack_->setGeometry(rect());
    page_->setGeometry(stack_->rect());
    return;
  }
  const int panelHeight = panelExpanded_ ? panel_->sizeHint().height() : 0;
  stack_->setGeometry(0, 0, width(), height() - panelHeight);
  panel_->setGeometry(0, height() - panelHeight, width(), panelHeight);
  // Both columns share one centre line. In an 800 wide window the page starts at 205 and the frame
  // at 185, so the frame overhangs the page by 20 pixels on each side.
  page_->setGeometry((width() - kPageWidth) / 2, 0, kPageWidth, stack_->height());
  // The frame keeps the panel's height free below it while the panel is collapsed.
  const int reserve = kImageBottomMargin + (panelExpanded_ ? 0 : panel_->sizeHint().height());
  // The frame is equally high in both panel states. With a height of 800 and a panel of 200, the
  // expanded stack of 600 less 100 gives 500, and the collapsed stack of 800 less 300 gives 500
  // too.
  frame_->setGeometry((width() - kImageWidth) / 2, int(std::lround(topOffset_)), kImageWidth,
                      std::max(0, stack_->height() - reserve));
  frame_->raise();
  expandButton_->move(8, stack_->height() - expandButton_->sizeHint().height() - 8);
  // Raised after the frame, which may reach over the corner where the button sits.
  expandButton_->raise();
}

}  // namespace gs
