#include "views/promo/widget_promo_name.h"

#include "core/services/style_switch.h"
#include "core/translate/tools_rich_text.h"
#include "views/widgets/designed/kit_style.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>
#include <unordered_map>

namespace gs {

namespace {

constexpr double kDefaultSize = 60;
constexpr double kSmallNameContrast = 5.5;
constexpr double kHighlightRadius = 4;
// How far a highlight box reaches past its letters on either side.
constexpr double kHighlightPad = 6;

// The key of the style's colour behind an item of that type; none where the style has none.
const char* highlightKey(TextItemType type) {
  using T = TextItemType;
  static const std::unordered_map<T, std::array<const char*, 3>> keys{
      {T::plain_1, {"plain_1", "plain_1", "plain_1"}},
      {T::plain_2, {"plain_2", nullptr, nullptr}},
      {T::basic_1, {"basic_1", "basic_1", "basic_1"}},
      {T::basic_2, {"basic_2", "basic_2", "basic_2"}},
      {T::basic_3, {"basic_3", "basic_3", "basic_3"}},
      {T::dark_1, {"dark_1", "dark_1", "dark_1"}},
      {T::dark_2, {nullptr, "dark_2", nullptr}},
      {T::superdark, {"superdark", "superdark", nullptr}},
      {T::light, {"light", nullptr, nullptr}},
      {T::general, {"general", "general", "general"}},
      {T::generalV2, {"general_v2", nullptr, nullptr}},
      {T::secondary, {"secondary", "secondary", "secondary"}},
      {T::secondaryV2, {"secondary_v2", nullptr, nullptr}},
      {T::tertiary, {nullptr, "tertiary", "tertiary"}},
      {T::green, {"green", nullptr, "green"}},
      {T::error, {"error", "error", "error"}},
      {T::success, {"success", "success", "success"}},
      {T::hint, {nullptr, "hint", nullptr}},
  };
  const auto found = keys.find(type);
  if (found == keys.end()) return nullptr;
  return configSwitch([&](const DesignConfigBasic&) { return found->second[0]; },
                      [&](const DesignConfigClassic&) { return found->second[1]; },
                      [&](const DesignConfigModern&) { return found->second[2]; });
}

QColor highlightColor(TextItemType type) {
  const char* key = highlightKey(type);
  if (!key) return Qt::transparent;
  return styleColor(key, key, key);
}

bool isColorType(TextItemType type) {
  return std::find(textItemTypeColors.begin(), textItemTypeColors.end(), type) !=
         textItemTypeColors.end();
}

bool hasHighlights(const Promotion& promotion, int maxLines) {
  const QList<TextItem> items = promotion.getNameTextItems(maxLines);
  return std::any_of(items.begin(), items.end(),
                     [](const TextItem& item) { return isColorType(item.type); });
}

}  // namespace

struct WidgetPromoName::Laid {
  QSize box;  // the widget's size it was laid out for
  double size = 0;
  std::unique_ptr<QTextLayout> layout;
  double height = 0;  // of the lines within the limit
  double widest = 0;  // of those lines, with the insets
  bool wordCut = false;  // its ellipsis stands inside a word
};

WidgetPromoName::WidgetPromoName(Promotion promotion, int maxLines, QWidget* parent)
    : QWidget(parent),
      promotion_(std::move(promotion)),
      maxLines_(maxLines),
      style_(baseStyle(promotion_)),
      alignment_(switchSelectsBasic() ? Qt::AlignLeft : Qt::AlignHCenter),
      inset_(hasHighlights(promotion_, maxLines_) ? kHighlightPad : 0) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

TextStyle WidgetPromoName::baseStyle(const Promotion& promotion) {
  const bool dark = isDark();
  const bool longName = promotion.name().size() > 8;
  return textSwitch(
      [&](const DesignConfigBasic& s) {
        return s.styleBasic60().withColor(colorOf(s, dark ? "basic_3" : "plain_1"));
      },
      [&](const DesignConfigClassic& s) {
        return s.styleTitle70().withColor(colorOf(s, dark ? "basic_2" : "basic_3"));
      },
      [&](const DesignConfigModern& s) {
        TextStyle style = s.styleBasic60().withColor(colorOf(s, "secondary"));
        if (longName) style = style.withSize(style.size.value_or(kDefaultSize) - 2);
        return style;
      });
}

std::pair<double, double> WidgetPromoName::highlightShift(const QString& family) {
  if (family == QLatin1String("Pragmatica") || family == QLatin1String("Helsa Display")) {
    return {11, -18};
  }
  return {0, 0};
}

// Behind a name shrunk below a large text's size 3:1 no longer reads, and thin small glyphs
// look lighter than their colour: an accent that barely reaches 4.5:1 on the veil is drawn a
// quarter of the way towards the veil's opposite.
QColor WidgetPromoName::colorAtSize(double size) const {
  const QColor designed = color();
  if (size >= kLargeTextSize) return designed;
  const QColor veil = isLightColor(designed) ? QColor(Qt::black) : QColor(Qt::white);
  if (contrastRatio(designed, veil) >= kSmallNameContrast) return designed;
  return mixColors(designed, veil == Qt::black ? QColor(Qt::white) : QColor(Qt::black), 0.25);
}

ToolsRichText::LayoutText WidgetPromoName::textAt(double size) const {
  const TextStyle style = style_.withSize(size).withColor(colorAtSize(size));
  const QList<TextItem> items = promotion_.getNameTextItems(maxLines_);
  auto runs = ToolsRichText::buildSpans(items, style, currentDesignConfig().isDefaultUpperCase());
  // A part on a coloured box is drawn in a colour that reads on the box.
  for (qsizetype i = 0; i < runs.size() && i < items.size(); ++i) {
    const QColor box = highlightColor(items[i].type);
    if (isColorType(items[i].type) && box.alpha() == 255) {
      runs[i].color = readableOn(box, runs[i].color);
    }
  }
  return ToolsRichText::layoutText(runs);
}

WidgetPromoName::Laid WidgetPromoName::layoutAt(double size,
                                                const ToolsRichText::LayoutText& text) const {
  const TextStyle style = style_.withSize(size);
  Laid laid;
  laid.size = size;
  laid.layout = std::make_unique<QTextLayout>(text.text, style.toFont());
  QTextLayout& layout = *laid.layout;
  layout.setFormats(QVector<QTextLayout::FormatRange>(text.formats.begin(), text.formats.end()));
  QTextOption option(alignment_);
  // A name without spaces breaks inside its words rather than running out of its box.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  const double lineHeight = style.lineHeight().value_or(0);
  double y = 0;
  layout.beginLayout();
  // One line more than allowed tells whether the text exceeds the limit.
  for (int i = 0; i <= maxLines_; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width() - 2 * inset_);
    line.setPosition(QPointF(inset_, y));
    const double advance = lineHeight > 0 ? lineHeight : line.height();
    if (i < maxLines_) {
      // A line height under the font's own leaves the last line's glyphs hanging below the
      // last advance: the box must hold them too.
      laid.height = std::max(laid.height, y + line.height());
      y += advance;
      laid.widest = std::max(laid.widest, line.naturalTextWidth() + 2 * inset_);
    }
  }
  layout.endLayout();
  return laid;
}

bool WidgetPromoName::fitsBox(const Laid& laid) const {
  return laid.layout->lineCount() <= maxLines_ && laid.height <= height() && laid.widest <= width();
}

bool WidgetPromoName::fits(double size) const { return fitsBox(layoutAt(size, textAt(size))); }

double WidgetPromoName::chooseSize() const {
  const double full = style_.size.value_or(kDefaultSize);
  if (fits(full)) return full;
  int low = static_cast<int>(std::floor(full / 2));
  int high = static_cast<int>(std::ceil(full));
  int best = low;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (fits(middle)) {
      best = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return best;
}

namespace {

// The text's first `length` characters and an ellipsis. Every item keeps its format range, in
// order (empty when cut away), and the ellipsis looks like the letter before it.
ToolsRichText::LayoutText cutAfter(const ToolsRichText::LayoutText& text, int length) {
  QString kept = text.text.left(length);
  while (!kept.isEmpty() && kept.back().isSpace()) kept.chop(1);
  const int end = static_cast<int>(kept.size());
  ToolsRichText::LayoutText cut{kept + QChar(0x2026), {}};
  for (QTextLayout::FormatRange range : text.formats) {
    range.start = std::min(range.start, end);
    range.length = std::max(0, std::min(range.start + range.length, end) - range.start);
    cut.formats.append(range);
  }
  for (auto range = cut.formats.rbegin(); range != cut.formats.rend(); ++range) {
    if (range->length > 0) {
      if (range->start + range->length == end) range->length += 1;
      break;
    }
  }
  return cut;
}

}  // namespace

WidgetPromoName::Laid WidgetPromoName::fitted() const {
  const double size = chooseSize();
  const ToolsRichText::LayoutText text = textAt(size);
  Laid laid = layoutAt(size, text);
  if (laid.layout->lineCount() <= maxLines_) return laid;
  // Even at the smallest size the name needs more lines than it may have: its end gives way to
  // an ellipsis on the last line.
  const QTextLine last = laid.layout->lineAt(maxLines_ - 1);
  for (int length = last.textStart() + last.textLength(); length > 0; --length) {
    Laid shorter = layoutAt(size, cutAfter(text, length));
    if (shorter.layout->lineCount() > maxLines_) continue;
    shorter.wordCut = text.text.at(length - 1).isLetterOrNumber() &&
                      text.text.at(length).isLetterOrNumber();
    return shorter;
  }
  return laid;
}

// Laid out again for a new size of the box, also before a hidden widget hears of its resize.
const WidgetPromoName::Laid& WidgetPromoName::laid() const {
  if (!laid_ || laid_->box != size()) {
    laid_ = std::make_shared<Laid>(fitted());
    laid_->box = size();
  }
  return *laid_;
}

bool WidgetPromoName::cutsAWord() const { return laid().wordCut; }

double WidgetPromoName::fittedSize() const { return laid().size; }

QRectF WidgetPromoName::linesBox() const {
  const QTextLayout& layout = *laid().layout;
  QRectF box;
  for (int i = 0; i < std::min(layout.lineCount(), maxLines_); ++i) {
    box = box.united(layout.lineAt(i).naturalTextRect());
  }
  return box;
}

QList<WidgetPromoName::Highlight> WidgetPromoName::highlights() const {
  const QTextLayout& layout = *laid().layout;
  const QString text = layout.text();
  // The shift suits the design's own fonts: a fallback font keeps the box around its letters.
  const QFont drawn = style_.withSize(laid().size).toFont();
  const auto [dy, dh] = highlightShift(QFontInfo(drawn).family());
  // One format range per item, in order; a name cut with an ellipsis keeps the first ones.
  const QList<TextItem> items = promotion_.getNameTextItems(maxLines_);
  const QList<QTextLayout::FormatRange> ranges = layout.formats();
  QList<Highlight> boxes;
  for (qsizetype i = 0; i < items.size() && i < ranges.size(); ++i) {
    if (!isColorType(items[i].type) || ranges[i].length <= 0) continue;
    const int start = ranges[i].start;
    const int end = start + ranges[i].length;
    for (int l = 0; l < std::min(layout.lineCount(), maxLines_); ++l) {
      const QTextLine line = layout.lineAt(l);
      const int from = std::max(start, line.textStart());
      const int to = std::min(end, line.textStart() + line.textLength());
      if (from >= to) continue;
      const double left = line.cursorToX(from);
      const double right = line.cursorToX(to);
      boxes.append({QRectF(left - kHighlightPad, line.y() + dy, right - left + 2 * kHighlightPad,
                           line.height() + dh),
                    highlightColor(items[i].type), text.mid(from, to - from), colorAt(from)});
    }
  }
  return boxes;
}

QColor WidgetPromoName::colorAt(int position) const {
  for (const QTextLayout::FormatRange& range : laid().layout->formats()) {
    if (position >= range.start && position < range.start + range.length &&
        range.format.hasProperty(QTextFormat::ForegroundBrush)) {
      return range.format.foreground().color();
    }
  }
  return color();
}

QList<PaintedText> WidgetPromoName::paintedTexts() const {
  const QTextLayout& layout = *laid().layout;
  const QFont font = style_.withSize(laid().size).toFont();
  const int shown = std::min(layout.lineCount(), maxLines_);
  QList<PaintedText> texts;
  for (int i = 0; i < shown; ++i) {
    const QTextLine line = layout.lineAt(i);
    // Only a name that no ellipsis could shorten enough runs past the line limit.
    const bool cut = i == shown - 1 && layout.lineCount() > maxLines_;
    const QRectF box = line.naturalTextRect();
    const bool fits = !cut && box.right() <= width() + 0.5 && box.left() >= -0.5 &&
                      box.bottom() <= height() + 0.5;
    texts.append({layout.text().mid(line.textStart(), line.textLength()).trimmed(), box,
                  colorAt(line.textStart()), QColor(), font, fits});
  }
  for (const Highlight& box : highlights()) {
    if (box.color.alpha() < 255) continue;
    texts.append({box.text, box.rect, box.textColor, box.color, font, true});
  }
  return texts;
}

void WidgetPromoName::paintEvent(QPaintEvent*) {
  if (width() <= 0 || height() <= 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Highlight& box : highlights()) {
    QPainterPath path;
    path.addRoundedRect(box.rect, kHighlightRadius, kHighlightRadius);
    painter.fillPath(path, box.color);
  }
  const QTextLayout& layout = *laid().layout;
  for (int i = 0; i < std::min(layout.lineCount(), maxLines_); ++i) {
    layout.lineAt(i).draw(&painter, QPointF(0, 0));
  }
}

}  // namespace gs
