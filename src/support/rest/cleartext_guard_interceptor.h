#pragma once

#include "support/rest/interceptor.h"

namespace gs {

// Refuses a request over plain http:// to anything but this machine: tokens and passwords would
// travel in clear. The call fails as a network failure whose text names the address, and the
// client's compact log writes it.
class CleartextGuardInterceptor : public Interceptor {
 public:
  QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;

  static bool isRefused(const QUrl& url);
};

}  // namespace gs
