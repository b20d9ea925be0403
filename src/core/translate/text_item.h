/*
 * Defines the item passed from the mark-up splitters to the code that builds styled runs.
 */
#pragma once

#include <QString>

#include <array>

namespace gs {

// The type decides how a piece is treated: only text is split further, and the types from plain_1
// to hint are paired with markers in the order of textItemTypeColors, which the splitter checks at
// compile time.
enum class TextItemType {
  text,
  plain_1,
  plain_2,
  basic_1,
  basic_2,
  basic_3,
  dark_1,
  dark_2,
  superdark,
  light,
  general,
  generalV2,
  secondary,
  secondaryV2,
  tertiary,
  green,
  error,
  success,
  hint,
  promocode,
  accent,
  url,
  email,
};

// The colour types, from plain_1 to hint.
inline constexpr std::array<TextItemType, 18> textItemTypeColors{
    TextItemType::plain_1,     TextItemType::plain_2,   TextItemType::basic_1,
    TextItemType::basic_2,     TextItemType::basic_3,   TextItemType::dark_1,
    TextItemType::dark_2,      TextItemType::superdark, TextItemType::light,
    TextItemType::general,     TextItemType::generalV2, TextItemType::secondary,
    TextItemType::secondaryV2, TextItemType::tertiary,  TextItemType::green,
    TextItemType::error,       TextItemType::success,   TextItemType::hint,
};

// One piece of marked-up text.
struct TextItem {
  QString text;
  TextItemType type = TextItemType::text;
  QString argument;

  // Items are equal only when text, type and argument all match.
  friend bool operator==(const TextItem&, const TextItem&) = default;
};

}  // namespace gs
