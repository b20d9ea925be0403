#include "views/order/styled_label.h"

namespace gs {

StyledLabel::StyledLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

StyledLabel::StyledLabel(const QString& text, const TextStyle& style, const QColor& color,
                         QWidget* parent)
    : StyledLabel(parent) {
  setText(text);
  applyStyle(style, color);
}

void StyledLabel::applyStyle(const TextStyle& style, const QColor& color) {
  setFont(style.toFont());
  color_ = color;
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::Text, color);
  setPalette(palette);
}

}  // namespace gs
