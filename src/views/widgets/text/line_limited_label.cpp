#include "views/widgets/text/line_limited_label.h"

#include <QEvent>
#include <QTextLayout>

namespace gs {

LineLimitedLabel::LineLimitedLabel(QString text, int maxLines, QWidget* parent)
    : QLabel(parent), full_(std::move(text)), maxLines_(std::max(1, maxLines)) {
  setWordWrap(maxLines_ > 1);
  setText(full_);
}

void LineLimitedLabel::setFullText(const QString& text) {
  full_ = text;
  refresh();
}

QString LineLimitedLabel::shownFor(int width) const {
  if (width <= 0) return full_;
  QTextLayout layout(full_, font());
  QTextOption option;
  // Words stay whole, as in a wrapped label; a word too long for the width is cut only on the
  // last line, with the ellipsis.
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == maxLines_ - 1) {
      lines << fontMetrics().elidedText(full_.mid(line.textStart()).simplified(), Qt::ElideRight,
                                        width);
      break;
    }
    lines << full_.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines.join('\n');
}

int LineLimitedLabel::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const int inner = width - margins.left() - margins.right() - 2 * margin();
  const int lines = int(shownFor(inner).count('\n')) + 1;
  return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

// As wide as the whole text on one line, but no wider than a label of wrapped text asks for.
QSize LineLimitedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  const int extra = margins.left() + margins.right() + 2 * margin();
  int width = fontMetrics().horizontalAdvance(full_);
  if (maxLines_ > 1) width = std::min(width, 80 * fontMetrics().averageCharWidth());
  return {width + extra, heightForWidth(width + extra)};
}

// One line is cut to any width; wrapped text keeps its widest word whole.
QSize LineLimitedLabel::minimumSizeHint() const {
  int widest = 1;
  if (maxLines_ > 1) {
    for (const QString& word : full_.split(QChar(' '), Qt::SkipEmptyParts)) {
      widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    }
    const QMargins margins = contentsMargins();
    widest += margins.left() + margins.right() + 2 * margin();
  }
  return {widest, heightForWidth(std::max(widest, width()))};
}

void LineLimitedLabel::refresh() {
  const QString shown = shownFor(contentsRect().width() - 2 * margin());
  if (shown != text()) setText(shown);
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event) {
  refresh();
  QLabel::resizeEvent(event);
}

void LineLimitedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange) {
    refresh();
  }
}

}  // namespace gs
