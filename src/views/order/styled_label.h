#pragma once

#include "core/models/text_style.h"

#include <QLabel>

namespace gs {

// A plain text in one design text style and colour, drawn in its own colour rather than through
// a palette: setting a palette on every label of a list cost more than building the label.
// Its size answers are shared by all labels of the same text, font and alignment: a list makes
// many labels of few texts (amounts, the currency, modifiers), and its layouts ask each label the
// same questions several times.
class StyledLabel : public QLabel {
 public:
  explicit StyledLabel(QWidget* parent = nullptr);
  StyledLabel(const QString& text, const TextStyle& style, const QColor& color,
              QWidget* parent = nullptr);

  void applyStyle(const TextStyle& style, const QColor& color);
  const QColor& color() const { return color_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class Question { SizeHint, MinimumSizeHint, HeightForWidth };
  // The answer of a plain label from the shared answers, else its own.
  QSize answer(Question question, int width) const;
  QSize ownAnswer(Question question, int width) const;
  // Only the text, font and alignment decide the answers: plain text without margins, indent
  // or size limits.
  bool sharesAnswers() const;

  QColor color_;
};

}  // namespace gs
