#pragma once

#include "app/models/loyalty.h"
#include "core/models/text_style.h"
#include "core/translate/tools_rich_text.h"
#include "views/widgets/text/painted_text.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <memory>

namespace gs {

// A promotion's marked-up name, shrunk until it fits its box (down to half the style's size,
// then cut with an ellipsis), with rounded boxes behind the parts the mark-up colours. The
// lines keep clear of the sides by the boxes' reach, so that no box is cut.
class WidgetPromoName : public QWidget, public PaintedTextSource {
 public:
  WidgetPromoName(Promotion promotion, int maxLines, QWidget* parent = nullptr);

  // The font size the name is drawn at in the current box.
  double fittedSize() const;
  // Whether the name, too long for its lines even at that size, is cut inside a word.
  bool cutsAWord() const;
  // Where the drawn lines lie, in the widget's coordinates.
  QRectF linesBox() const;
  // The colour of the letters off the highlight boxes.
  QColor color() const { return style_.color.value_or(Qt::white); }
  // The highlight boxes as drawn, with their colours.
  struct Highlight {
    QRectF rect;
    QColor color;
    QString text;  // the part of the line on the box
    QColor textColor;
  };
  QList<Highlight> highlights() const;
  // The shown lines over the banner, then each highlighted part on its box.
  QList<PaintedText> paintedTexts() const override;

  // The style of the active design before fitting (size already scaled).
  static TextStyle baseStyle(const Promotion& promotion);
  // Vertical shift and height change of the highlight boxes for a font family.
  static std::pair<double, double> highlightShift(const QString& family);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Laid;
  ToolsRichText::LayoutText textAt(double size) const;
  Laid layoutAt(double size, const ToolsRichText::LayoutText& text) const;
  bool fitsBox(const Laid& laid) const;
  bool fits(double size) const;
  double chooseSize() const;
  Laid fitted() const;
  const Laid& laid() const;
  QColor colorAt(int position) const;
  QColor colorAtSize(double size) const;

  Promotion promotion_;
  int maxLines_;
  TextStyle style_;
  Qt::Alignment alignment_;
  double inset_;
  mutable std::shared_ptr<Laid> laid_;  // for the last size of the box asked about
};

}  // namespace gs
