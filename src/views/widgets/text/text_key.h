#pragma once

#include <QFont>
#include <QHashFunctions>
#include <QString>

namespace gs {

// A plain text as it is laid out: its characters, font, Qt alignment and text flags, and the
// width it wraps at. The key of the shared text layouts and sizes.
struct TextKey {
  QString text;
  QFont font;
  int flags;
  int width;
  bool operator==(const TextKey&) const = default;
};

inline size_t qHash(const TextKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.text, key.font, key.flags, key.width);
}

}  // namespace gs
