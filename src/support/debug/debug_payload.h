#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

#include <memory>
#include <vector>

namespace gs {

struct DebugValueSimple;
struct DebugValueList;

// One node of a screen's debug state: a named text or a titled list of nodes.
class DebugValue {
 public:
  virtual ~DebugValue() = default;
  // The lower-cased search is empty or occurs in this node or below it.
  virtual bool matches(const QString& search) const = 0;
  virtual void appendFilteredLines(const QString& search, QStringList& lines) const = 0;
};

struct DebugValueSimple : DebugValue {
  DebugValueSimple(QString name, QString text) : name(std::move(name)), text(std::move(text)) {}
  // "name: text", the line shown and shared.
  QString line() const { return name + QStringLiteral(": ") + text; }
  bool matches(const QString& search) const override;
  void appendFilteredLines(const QString& search, QStringList& lines) const override;

  QString name;
  QString text;
};

struct DebugValueList : DebugValue {
  DebugValueList(QString title, std::vector<std::shared_ptr<DebugValue>> children)
      : title(std::move(title)), children(std::move(children)) {}
  bool titleMatches(const QString& search) const;
  bool matches(const QString& search) const override;
  void appendFilteredLines(const QString& search, QStringList& lines) const override;

  QString title;
  std::vector<std::shared_ptr<DebugValue>> children;
};

struct DebugItem {
  QString name;
  std::vector<std::shared_ptr<DebugValue>> values;

  bool nameMatches(const QString& search) const;
  // The values shared for the search: all of them when it is empty or names this item,
  // else those that match.
  std::vector<std::shared_ptr<DebugValue>> valuesFor(const QString& search) const;
};

// What a screen shows of its inner state in the developer viewer: named items in insertion
// order, each parsed from a JSON value.
class DebugPayload {
 public:
  explicit DebugPayload(QString owner) : owner_(std::move(owner)) {}

  // One item per entry of a JSON object, in its order.
  static DebugPayload fromObject(QString owner, const Json& object);

  const QString& owner() const { return owner_; }
  // Parses the value and stores it under the name; a repeated name replaces its item in place.
  void put(const QString& name, const Json& value);
  void put(const QString& name, const JsonSerializableModel& value) { put(name, value.toJson()); }
  const std::vector<DebugItem>& getItems() const { return items_; }
  // The text shared from the viewer for a search (matched without letter case).
  QString toFilteredText(const QString& search) const;

  // A list is titled "name  [ n ]" with children "name_1".., an object "name  { n }" with one
  // child per key; anything else is a simple value with its text form.
  static std::shared_ptr<DebugValue> parseValue(const QString& name, const Json& value);

 private:
  QString owner_;
  std::vector<DebugItem> items_;
};

// The text a simple value shows for a JSON value: strings without quotes, others as JSON.
QString debugText(const Json& value);

}  // namespace gs
