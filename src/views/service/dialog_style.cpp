#include "views/service/dialog_style.h"

#include "core/services/style_switch.h"
#include "views/service/widget_general_dialog.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/text/line_limited_label.h"

namespace gs {

namespace {

constexpr int kTitleMaxLines = 8;

// `color` darker on a light `background` (lighter on a dark one), its hue kept, until a text in
// it reads there: an error stays red. The aim is a little above 4.5:1, since the thin strokes
// of a small text look lighter than its colour.
QColor deepenedToRead(QColor color, const QColor& background) {
  constexpr double kBodyText = 5;
  const bool lightGround = isLightColor(background);
  for (int step = 0; step < 20 && contrastRatio(color, background) < kBodyText; ++step) {
    color = lightGround ? color.darker(110) : color.lighter(110);
  }
  return color;
}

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
  const QColor error = isDark() ? styleColor("error", "error", "error")
                                : styleColor("error", "secondary", "secondary");
  return deepenedToRead(error, WidgetGeneralDialog::panelColor());
}

void styleAlertMessage(QLabel* message) {
  styleLabel(message, styleText("medium", "medium", "medium"), alertTitleColor());
}

}  // namespace gs
