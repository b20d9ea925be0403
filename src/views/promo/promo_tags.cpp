#include "views/promo/promo_tags.h"

#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "views/widgets/designed/kit_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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

// A modern tag's text stands this far below its box's top edge.
constexpr double kColumnTextTop = 6;

ChipLook designedLook() {
  return configSwitch(
      [](const DesignConfigBasic& s) {
        TextStyle text = s.styleSmall12();
        if (!text.size) text = text.withSize(14);
        return ChipLook{h(20), w(5), w(5), 4, text, colorOf(s, "basic_1")};
      },
      [](const DesignConfigClassic& s) {
        return ChipLook{20, 5, 0, 0, s.styleSmall12(), labelColor("basic_2")};
      },
      [](const DesignConfigModern& s) {
        return ChipLook{30, 10, 0, 0, s.styleSmall14(), labelColor("secondary")};
      });
}

// The designed look with its text scaled like every other, and its chips grown to hold that
// text where the designed height would cut it (a small screen's h(20), a 4K screen's 20).
ChipLook rowLook() {
  ChipLook look = designedLook();
  look.text = scaledTextStyle(look.text);
  const double textHeight = QFontMetricsF(look.text.toFont()).height();
  const double needed = isModern() ? kColumnTextTop + textHeight + 2 : textHeight;
  look.height = std::max(look.height, std::ceil(needed));
  return look;
}

const QColor kTagShade(0, 0, 0, 191);
// The lightest the shade gets: over a white part of the banner.
const QColor kShadeOverWhite(64, 64, 64);

qsizetype digitCount(const QString& text) {
  return std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The tag as it fits `room`, cut with an ellipsis; empty when the cut would take a digit, since
// a date or an amount cut short tells the guest something wrong.
QString fittedTag(const QString& tag, const QFontMetricsF& metrics, double room) {
  const QString text = metrics.elidedText(tag, Qt::ElideRight, room);
  return digitCount(text) == digitCount(tag) ? text : QString();
}

QColor chipFill(int index) {
  return index == 0 ? styleColor("general", "general", "general")
                    : styleColor("basic_3", "basic_3", "basic_3");
}

}  // namespace

PromoTags::PromoTags(QStringList tags, QWidget* parent) : QWidget(parent), tags_(std::move(tags)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFont PromoTags::font() const { return rowLook().text.toFont(); }

double PromoTags::rowHeight() { return rowLook().height; }

QList<PromoTags::Chip> PromoTags::chips(const QFont& font) const {
  return isModern() ? columnChips(font) : rowChips(font);
}

// Basic: left-aligned chips with gaps; classic: right-aligned chips side by side, 15 from the
// right end. The first chip is in the accent colour. Tags that run out of room are cut with an
// ellipsis, and a tag with no room left, or one that would lose a digit, is not drawn.
QList<PromoTags::Chip> PromoTags::rowChips(const QFont& font) const {
  const ChipLook look = rowLook();
  const bool classic = currentDesignConfig().isClassic();
  const QFontMetricsF metrics(font);
  const double smallest = metrics.horizontalAdvance(QStringLiteral("A\u2026")) + 2 * look.padding;
  double room = width() - (classic ? 15 : 0);
  QList<Chip> chips;
  double x = 0;
  for (int i = 0; i < tags_.size(); ++i) {
    const double left = room - x;
    if (left < smallest) break;
    const QString text = fittedTag(tags_[i], metrics, left - 2 * look.padding);
    if (text.isEmpty()) break;
    const QRectF box(x, 0, metrics.horizontalAdvance(text) + 2 * look.padding, look.height);
    const QColor fill = chipFill(i);
    chips.append(
        {box, box, text, fill, Qt::transparent, readableOn(fill, look.label), Qt::AlignCenter});
    x += box.width() + look.gap;
  }
  if (classic && !chips.isEmpty()) {
    const double shift = room - chips.last().box.right();
    for (Chip& chip : chips) {
      chip.box.translate(shift, 0);
      chip.textBox.translate(shift, 0);
    }
  }
  return chips;
}

// Modern: one outlined tag per line, upper-cased, cut with an ellipsis unless that loses a digit.
QList<PromoTags::Chip> PromoTags::columnChips(const QFont& font) const {
  const ChipLook look = rowLook();
  const QFontMetricsF metrics(font);
  QList<Chip> chips;
  double y = 0;
  for (int i = 0; i < tags_.size() && y + look.height <= height(); ++i) {
    const QColor accent = i == 0 ? styleColor("general", "general", "general") : look.label;
    const QString text =
        fittedTag(toUpperCaseIfDefault(tags_[i]), metrics, width() - 2 * look.padding - 2);
    if (text.isEmpty()) continue;
    const double chipWidth = metrics.horizontalAdvance(text) + 2 * look.padding + 2;
    const QRectF box(1, y + 1, chipWidth, look.height - 2);
    const QColor border = i == 0 ? accent : styleColor("secondary", "secondary", "secondary");
    // A dark fill keeps the tag readable over any part of the banner.
    chips.append({box, box.adjusted(look.padding, kColumnTextTop, -look.padding, 0), text,
                  kTagShade, border, readableOn(kShadeOverWhite, accent),
                  Qt::AlignLeft | Qt::AlignTop});
    y += look.height;
  }
  return chips;
}

QList<PaintedText> PromoTags::paintedTexts() const {
  const QFont font = this->font();
  const QFontMetricsF metrics(font);
  QList<PaintedText> texts;
  for (const Chip& chip : chips(font)) {
    const bool fits = metrics.horizontalAdvance(chip.text) <= chip.textBox.width() + 0.5 &&
                      chip.textBox.right() <= width() && chip.textBox.left() >= 0;
    const QColor ground = chip.fill.alpha() > 0 ? chip.fill : QColor();
    texts.append({chip.text, chip.textBox, chip.textColor, ground, font, fits});
  }
  return texts;
}

void PromoTags::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = this->font();
  painter.setFont(font);
  const ChipLook look = rowLook();
  for (const Chip& chip : chips(font)) {
    QPainterPath path;
    path.addRoundedRect(chip.box, look.radius, look.radius);
    painter.fillPath(path, chip.fill);
    if (chip.border.alpha() > 0) {
      painter.setPen(QPen(chip.border, 2));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(chip.box);
    }
    painter.setPen(chip.textColor);
    painter.drawText(chip.textBox, chip.alignment, chip.text);
  }
}

}  // namespace gs
