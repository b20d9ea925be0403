/*
 * Stacks a caption, a line edit and an underline, and shows caption, focus and error state through
 * them. The setters and the focus filter only record or notice a change and then call refresh(),
 * which derives the colours and the caption's fade target from the current state. Calling
 * refresh() again without a change is harmless, because the fade ignores a target it has already
 * reached.
 */
#include "views/widgets/designed/widget_app_field.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_divider.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace gs {

namespace {

// The caption row keeps at least this height, even with no text.
constexpr int kCaptionGap = 4;

// A 2-wide text cursor.
class WideCursorStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) return 2;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

// Includes the alpha, which the plain colour name would drop.
QString colorCss(const QColor& color) { return color.name(QColor::HexArgb); }

WidgetAppDivider::Options underlineOptions(const QMarginsF& padding) {
  WidgetAppDivider::Options options;
  options.margin = padding;
  options.thickness = 1.0;
  return options;
}

}  // namespace

// The underline reads its padding from options_, not from the moved-from parameter, so options_
// must stay declared before underline_.
WidgetAppField::WidgetAppField(Options options, QWidget* parent)
    : QWidget(parent),
      options_(std::move(options)),
      caption_(new QLabel),
      captionOpacity_(new QGraphicsOpacityEffect(caption_)),
      input_(new QLineEdit),
      underline_(new WidgetAppDivider(underlineOptions(options_.underlinePadding))),
      captionFade_(kCaptionFade, [this](double value) { captionOpacity_->setOpacity(value); }) {
  caption_->setObjectName(QStringLiteral("caption"));
  caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  caption_->setGraphicsEffect(captionOpacity_);
  caption_->setFont(styleText("small", "small", "small_2").toFont());
  caption_->setMinimumHeight(kCaptionGap);
  // Must match the fade's initial value of 0: the refresh() below asks for 0 again, which returns
  // early without calling the listener.
  captionOpacity_->setOpacity(0);

  auto* cursorStyle = new WideCursorStyle;
  // setStyle() does not take ownership, so the input is made the parent that deletes the style.
  cursorStyle->setParent(input_);
  input_->setStyle(cursorStyle);
  input_->setFrame(false);
  input_->setAlignment(Qt::AlignCenter);
  input_->setTextMargins(0, 0, 0, 0);
  input_->setFont(options_.textStyle.toFont());
  input_->setPlaceholderText(toUpperCaseIfDefault(options_.hint));
  input_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
  // Focus goes to the inner input, not to this widget, so its focus events have to be watched from
  // here.
  input_->installEventFilter(this);
  // textEdited is emitted for the user's edits only, so setText() on the input does not call
  // onChanged.
  connect(input_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (options_.onChanged) options_.onChanged(text);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_);
  layout->addWidget(input_);
  layout->addWidget(underline_);
  refresh();
}

void WidgetAppField::setCaption(const QString& caption) {
  caption_->setText(caption);
  refresh();
}

void WidgetAppField::setCaptionShown(bool shown) {
  captionShown_ = shown;
  refresh();
}

void WidgetAppField::setError(bool error) {
  error_ = error;
  refresh();
}

bool WidgetAppField::captionVisible() const { return captionShown_ && !caption_->text().isEmpty(); }

QColor WidgetAppField::captionColor() const {
  return error_ ? styleColor("error", "error", "error")
                : styleColor("general_v2", "secondary", "basic_1");
}

QColor WidgetAppField::underlineColor() const {
  // Error wins over focus, and focus over the configured colour.
  if (error_) return styleColor("error", "error", "error");
  if (input_->hasFocus()) return styleColor("basic_3", "dark_1", "dark_1");
  return options_.underlineColor;
}

bool WidgetAppField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    refresh();
  }
  // The focus event is only observed; passing on the base result lets the input handle it as
  // usual.
  return QWidget::eventFilter(watched, event);
}

void WidgetAppField::refresh() {
  QPalette colors = input_->palette();
  // Without a hint colour the placeholder takes the configured underline colour, even during an
  // error.
  colors.setColor(QPalette::PlaceholderText,
                  options_.hintStyle.color.value_or(options_.underlineColor));
  if (options_.textStyle.color) colors.setColor(QPalette::Text, *options_.textStyle.color);
  input_->setPalette(colors);
  caption_->setStyleSheet(QStringLiteral("color: %1;").arg(colorCss(captionColor())));
  // Only the opacity changes, so hiding the caption keeps its row and the input does not move.
  captionFade_.animateTo(captionVisible() ? 1.0 : 0.0);
  underline_->setColor(underlineColor());
}

}  // namespace gs
