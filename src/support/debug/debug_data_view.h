#pragma once

#include "support/debug/debug_payload.h"

#include <QSet>
#include <QWidget>

class QVBoxLayout;

namespace gs {

// The items of a debug payload, white on black: headings, selectable "name: text" lines and
// list titles that a tap expands (collapsed at first). Matches of the search are marked.
class DebugDataView : public QWidget {
 public:
  explicit DebugDataView(DebugPayload payload, QWidget* parent = nullptr);

  const DebugPayload& payload() const { return payload_; }
  // Lower-cased; rebuilds the marks.
  void setSearch(const QString& search);
  const QString& search() const { return search_; }
  void toggle(const DebugValueList* list);
  bool isExpanded(const DebugValueList* list) const { return expanded_.contains(list); }

  // Rich text of `text` with every match of `search` in bold on red.
  static QString marked(const QString& text, const QString& search);

 private:
  void rebuild();
  void addItem(const DebugItem& item);
  void addValue(const DebugValue& value, QVBoxLayout* into);
  void addList(const DebugValueList& list, QVBoxLayout* into);

  DebugPayload payload_;
  QString search_;
  QSet<const DebugValueList*> expanded_;
  QVBoxLayout* column_;
};

}  // namespace gs
