#pragma once

#include "support/rest/failed_request_interceptor.h"
#include "support/rest/interceptor.h"

namespace gs {

// The crash reporter's part in every client: a breadcrumb per finished call and an event for
// every server error (status 500 to 599). It goes first in the list, so it sees each error
// before anything can resolve it. Bodies are never sent with these events.
class CrashCaptureInterceptor : public Interceptor {
 public:
  QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
  QCoro::Task<ErrorResolution> onError(HttpClientError error) override;

 private:
  FailedRequestInterceptor capture_{BodyCapture::never, BodyCapture::never};
};

}  // namespace gs
