#pragma once

#include <QString>
#include <QUrl>

namespace gs {

// Developer switch that delays the responses of matching requests, to try slow networks.
// Process-wide; off until configured.
class RequestSlowdown {
 public:
  // On only when `enabled`, `urlPart` is not empty and `milliseconds` is a whole number above 0;
  // otherwise off.
  static void configure(bool enabled, const QString& urlPart, const QString& milliseconds);

  static const QString& slowRequestsUrl() { return url_; }
  static int slowRequestsMs() { return ms_; }
  // Whether a response of `url` is to be delayed (the URL part matches in any letter case).
  static bool appliesTo(const QUrl& url);

 private:
  static inline QString url_;
  static inline int ms_ = 0;
};

}  // namespace gs
