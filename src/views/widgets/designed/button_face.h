#pragma once

#include "core/models/text_style.h"
#include "views/widgets/designed/kit_animation.h"
#include "views/widgets/text/painted_text.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace gs {

// What a designed button looks like in its current state.
struct ButtonLook {
  QColor fill;
  QColor border;
  double borderWidth = 1;
  double radius = 0;
  QColor textColor;
  TextStyle textStyle;
  QColor cover = Qt::transparent;  // a layer over everything (the modern disabled dimming)
};

// The painted body of the designed buttons: rounded, outlined, clipped, with one centred line
// of text. Colour changes fade over 200 ms.
class ButtonFace : public QWidget, public PaintedTextSource {
 public:
  static constexpr milliseconds kColorFade{200};
  using LookProvider = std::function<ButtonLook()>;

  explicit ButtonFace(LookProvider look, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  // Space kept free left and right of the text.
  void setHorizontalPadding(double padding);
  // Reads the look again; a changed one fades in. Painting does the same.
  void syncLook();

  // The look being drawn now (between two looks while fading).
  ButtonLook shownLook() const;
  QList<PaintedText> paintedTexts() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF textBox() const;
  // The text cut with an ellipsis to one line of the box.
  QString shownText(const QFont& font) const;

  LookProvider look_;
  QString text_;
  double padding_ = 0;
  std::optional<ButtonLook> from_;
  std::optional<ButtonLook> to_;
  KitAnimation fade_;
};

}  // namespace gs
