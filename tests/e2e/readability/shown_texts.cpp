/*
 * Collects texts in one pass over the top layer and its descendants. Each visible widget may give
 * a label's text, painted texts or both; blank ones and those cut by scrolling are then dropped.
 * Rooms start in the owner's coordinates and are mapped to the screen's, because the visible
 * rectangle they are compared with is in screen coordinates.
 */
#include "shown_texts.h"

#include "screen_layers.h"

#include "views/widgets/text/painted_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTextDocument>

namespace gs::test {

namespace {

// A line box is taller than its glyphs: a pixel or two of it may be cut without cutting ink.
constexpr int kSlack = 2;

// Where a label draws its whole text, in its own coordinates, as QLabel lays it out.
QRect labelTextRoom(const QLabel& label) {
  const int margin = label.margin();
  const QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  // The rectangle for plain text may come out larger than `room`; addLabel relies on that to
  // notice text that does not fit.
  if (!rich) {
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return label.fontMetrics().boundingRect(room, flags, label.text());
  }
  QTextDocument document;
  document.setDefaultFont(label.font());
  // A text document has a margin of its own by default, which would make the text seem larger than
  // the label draws it.
  document.setDocumentMargin(0);
  document.setHtml(label.text());
  // A wrapped text takes the label's width and grows in height; an unwrapped one takes the width
  // of its longest line, however wide.
  document.setTextWidth(label.wordWrap() ? room.width() : document.idealWidth());
  const QSize needed = document.size().toSize();
  return QStyle::alignedRect(label.layoutDirection(), label.alignment(), needed, room);
}

// An unnamed owner is known by the first 40 characters of its text, which keeps failure messages
// short.
QString nameOf(const QObject& owner, const QString& text) {
  return owner.objectName().isEmpty() ? text.left(40) : owner.objectName();
}

// `room` in the owner's coordinates.
ShownText shownAt(QWidget& owner, const QString& text, const QRect& room, const QWidget& screen) {
  ShownText shown;
  shown.owner = &owner;
  shown.name = nameOf(owner, text);
  shown.text = text;
  shown.room = QRect(owner.mapTo(&screen, room.topLeft()), room.size());
  return shown;
}

void addLabel(QList<ShownText>& texts, QLabel& label, const QWidget& screen) {
  if (label.text().trimmed().isEmpty()) return;
  const QRect room = labelTextRoom(label);
  ShownText shown = shownAt(label, label.text(), room, screen);
  shown.font = label.font();
  shown.pixelSize = QFontInfo(label.font()).pixelSize();
  // In a label 100 pixels wide, a left-aligned text of 102 still fits thanks to the slack; one of
  // 103 does not.
  shown.fits = label.contentsRect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(room);
  // With a line spacing of 20, a wrapped, top-aligned text 40 high is flagged in a label 60 high,
  // but not in one 59 high.
  shown.blankLine =
      label.wordWrap() && (label.alignment() & Qt::AlignTop) &&
      label.contentsRect().height() - room.height() >= label.fontMetrics().lineSpacing();
  shown.label = true;
  texts.append(shown);
}

void addPainted(QList<ShownText>& texts, QWidget& owner, const PaintedTextSource& source,
                const QWidget& screen) {
  for (const PaintedText& painted : source.paintedTexts()) {
    // The fractional box is rounded outwards, so no edge pixel of the text is lost.
    ShownText shown = shownAt(owner, painted.text, painted.box.toAlignedRect(), screen);
    if (!painted.role.isEmpty()) shown.name = painted.role;
    shown.color = painted.color;
    shown.ground = painted.ground;
    shown.font = painted.font;
    shown.pixelSize = QFontInfo(painted.font).pixelSize();
    shown.fits = painted.fits;
    texts.append(shown);
  }
}

}  // namespace

QList<ShownText> shownTexts(QWidget& screen) {
  QWidget* layer = topLayer(screen);
  QList<QWidget*> widgets = layer->findChildren<QWidget*>();
  // findChildren leaves out the layer itself, which may paint texts too.
  widgets.prepend(layer);
  QList<ShownText> texts;
  for (QWidget* widget : widgets) {
    if (!widget->isVisibleTo(&screen)) continue;
    const Visibility seen = visibilityOf(*widget, screen);
    if (seen.rect.isEmpty()) continue;
    QList<ShownText> own;
    if (auto* label = qobject_cast<QLabel*>(widget)) addLabel(own, *label, screen);
    if (const auto* source = dynamic_cast<const PaintedTextSource*>(widget)) {
      addPainted(own, *widget, *source, screen);
    }
    for (ShownText& text : own) {
      if (text.text.trimmed().isEmpty()) continue;
      // No slack here: a text even one pixel outside its viewport is skipped. A cut by any other
      // ancestor keeps the text, with `visible` showing what remains.
      if (seen.scrolled && !seen.rect.contains(text.room)) continue;
      text.visible = seen.rect.adjusted(-kSlack, -kSlack, kSlack, kSlack);
      texts.append(text);
    }
  }
  return texts;
}

}  // namespace gs::test
