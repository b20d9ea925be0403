/*
 * Draws a dish card: the photo on top, the name in at most two lines below it, then a row with the
 * dish's size on the left and its price on the right. box() derives the geometry from the widget's
 * current size, and the other methods take their rectangles from it. A resize works out the name
 * size this card needs and reports it to the shared group; painting uses the group's smallest.
 * paintedTexts() places and colours the texts, and drawFace paints them into a kept pixmap. The
 * photo is a child widget, replaced by a stub when its loading fails.
 */
#include "views/recommendation/widget_recommendation.h"

#include "app/services/service_dish_images.h"
#include "app/tools/tools_mapper_decimal.h"
#include "core/services/style_switch.h"
#include "core/translate/tools_rich_text.h"
#include "support/registry/registry.h"
#include "views/recommendation/name_size_group.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_dish_placeholder.h"
#include "views/widgets/designed/widget_shimmer_placeholder.h"
#include "views/widgets/image_cache/widget_network_image.h"
#include "views/widgets/rounded_clip.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace gs {

namespace {

constexpr double kDesignWidth = 176;
constexpr double kImageHeight = 135;
// Reached when 12 * k passes 40, on cards wider than about 587. Only the name is capped; the row's
// text keeps growing with the card.
constexpr double kMaxNameSize = 40;
constexpr double kMinNameSize = 10;
// A line takes 14 at size 12. box(), nameFits and nameLines all reckon with this factor, so the
// room kept for the name matches the lines drawn in it.
constexpr double kLineHeight = 7.0 / 6.0;
constexpr double kNameGap = 10;
constexpr int kNameLines = 2;
constexpr double kSizeGap = 5;  // between the size text and the price

const std::vector<FontVariation> kCondensedSemiBold{{QStringLiteral("wght"), 600},
                                                    {QStringLiteral("wdth"), 80}};

// The lines of a text wrapped at words in `width`, the last one cut with an ellipsis.
QStringList wrappedLines(const QString& text, const QFont& font, double width, bool* overflow) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  *overflow = false;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // Wrapping at words only leaves a word wider than the line whole and sticking out, which no
    // later line makes up for, so it counts as overflow.
    if (line.naturalTextWidth() > width) *overflow = true;
    if (lines.size() == kNameLines - 1) {
      // The last line takes all the remaining text, not just what the layout put on it, so that
      // the ellipsis shows when words would have gone on to a third line.
      const QString rest = text.mid(line.textStart());
      const QString cut = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
      if (cut != rest) *overflow = true;
      lines.append(cut);
      break;
    }
    lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

// The texts follow the card down to the smallest size a guest still reads.
double textSize(double k) { return std::max(12 * k, kMinNameSize); }

}  // namespace

// The card's parts in widget coordinates; k is the card's width against kDesignWidth, 0.5 for a
// card 88 wide.
struct WidgetRecommendation::Box {
  double k;
  QRectF image;
  QRectF name;
  QRectF row;
};

// imageFailed_ is read from the member because the parameter has been moved from, so
// recommendation_ must be declared before it. A dish without an image URL starts as failed and
// gets its stub without a loading attempt.
WidgetRecommendation::WidgetRecommendation(Recommendation recommendation, bool isSingle,
                                           std::shared_ptr<NameSizeGroup> nameGroup,
                                           QWidget* parent)
    : QWidget(parent),
      recommendation_(std::move(recommendation)),
      isSingle_(isSingle),
      nameGroup_(std::move(nameGroup)),
      imageFailed_(recommendation_.imageUrl().isEmpty()) {
  setObjectName(QStringLiteral("WidgetRecommendation"));
  const QPointer<WidgetRecommendation> self(this);
  imageLoaded_ = ScopedSubscription(locate<ToolsEventBus>()->subscribe<EventDishImageLoaded>(
      [self](const EventDishImageLoaded& event) {
        // The photo's arrival can change what background() returns, and with it the text colours,
        // so the card's own face needs a repaint besides the child's.
        if (self && event.url == self->recommendation_.imageUrl()) self->update();
      }));
  showImage();
}

WidgetRecommendation::~WidgetRecommendation() {
  // The group is shared and may outlive this card. Without this call the size of a card long gone
  // would go on holding the others' names small.
  if (nameGroup_) nameGroup_->forget(this);
}

void WidgetRecommendation::showImage() {
  delete image_;
  image_ = makeImage();
  image_->setParent(this);
  placeImage();
  // Setting a parent hides a widget, so one put into a card already on screen must be shown
  // explicitly.
  image_->show();
}

// A picture of fixed size (the shipped stub) stands centred in the image's box; the others
// fill it.
void WidgetRecommendation::placeImage() {
  const QRect box = imageRect().toRect();
  // A widget without a maximum of its own is bounded by the box and fills it. One fixed at 100 by
  // 100 keeps that size and stands 38 from the left in a box 176 wide.
  const QSize size = image_->maximumSize().boundedTo(box.size());
  image_->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, box));
}

// The stub is as wide as the card unless that would make it taller than the image's box.
double WidgetRecommendation::stubWidth() const {
  return std::min<double>(width(), imageRect().height());
}

QWidget* WidgetRecommendation::makeImage() {
  if (imageFailed_) return new WidgetDishPlaceholder(stubWidth());
  const QPointer<WidgetRecommendation> self(this);
  WidgetNetworkImage::Hooks hooks;
  // The image view gives its placeholder the image's box, which the card knows only once it
  // has its own size.
  hooks.placeholder = [] { return WidgetShimmerPlaceholder::filling(); };
  hooks.errorWidget = [self](const QString&) -> QWidget* {
    // The flag is set before the call is queued, so a repeated error does not queue a second swap.
    // The swap itself must wait for the event loop: showImage deletes image_, the very view that
    // is calling this hook.
    if (self && !self->imageFailed_) {
      self->imageFailed_ = true;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [self] {
            // The queued call is bound to the application, not to the card, so the card may be
            // gone by the time it runs.
            if (self) self->showImage();
          },
          Qt::QueuedConnection);
    }
    // Stands in the failed view until the queued showImage replaces that view with a stub of the
    // card's own.
    return new WidgetDishPlaceholder(self ? self->stubWidth() : 0);
  };
  const bool rectangle =
      currentDesignConfig().getProductImageShape() == ProductImageShape::rectangle;
  return new WidgetNetworkImage(recommendation_.imageUrl(),
                                rectangle ? ImageFit::fitWidth : ImageFit::cover, std::move(hooks),
                                locate<ServiceDishImages>());
}

WidgetRecommendation::Box WidgetRecommendation::box() const {
  const double k = width() / kDesignWidth;
  const double padding = isSingle_ ? 40 : 16 * k;
  const double bottomGap = isSingle_ ? 14 : 0;
  const double rowHeight = textSize(k) * kLineHeight;
  // A small card keeps its texts readable: the photo gives up the room two name lines and the
  // row need.
  const double textRoom =
      2 * padding + kNameLines * textSize(k) * kLineHeight + kNameGap + rowHeight + bottomGap;
  // At 176 by 219, k is 1 and the texts need 2 * 16 + 28 + 10 + 14 = 84, which leaves the photo
  // its full 135. At height 200 the photo gets 116 and the name still has 28. Once the photo is
  // down to 0, a lower card takes the room from the name.
  const double imageHeight = std::clamp(height() - textRoom, 0.0, kImageHeight * k);
  const double rowTop = height() - padding - bottomGap - rowHeight;
  const double nameTop = imageHeight + padding;
  const double inner = width() - 2 * padding;
  return {k, QRectF(0, 0, width(), imageHeight),
          QRectF(padding, nameTop, inner, rowTop - kNameGap - nameTop),
          QRectF(padding, rowTop, inner, rowHeight)};
}

QRectF WidgetRecommendation::imageRect() const { return box().image; }

QColor WidgetRecommendation::background() const {
  return locate<ServiceDishImages>()
      ->getColor(recommendation_.imageUrl())
      .value_or(styleColor("plain_1", "plain_1", "plain_1"));
}

QString WidgetRecommendation::sizeText() const {
  auto mapper = locate<ToolsMapperDecimal>();
  QString text = recommendation_.weight().sign() > 0
                     ? mapper->roundPrice_optionalDot(recommendation_.weight())
                     : QString();
  if (!recommendation_.weightType().isEmpty()) text += u' ' + recommendation_.weightType();
  return text;
}

QString WidgetRecommendation::amountText() const {
  return locate<ToolsMapperDecimal>()->roundPrice_optionalDot(recommendation_.price());
}

QString WidgetRecommendation::currencyText() const {
  // The no-break space is the gap between amount and sign. It belongs to this text, so priceRect
  // measures it along with the rest.
  return QStringLiteral("\u00A0") + toUpperCaseIfDefault(QStringLiteral("₽"));
}

TextStyle WidgetRecommendation::nameStyle(double size) const {
  const bool dark = isDark();
  TextStyle style = configSwitch(
      [&](const DesignConfigBasic& s) { return s.styleSmall12().withColor(colorOf(s, "basic_3")); },
      [&](const DesignConfigClassic& s) {
        return s.styleSmall12().withColor(colorOf(s, "basic_2"));
      },
      [&](const DesignConfigModern& s) {
        return s.styleSmall12().withColor(colorOf(s, dark ? "basic_3" : "basic_1"));
      });
  style = style.withSize(size);
  style.height = kLineHeight;
  style.variations = kCondensedSemiBold;
  return style;
}

// Callers must pass the same flag for measuring as for drawing: the condensed variations change
// the text's width, and sizeTextRect and priceRect place what rowTexts draws.
TextStyle WidgetRecommendation::rowStyle(bool variations) const {
  TextStyle style = configSwitch([](const DesignConfigBasic& s) { return s.styleSmall12(); },
                                 [](const DesignConfigClassic& s) { return s.styleSmall12(); },
                                 [](const DesignConfigModern& s) { return s.styleSmall12(); });
  style = style.withSize(textSize(box().k));
  style.height = kLineHeight;
  if (variations) style.variations = kCondensedSemiBold;
  return style;
}

bool WidgetRecommendation::nameFits(double size, double width, double height) const {
  const QString name = toUpperCaseIfDefault(ToolsRichText::prepareDishName(recommendation_.name()));
  bool overflow = false;
  const QFont font = nameStyle(size).toFont();
  wrappedLines(name, font, width, &overflow);
  // Room for two full lines is asked for even when the name takes one: size 12 needs a height of
  // 28.
  return !overflow && kNameLines * size * kLineHeight <= height;
}

// Goes down from the row's text size in steps of one until the name fits, landing on the minimum
// exactly: 11.5, 10.5, 10. The minimum is taken without a test, and a name still too long there
// ends in an ellipsis. The result is kept until the next resize.
double WidgetRecommendation::ownNameSize() const {
  if (ownNameSize_) return *ownNameSize_;
  const QRectF area = box().name;
  double size = std::min(textSize(box().k), kMaxNameSize);
  while (size > kMinNameSize && !nameFits(size, area.width(), area.height())) {
    size = std::max(kMinNameSize, size - 1);
  }
  ownNameSize_ = size;
  return size;
}

double WidgetRecommendation::nameSize() const {
  // The card's own size serves until a member has reported. After that the smallest wins: cards
  // needing 12, 11 and 10 all draw their names at 10.
  return nameGroup_ ? nameGroup_->size(ownNameSize()) : ownNameSize();
}

QRectF WidgetRecommendation::sizeTextRect() const {
  const QString text = sizeText();
  if (text.isEmpty()) return {};
  const QRectF row = box().row;
  const double width =
      QFontMetricsF(rowStyle(switchSelectsBasic()).toFont()).horizontalAdvance(text);
  return {row.left(), row.top(), width, row.height()};
}

QRectF WidgetRecommendation::priceRect() const {
  const QRectF row = box().row;
  const QFontMetricsF metrics(rowStyle(switchSelectsBasic()).toFont());
  const double width = metrics.horizontalAdvance(amountText() + currencyText());
  // Set from the right edge, so a price wider than the row starts left of it; rowTexts recognises
  // that case by the left edge.
  return {row.right() - width, row.top(), width, row.height()};
}

void WidgetRecommendation::resizeEvent(QResizeEvent* event) {
  // Must come before the report below, or the group would be told the size that suited the old
  // box.
  ownNameSize_.reset();
  // A stub drawn at a given width is drawn anew at the card's width.
  if (imageFailed_ && event->oldSize().width() != width()) {
    showImage();
  } else if (image_) {
    placeImage();
  }
  if (nameGroup_) nameGroup_->report(this, ownNameSize());
  // The photo, a child, keeps within the card's rounded corners too.
  clipRounded(this, cornerRadius());
}

double WidgetRecommendation::cornerRadius() {
  return currentDesignConfig().roundedCard().value_or(15);
}

// The face changes only with the photo's colour and the group's name size: the name is laid
// out and the corners are smoothed once, not on every frame of a turn.
void WidgetRecommendation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Both parts of the key can change while the card keeps its size: the colour when the photo
  // arrives, the name size when another card of the group reports or leaves. The update() that
  // follows ends here with a new key.
  painter.drawPixmap(0, 0,
                     face_.pixmap({background().rgba(), nameSize()}, size(), devicePixelRatioF(),
                                  [this](QPainter& onto) { drawFace(onto); }));
}

void WidgetRecommendation::drawFace(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const double radius = cornerRadius();
  QPainterPath clip;
  clip.addRoundedRect(rect(), radius, radius);
  painter.setClipPath(clip);
  painter.fillRect(rect(), background());
  // Texts marked as not fitting are painted all the same; the flag is for callers of
  // paintedTexts().
  for (const PaintedText& text : paintedTexts()) {
    painter.setFont(text.font);
    painter.setPen(text.color);
    painter.drawText(text.box, Qt::AlignLeft | Qt::AlignVCenter, text.text);
  }
}

QList<PaintedText> WidgetRecommendation::paintedTexts() const { return nameLines() + rowTexts(); }

QList<PaintedText> WidgetRecommendation::nameLines() const {
  const QRectF area = box().name;
  // This may be smaller than the card's own size, so the name is wrapped afresh and can break at
  // other words than when it was measured.
  const double size = nameSize();
  const TextStyle style = nameStyle(size);
  const QFont font = style.toFont();
  const QFontMetricsF metrics(font);
  const QString name = toUpperCaseIfDefault(ToolsRichText::prepareDishName(recommendation_.name()));
  bool overflow = false;
  const QColor card = background();
  QList<PaintedText> lines;
  double y = area.top();
  for (const QString& line : wrappedLines(name, font, area.width(), &overflow)) {
    const QRectF lineBox(area.left(), y, area.width(), size * kLineHeight);
    // Half a pixel is allowed for rounding. A line shortened with an ellipsis counts as fitting,
    // since what is measured is the text as drawn.
    const bool fits = metrics.horizontalAdvance(line) <= area.width() + 0.5 &&
                      lineBox.bottom() <= area.bottom() + 0.5;
    lines.append(
        {line, lineBox, readableOn(card, style.color.value_or(Qt::black)), card, font, fits});
    y += size * kLineHeight;
  }
  return lines;
}

QList<PaintedText> WidgetRecommendation::rowTexts() const {
  const bool dark = isDark();
  const bool dishTint = currentDesignConfig().backgroundDish().has_value();
  // The card takes its colour from the dish's photo: the texts keep theirs where they read on
  // it.
  const QColor card = background();
  const QColor sizeColor = readableOn(card, styleColor("dark_1", "dark_1", "basic_2"));
  const char* modernAmount = dark ? "basic_3" : "secondary";
  // Without a configured dish background the configured price colour comes first and the style's
  // second; with one, the price colour setting is passed over.
  const QColor amountColor =
      readableOn(card, dishTint ? styleColor("basic_3", "general", modernAmount)
                                : currentDesignConfig().productListPriceTextColor().value_or(
                                      styleColor("general", "general", modernAmount)));
  const QColor currencyColor =
      readableOn(card, dishTint ? styleColor("basic_3", "dark_1", "basic_2")
                                : styleColor("dark_1", "dark_1", "basic_2"));
  const QFont font = rowStyle(switchSelectsBasic()).toFont();
  const QFontMetricsF metrics(font);
  const QRectF row = box().row;
  const QRectF price = priceRect();
  const double amountWidth = metrics.horizontalAdvance(amountText());
  // Money must be whole: the price may take the row up to the card's padding, and the size
  // text only what the price leaves.
  const bool priceFits = price.left() >= row.left() - 0.5 && metrics.height() <= row.height() + 0.5;
  QList<PaintedText> texts;
  // The size keeps its gap from the price or is left out: run together, "250 г1 890 ₽" reads
  // as another price.
  const QString size = sizeText();
  const QRectF sizeBox = sizeTextRect();
  // With the price starting at 64, a size text ending at 60 would need 65 and is left out; one
  // ending at 59 is shown.
  if (!size.isEmpty() && sizeBox.right() + kSizeGap <= price.left() + 0.5) {
    texts.append({size, sizeBox, sizeColor, card, font, true});
  }
  texts.append({amountText(), QRectF(price.left(), price.top(), amountWidth, price.height()),
                amountColor, card, font, priceFits});
  // Amount and currency are separate texts because their colours differ. The sign's box is the
  // price's box with the amount's width taken off its left, so the two stand together as measured.
  texts.append(
      {currencyText(), price.adjusted(amountWidth, 0, 0, 0), currencyColor, card, font, priceFits});
  return texts;
}

}  // namespace gs
