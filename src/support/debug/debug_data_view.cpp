/*
 * Shows a debug payload as a column of labels, rebuilt from scratch on each new search and each
 * toggled list. rebuild() walks the items, addItem() adds a heading, and addValue() chooses
 * between a text line and a list. addList() calls addValue() again for the children of an expanded
 * list, so nesting may go to any depth. Whatever has to outlast a rebuild is kept in search_ and
 * expanded_, not in the widgets.
 */
#include "support/debug/debug_data_view.h"

#include "support/tools/layout_tools.h"
#include "support/tools/tap_gesture.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace gs {

namespace {

const QString kMatchBackground = QStringLiteral("#d32f2f");
const QString kLightRed = QStringLiteral("#ff8a80");
const QString kYellow = QStringLiteral("#ffeb3b");

QLabel* label(const QString& richText, int pixelSize, const QString& objectName) {
  auto* text = new QLabel(richText);
  text->setObjectName(objectName);
  // The text is read as HTML, so callers escape it first, through marked() or toHtmlEscaped().
  text->setTextFormat(Qt::RichText);
  text->setWordWrap(true);
  QFont font = text->font();
  font.setPixelSize(pixelSize);
  text->setFont(font);
  text->setStyleSheet(QStringLiteral("color: white;"));
  return text;
}

void setBackground(QLabel* text, const QString& colour, const QString& foreground = "white") {
  // setStyleSheet() replaces the whole sheet, so the text colour has to be given again.
  text->setStyleSheet(QStringLiteral("color: %1; background-color: %2;").arg(foreground, colour));
}

}  // namespace

DebugDataView::DebugDataView(DebugPayload payload, QWidget* parent)
    : QWidget(parent), payload_(std::move(payload)), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("DebugDataView"));
  column_->setContentsMargins(8, 8, 8, 8);
  column_->setSpacing(4);
  rebuild();
}

// The search runs on the plain text and each piece is escaped afterwards, so a search for "lt"
// does not hit the "&lt;" made from a "<".
QString DebugDataView::marked(const QString& text, const QString& search) {
  // An empty search would be found at the same position again and again, and the loop would not
  // end.
  if (search.isEmpty()) return text.toHtmlEscaped();
  QString html;
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive); at >= 0;
       at = text.indexOf(search, from, Qt::CaseInsensitive)) {
    html += text.mid(from, at - from).toHtmlEscaped();
    // Both values go into one arg() call; in a second call, a "%1" within the text itself could be
    // taken for a placeholder.
    html += QStringLiteral("<span style=\"background-color:%1;\"><b>%2</b></span>")
                .arg(kMatchBackground, text.mid(at, search.size()).toHtmlEscaped());
    // Goes on behind the match, so matches do not overlap: "aa" in "aaa" marks the first two
    // letters only.
    from = at + search.size();
  }
  return html + text.mid(from).toHtmlEscaped();
}

void DebugDataView::setSearch(const QString& search) {
  search_ = search.toLower();
  rebuild();
}

void DebugDataView::toggle(const DebugValueList* list) {
  // remove() returns false when the list was not in the set, that is, collapsed. The key is the
  // list's address, so lists with equal titles open separately.
  if (!expanded_.remove(list)) expanded_.insert(list);
  rebuild();
}

void DebugDataView::rebuild() {
  clearLayout(column_);
  for (const DebugItem& item : payload_.getItems()) addItem(item);
  // Takes up the spare height, which keeps the labels together at the top.
  column_->addStretch(1);
}

void DebugDataView::addItem(const DebugItem& item) {
  auto* heading = label(marked(item.name, search_), 18, "heading");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  // The heading is tinted when one of its values reports a match, whether or not that value is an
  // expanded list.
  const bool valueMatches =
      !search_.isEmpty() && std::any_of(item.values.begin(), item.values.end(),
                                        [&](const auto& value) { return value->matches(search_); });
  if (valueMatches) setBackground(heading, kLightRed);
  column_->addWidget(heading);
  for (const auto& value : item.values) addValue(*value, column_);
}

void DebugDataView::addValue(const DebugValue& value, QVBoxLayout* into) {
  if (const auto* list = dynamic_cast<const DebugValueList*>(&value)) {
    addList(*list, into);
    return;
  }
  // Whatever is not a list is taken to be a DebugValueSimple without a check; a further kind of
  // value must be handled above.
  const auto& simple = static_cast<const DebugValueSimple&>(value);
  auto* line = label(marked(simple.line(), search_), 16, "value");
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  into->addWidget(line);
}

void DebugDataView::addList(const DebugValueList& list, QVBoxLayout* into) {
  const bool expanded = isExpanded(&list);
  auto* title =
      label((expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + list.title.toHtmlEscaped(),
            16, "listTitle");
  // A match in the title itself gives yellow text only. A match that the list reports without one
  // in its title adds the light red background.
  if (list.titleMatches(search_)) {
    title->setStyleSheet(QStringLiteral("color: %1;").arg(kYellow));
  } else if (!search_.isEmpty() && list.matches(search_)) {
    setBackground(title, kLightRed, kYellow);
  }
  // Becomes null once the view is destroyed, so that a late tap does nothing.
  const QPointer<DebugDataView> self(this);
  const DebugValueList* node = &list;
  TapGesture::attach(title, [self, node] {
    if (self) self->toggle(node);
  });
  into->addWidget(title);
  // Children of a collapsed list get no widgets at all.
  if (!expanded) return;
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("listBox"));
  // The name in the selector keeps the border off the labels inside, which are QFrames too.
  box->setStyleSheet(QStringLiteral("QFrame#listBox { border: 1px solid #808080; }"));
  auto* children = new QVBoxLayout(box);
  children->setContentsMargins(8, 4, 4, 4);
  children->setSpacing(2);
  for (const auto& child : list.children) addValue(*child, children);
  into->addWidget(box);
}

}  // namespace gs
