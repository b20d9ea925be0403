#pragma once

#include "support/errors.h"

namespace gs {

// The one error of a record that cannot be decoded, from the backend or in an order context.
// `detail` says what is wrong, `path` where ("order.orderItems[2].primary.price",
// "AuthData.access_token"); the message joins them. It never holds a value: values may be tokens.
class DecodeError : public FormatError {
 public:
  explicit DecodeError(const QString& detail, const QString& path = {})
      : FormatError(path.isEmpty() ? detail : path + ": " + detail), detail_(detail), path_(path) {}

  const QString& detail() const { return detail_; }
  const QString& path() const { return path_; }

  // The same error seen from the record that holds `segment` (a key, or "[index]").
  DecodeError within(const QString& segment) const {
    if (path_.isEmpty()) return DecodeError(detail_, segment);
    const QString separator = path_.startsWith('[') ? QString() : QStringLiteral(".");
    return DecodeError(detail_, segment + separator + path_);
  }

 private:
  QString detail_;
  QString path_;
};

}  // namespace gs
