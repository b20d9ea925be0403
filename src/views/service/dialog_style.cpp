#include "views/service/dialog_style.h"

#include "core/services/style_switch.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/text/line_limited_label.h"

namespace gs {

namespace {

constexpr int kTitleMaxLines = 8;

}  // namespace

void styleLabel(QLabel* label, const TextStyle& style, const QColor& color,
                std::optional<int> weight) {
  QFont font = style.toFont();
  if (weight) font.setWeight(QFont::Weight(*weight));
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
}

QLabel* wrappedLabel(const QString& text, const QString& objectName) {
  auto* label = new QLabel(text);
  label->setObjectName(objectName);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

QLabel* alertTitleLabel(const QString& text, const QString& objectName) {
  auto* label = new LineLimitedLabel(text, kTitleMaxLines);
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

QColor alertTitleColor() {
  return styleColor("basic_3", "basic_2", isLight() ? "basic_1" : "basic_3");
}

void styleAlertTitle(QLabel* title) {
  const std::optional<int> weight = byStyle<std::optional<int>>(500, std::nullopt, 800);
  styleLabel(title, styleText("name", "name", "name"), alertTitleColor(), weight);
}

QColor errorTextColor() {
  return isDark() ? styleColor("error", "error", "error")
                  : styleColor("error", "secondary", "secondary");
}

void styleAlertMessage(QLabel* message) {
  styleLabel(message, styleText("medium", "medium", "medium"), alertTitleColor());
}

}  // namespace gs
