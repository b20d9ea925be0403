/*
 * Draws a carousel's position from the page count, the zero-based current page and the threshold.
 * Dots and counter exclude each other, and the same two tests steer the size hint, the painting
 * and the reported text. look() is asked again at each paint, so no colour or font is kept here
 * across a change of style. After construction setPosition() is the way to move the indicator.
 */
#include "views/widgets/slider/widget_slider_indicator.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace gs {

namespace {

constexpr double kSliderPadding = 5;
constexpr double kGap = 5;
constexpr double kDotSize = 10;
constexpr QSizeF kCounterSize{50, 20};
constexpr double kCounterRadius = 12;

// The size is the outer one, outline included; the dot sits centred in a slot of kDotSize.
struct Dot {
  double size = kDotSize;
  QColor fill{Qt::transparent};
  QColor border{Qt::transparent};
  double borderWidth = 0;
};

// The look of the active style.
struct IndicatorLook {
  QColor box;
  double boxRadius = 0;
  Dot current;
  Dot other;
  TextStyle counterStyle;
};

// The text styles are dereferenced unchecked, so each design must define the "small" or "small_2"
// style it names here.
IndicatorLook look() {
  const bool dark = isDark();
  return configSwitch(
      [dark](const DesignConfigBasic& s) {
        const QColor box = colorOf(s, dark ? "basic_1" : "basic_3");
        TextStyle text = dark ? *s.textStyle("small_2") : *s.textStyle("small");
        text.color = colorOf(s, dark ? "light" : "plain_1");
        return IndicatorLook{box, kCounterRadius, Dot{kDotSize, colorOf(s, "secondary"), {}, 0},
                             Dot{kDotSize, {}, colorOf(s, dark ? "light" : "secondary"), 1.5},
                             text};
      },
      [](const DesignConfigClassic& s) {
        QColor other = colorOf(s, "basic_2");
        // 102 of 255 is 40% opacity.
        other.setAlpha(102);
        TextStyle text = *s.textStyle("small");
        text.color = colorOf(s, "basic_1");
        return IndicatorLook{colorOf(s, "basic_3"), 0, Dot{kDotSize, colorOf(s, "general"), {}, 0},
                             Dot{kDotSize, other, {}, 0}, text};
      },
      [dark](const DesignConfigModern& s) {
        TextStyle text = *s.textStyle("small_2");
        text.color = colorOf(s, dark ? "basic_3" : "basic_1");
        text.height = 1.0;
        text.variations = {{QStringLiteral("wght"), 700}};
        return IndicatorLook{colorOf(s, dark ? "basic_1" : "plain_1"), 0,
                             Dot{kDotSize, colorOf(s, "secondary"), {}, 0},
                             Dot{6, {}, colorOf(s, dark ? "basic_3" : "basic_2"), 2}, text};
      });
}

void paintBox(QPainter& painter, const QRectF& rect, const QColor& color, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, color);
}

}  // namespace

WidgetSliderIndicator::WidgetSliderIndicator(int count, int current, int threshold, QWidget* parent)
    : QWidget(parent), count_(count), current_(current), threshold_(threshold) {
  setObjectName(QStringLiteral("WidgetSliderIndicator"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WidgetSliderIndicator::setPosition(int count, int current) {
  if (count == count_ && current == current_) return;
  const bool resized = count != count_;
  count_ = count;
  current_ = current;
  // The size hint depends on the count but not on the current page, so a mere page turn repaints
  // without a new layout.
  if (resized) updateGeometry();
  update();
}

QString WidgetSliderIndicator::counterText() const {
  // Pages are counted from zero inside and from one on screen: current 2 of 12 gives "3 / 12".
  return showsCounter() ? QStringLiteral("%1 / %2").arg(current_ + 1).arg(count_) : QString();
}

QSize WidgetSliderIndicator::sizeHint() const {
  if (showsCounter()) return kCounterSize.toSize();
  if (!showsDots()) return {0, 0};
  // Four pages give 2 * 5 + 4 * 10 + 3 * 5 = 65 wide. The height is 2 * 5 + 10 = 20, the same as
  // the counter's.
  const double width = 2 * kSliderPadding + count_ * kDotSize + (count_ - 1) * kGap;
  return QSizeF(width, 2 * kSliderPadding + kDotSize).toSize();
}

void WidgetSliderIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (showsDots()) paintDots(painter);
  if (showsCounter()) paintCounter(painter);
}

void WidgetSliderIndicator::paintDots(QPainter& painter) const {
  const IndicatorLook style = look();
  paintBox(painter, QRectF(rect()), style.box, style.boxRadius);
  double x = kSliderPadding;
  for (int i = 0; i < count_; ++i) {
    const Dot& dot = i == current_ ? style.current : style.other;
    // Outlines are drawn inside the dot's box.
    const double inset = dot.borderWidth / 2 + (kDotSize - dot.size) / 2;
    // The pen straddles the ellipse's edge, so half its width is part of the inset. A dot of size
    // 6 with a border of 2 has inset 1 + 2 = 3: the ellipse is 4 wide and its outline reaches 6.
    const QRectF box(x + inset, kSliderPadding + inset, kDotSize - 2 * inset, kDotSize - 2 * inset);
    painter.setPen(dot.borderWidth > 0 ? QPen(dot.border, dot.borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(dot.fill);
    painter.drawEllipse(box);
    // The step is 15 whatever the dot's own size, so the dots keep their places when the current
    // one changes.
    x += kDotSize + kGap;
  }
}

// Reports what paintCounter() draws; text, font, colour and box must be kept the same in both.
QList<PaintedText> WidgetSliderIndicator::paintedTexts() const {
  if (!showsCounter()) return {};
  const IndicatorLook style = look();
  const QFont font = style.counterStyle.toFont();
  const QFontMetricsF metrics(font);
  // Half a pixel of tolerance keeps fractional font metrics from counting as an overflow.
  const bool fits = metrics.horizontalAdvance(counterText()) <= width() + 0.5 &&
                    metrics.height() <= height() + 0.5;
  return {{counterText(), QRectF(rect()), style.counterStyle.color.value_or(Qt::black), style.box,
           font, fits}};
}

void WidgetSliderIndicator::paintCounter(QPainter& painter) const {
  const IndicatorLook style = look();
  // The counter's box is rounded in every style, while the dots' box uses the style's own radius,
  // 0 in classic and modern.
  paintBox(painter, QRectF(rect()), style.box, kCounterRadius);
  painter.setFont(style.counterStyle.toFont());
  painter.setPen(style.counterStyle.color.value_or(Qt::black));
  painter.drawText(rect(), Qt::AlignCenter, counterText());
}

}  // namespace gs
