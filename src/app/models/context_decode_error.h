#pragma once

#include "support/errors.h"

namespace gs {

// The one error of an order context that cannot be decoded. `detail` says what is wrong,
// `path` where ("order.orderItems[2].primary.price"); the message joins them.
class ContextDecodeError : public FormatError {
 public:
  explicit ContextDecodeError(const QString& detail, const QString& path = {})
      : FormatError(path.isEmpty() ? detail : path + ": " + detail), detail_(detail), path_(path) {}

  const QString& detail() const { return detail_; }
  const QString& path() const { return path_; }

  // The same error seen from the record that holds `segment` (a key, or "[index]").
  ContextDecodeError within(const QString& segment) const {
    if (path_.isEmpty()) return ContextDecodeError(detail_, segment);
    const QString separator = path_.startsWith('[') ? QString() : QStringLiteral(".");
    return ContextDecodeError(detail_, segment + separator + path_);
  }

 private:
  QString detail_;
  QString path_;
};

}  // namespace gs
