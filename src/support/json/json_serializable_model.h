#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace gs {

using Json = nlohmann::ordered_json;

// Base of the records that have a JSON form. Equality is equality of the JSON texts.
class JsonSerializableModel {
 public:
  virtual ~JsonSerializableModel() = default;
  virtual Json toJson() const = 0;
  virtual QString typeName() const = 0;

  QString toJsonString() const;
  // "TypeName: {json}"
  QString toString() const;

  friend bool operator==(const JsonSerializableModel& a, const JsonSerializableModel& b) {
    return a.toJsonString() == b.toJsonString();
  }
};

// JSON text of any value, with non-ASCII characters kept as they are.
QString jsonText(const Json& json);

}  // namespace gs
