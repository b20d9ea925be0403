/*
 * Holds one process-wide delay rule, a URL part and a time, which is either fully set or fully
 * cleared.
 */
#include "support/rest/request_slowdown.h"

namespace gs {

void RequestSlowdown::configure(bool enabled, const QString& urlPart, const QString& milliseconds) {
  bool isNumber = false;
  // " 250 " gives 250; "2s" is no number and switches the delay off.
  const int ms = milliseconds.trimmed().toInt(&isNumber);
  const bool on = enabled && !urlPart.isEmpty() && isNumber && ms > 0;
  url_ = on ? urlPart : QString();
  ms_ = on ? ms : 0;
}

bool RequestSlowdown::appliesTo(const QUrl& url) {
  return !url_.isEmpty() && ms_ > 0 && url.toString().contains(url_, Qt::CaseInsensitive);
}

}  // namespace gs
