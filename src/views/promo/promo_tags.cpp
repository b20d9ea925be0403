#include "views/promo/promo_tags.h"

#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "views/widgets/designed/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace gs {

namespace {

struct ChipLook {
  double height;
  double padding;
  double gap;
  double radius;
  TextStyle text;
  QColor label;  // text colour of the tags after the first
};

QColor labelColor(const char* fallback) {
  return currentDesignConfig().bannerLabelTextColor().value_or(
      styleColor(fallback, fallback, fallback));
}

ChipLook rowLook() {
  return configSwitch(
      [](const DesignConfigBasic& s) {
        TextStyle text = s.styleSmall12();
        text = text.withSize(f(text.size.value_or(14)));
        return ChipLook{h(20), w(5), w(5), 4, text, colorOf(s, "basic_1")};
      },
      [](const DesignConfigClassic& s) {
        return ChipLook{20, 5, 0, 0, s.styleSmall12(), labelColor("basic_2")};
      },
      [](const DesignConfigModern& s) {
        return ChipLook{30, 10, 0, 0, s.styleSmall14(), labelColor("secondary")};
      });
}

}  // namespace

PromoTags::PromoTags(QStringList tags, QWidget* parent) : QWidget(parent), tags_(std::move(tags)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PromoTags::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isModern()) {
    paintColumn(painter);
  } else {
    paintRow(painter);
  }
}

// Basic: left-aligned chips with gaps; classic: right-aligned chips side by side, 15 from the
// right end. The first chip is in the accent colour.
void PromoTags::paintRow(QPainter& painter) {
  const ChipLook look = rowLook();
  const bool classic = currentDesignConfig().isClassic();
  const QFont font = look.text.toFont();
  const QFontMetricsF metrics(font);
  QList<double> widths;
  double total = 0;
  for (const QString& tag : tags_) {
    widths.append(metrics.horizontalAdvance(tag) + 2 * look.padding);
    total += widths.last();
  }
  total += look.gap * std::max<qsizetype>(0, tags_.size() - 1);
  double x = classic ? width() - 15 - total : 0;
  painter.setFont(font);
  for (int i = 0; i < tags_.size(); ++i) {
    const QRectF chip(x, 0, widths[i], look.height);
    QPainterPath path;
    path.addRoundedRect(chip, look.radius, look.radius);
    painter.fillPath(path, i == 0 ? styleColor("general", "general", "general")
                                  : styleColor("basic_3", "basic_3", "basic_3"));
    painter.setPen(look.label);
    painter.drawText(chip, Qt::AlignCenter, tags_[i]);
    x += widths[i] + look.gap;
  }
}

// Modern: one outlined tag per line, upper-cased, cut with an ellipsis.
void PromoTags::paintColumn(QPainter& painter) {
  const ChipLook look = rowLook();
  const QFont font = look.text.toFont();
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  double y = 0;
  for (int i = 0; i < tags_.size() && y + look.height <= height(); ++i) {
    const QColor accent = i == 0 ? styleColor("general", "general", "general") : look.label;
    const QString text = metrics.elidedText(toUpperCaseIfDefault(tags_[i]), Qt::ElideRight,
                                            width() - 2 * look.padding - 2);
    const double chipWidth = metrics.horizontalAdvance(text) + 2 * look.padding + 2;
    const QRectF chip(1, y + 1, chipWidth, look.height - 2);
    painter.setPen(QPen(i == 0 ? accent : styleColor("secondary", "secondary", "secondary"), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(chip);
    painter.setPen(accent);
    painter.drawText(chip.adjusted(look.padding, 6, -look.padding, 0),
                     Qt::AlignLeft | Qt::AlignTop, text);
    y += look.height;
  }
}

}  // namespace gs
