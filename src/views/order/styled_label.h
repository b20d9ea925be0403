#pragma once

#include "core/models/text_style.h"

#include <QLabel>

namespace gs {

// A text in one design text style and colour.
class StyledLabel : public QLabel {
 public:
  explicit StyledLabel(QWidget* parent = nullptr);
  StyledLabel(const QString& text, const TextStyle& style, const QColor& color,
              QWidget* parent = nullptr);

  void applyStyle(const TextStyle& style, const QColor& color);
  const QColor& color() const { return color_; }

 private:
  QColor color_;
};

}  // namespace gs
