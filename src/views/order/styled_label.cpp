/*
 * Draws a plain-text label in its own colour and answers layout questions from a cache shared by
 * the whole process. A size question first checks whether the label is plain enough to share; if
 * so, the cache is asked, and on a miss QLabel computes the answer, which is then stored. Other
 * labels go straight to QLabel.
 */
#include "views/order/styled_label.h"

#include "views/widgets/text/label_text_painter.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QStyle>

namespace gs {

namespace {

// Whatever a shared answer depends on has to be a field here, or labels that differ in it would
// get each other's sizes.
struct SizeQuestion {
  QString text;
  QFont font;
  int alignment;
  bool wordWrap;
  int question;
  int width;
  bool operator==(const SizeQuestion&) const = default;
};

size_t qHash(const SizeQuestion& key, size_t seed = 0) {
  return qHashMulti(seed, key.text, key.font, key.alignment, key.wordWrap, key.question, key.width);
}

// Bounded by entries: the texts of a few screens of order lines.
QCache<SizeQuestion, QSize>& sharedAnswers() {
  static QCache<SizeQuestion, QSize> answers(4096);
  return answers;
}

}  // namespace

// Plain text keeps markup characters literal, and is also a condition for sharing answers.
StyledLabel::StyledLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

StyledLabel::StyledLabel(const QString& text, const TextStyle& style, const QColor& color,
                         QWidget* parent)
    : StyledLabel(parent) {
  setText(text);
  applyStyle(style, color);
}

void StyledLabel::applyStyle(const TextStyle& style, const QColor& color) {
  // Set before the colour check, since the font may change while the colour stays the same.
  setFont(style.toFont());
  if (color == color_) return;
  color_ = color;
  update();
}

// What QLabel draws for a plain text without margins or indent, in the label's colour.
void StyledLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) |
                    (wordWrap() ? Qt::TextWordWrap : 0);
  // A label that was never given a valid colour falls back to its palette.
  const QColor color = color_.isValid() ? color_ : palette().color(foregroundRole());
  paintLabelText(painter, contentsRect(), {text(), font(), flags, color});
}

QSize StyledLabel::sizeHint() const { return answer(Question::SizeHint, -1); }

QSize StyledLabel::minimumSizeHint() const { return answer(Question::MinimumSizeHint, -1); }

int StyledLabel::heightForWidth(int width) const {
  return answer(Question::HeightForWidth, width).height();
}

QSize StyledLabel::answer(Question question, int width) const {
  if (!sharesAnswers()) return ownAnswer(question, width);
  const SizeQuestion key{text(), font(), int(alignment()), wordWrap(), int(question), width};
  // Copied at once: the cache owns the entry and may delete it on a later insert.
  if (const QSize* known = sharedAnswers().object(key)) return *known;
  const QSize own = ownAnswer(question, width);
  sharedAnswers().insert(key, new QSize(own));
  return own;
}

QSize StyledLabel::ownAnswer(Question question, int width) const {
  switch (question) {
    case Question::SizeHint:
      return QLabel::sizeHint();
    case Question::MinimumSizeHint:
      return QLabel::minimumSizeHint();
    case Question::HeightForWidth:
      return {width, QLabel::heightForWidth(width)};
  }
  return {};
}

// None of these properties is part of the cache key, so a label with one of them away from its
// default must compute its own sizes.
bool StyledLabel::sharesAnswers() const {
  return textFormat() == Qt::PlainText && pixmap().isNull() && margin() == 0 && indent() == -1 &&
         contentsMargins().isNull() && minimumSize().isNull() &&
         maximumSize() == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace gs
