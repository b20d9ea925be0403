#pragma once

#include "support/json/json_serializable_model.h"

#include <span>

namespace gs {

// How one key of a configuration record is read and written back.
enum class FieldKind {
  String,         // a text; unset when absent
  TextOrEmpty,    // a text; written as "" when absent
  Raw,            // any value, kept as it is (flags and free-form values)
  Colour,         // colour text, written "#aarrggbb"
  Number,         // number or numeric text; unreadable values are unset
  Integer,        // a number truncated to an integer; 0 when absent
  StringList,     // a list of texts
  StringListMap,  // an object of lists of texts
  ColorTheme,     // "light" or "dark"; any other value is unset
  Record,         // an object read by `nested`
  RecordList,     // a list of objects read by `nested`
  RecordMap,      // an object of objects read by `nested`
  Custom,         // read and written by `custom`
};

struct FieldSpec;
using Schema = std::span<const FieldSpec>;

struct FieldSpec {
  const char* key;
  FieldKind kind;
  Schema nested = {};
  Json (*custom)(const Json&) = nullptr;  // for FieldKind::Custom: the written form
};

// Reads `input` by the schema into its written form: listed keys only, in schema order, unset
// keys left out. Throws FormatError naming the record and key when a value has the wrong type.
Json normalizeRecord(Schema schema, const Json& input, const char* recordName);

// Reads one value by its kind; none when it reads as unset.
std::optional<Json> normalizeField(const FieldSpec& field, const Json& value,
                                   const char* recordName);

}  // namespace gs
