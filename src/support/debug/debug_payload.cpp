/*
 * Turns JSON values into trees of named lines and renders them as text narrowed by a search. put()
 * parses a value through the recursive parseValue() and keeps the result as one item;
 * toFilteredText() then asks the items which of their values fit and lets those append their
 * lines. Parsing is done when a value is put, filtering anew for each search. An empty search lets
 * every value through, yet nameMatches() and titleMatches() answer false for it, so "no filter" is
 * never taken for a hit on a name.
 */
#include "support/debug/debug_payload.h"

#include <QStringList>

#include <algorithm>

namespace gs {

namespace {

bool contains(const QString& text, const QString& search) {
  return text.contains(search, Qt::CaseInsensitive);
}

}  // namespace

QString debugText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return jsonText(value);
}

bool DebugValueSimple::matches(const QString& search) const {
  return search.isEmpty() || contains(line(), search);
}

// Adds one entry either way: a value that does not match leaves a blank line in its place.
void DebugValueSimple::appendFilteredLines(const QString& search, QStringList& lines) const {
  lines << (matches(search) ? line() : QString());
}

bool DebugValueList::titleMatches(const QString& search) const {
  return !search.isEmpty() && contains(title, search);
}

bool DebugValueList::matches(const QString& search) const {
  return search.isEmpty() || contains(title, search) ||
         std::any_of(children.begin(), children.end(),
                     [&](const auto& child) { return child->matches(search); });
}

// The title is written whether or not it matches, so lines kept further down still stand under
// their heading.
void DebugValueList::appendFilteredLines(const QString& search, QStringList& lines) const {
  lines << title + ':';
  for (const auto& child : children) child->appendFilteredLines(search, lines);
}

bool DebugItem::nameMatches(const QString& search) const {
  return !search.isEmpty() && contains(name, search);
}

std::vector<std::shared_ptr<DebugValue>> DebugItem::valuesFor(const QString& search) const {
  if (search.isEmpty() || nameMatches(search)) return values;
  std::vector<std::shared_ptr<DebugValue>> found;
  std::copy_if(values.begin(), values.end(), std::back_inserter(found),
               [&](const auto& value) { return value->matches(search); });
  return found;
}

std::shared_ptr<DebugValue> DebugPayload::parseValue(const QString& name, const Json& value) {
  std::vector<std::shared_ptr<DebugValue>> children;
  if (value.is_array()) {
    // Positions count from 1 and pile up through nested arrays: "tags" holding [["x"]] gives the
    // child "tags_1  [ 1 ]", which holds "tags_1_1: x".
    int position = 0;
    for (const Json& element : value) {
      children.push_back(parseValue(name + '_' + QString::number(++position), element));
    }
    return std::make_shared<DebugValueList>(
        name + QStringLiteral("  [ ") + QString::number(value.size()) + QStringLiteral(" ]"),
        std::move(children));
  }
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      children.push_back(parseValue(QString::fromStdString(key), child));
    }
    return std::make_shared<DebugValueList>(
        name + QStringLiteral("  { ") + QString::number(value.size()) + QStringLiteral(" }"),
        std::move(children));
  }
  return std::make_shared<DebugValueSimple>(name, debugText(value));
}

DebugPayload DebugPayload::fromObject(QString owner, const Json& object) {
  DebugPayload payload(std::move(owner));
  for (const auto& [key, value] : object.items()) payload.put(QString::fromStdString(key), value);
  return payload;
}

void DebugPayload::put(const QString& name, const Json& value) {
  const auto parsed = parseValue(name, value);
  DebugItem item{name, {}};
  // The outer list is unwrapped and its title dropped, as the item carries the name already. Under
  // the name "s", {"a": 1} is stored as the value "a: 1", while a plain 5 is stored as "s: 5". An
  // empty array or object gives an item without values.
  if (const auto list = std::dynamic_pointer_cast<DebugValueList>(parsed)) {
    item.values = list->children;
  } else {
    item.values = {parsed};
  }
  const auto same = std::find_if(items_.begin(), items_.end(),
                                 [&](const DebugItem& i) { return i.name == name; });
  if (same != items_.end()) {
    *same = std::move(item);
  } else {
    items_.push_back(std::move(item));
  }
}

QString DebugPayload::toFilteredText(const QString& search) const {
  QStringList lines;
  for (const DebugItem& item : items_) {
    const auto values = item.valuesFor(search);
    // Skips the owner heading too, so neither an empty item nor one without a match leaves a trace
    // in the text.
    if (values.empty()) continue;
    // An item found by its name is shared whole, not as blank lines.
    const QString within = item.nameMatches(search) ? QString() : search;
    lines << owner_ + ':';
    for (const auto& value : values) value->appendFilteredLines(within, lines);
  }
  return lines.join('\n');
}

}  // namespace gs
