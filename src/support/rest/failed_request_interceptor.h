#pragma once

#include "support/crash/crash_reporter.h"
#include "support/rest/http_types.h"

namespace gs {

// How much of a body a failed-request event may carry.
enum class BodyCapture { never, small, medium, always };

// Reports one failed HTTP call to the crash reporter (when one is registered). Bodies are
// included only when the limit admits their length. Never throws: a failure stays inside.
class FailedRequestInterceptor {
 public:
  FailedRequestInterceptor(BodyCapture requestBodies, BodyCapture responseBodies)
      : requestBodies_(requestBodies), responseBodies_(responseBodies) {}

  void onError(const HttpClientError& error) const;

  // The event for an error that came with a response.
  FailedRequestEvent eventFor(const HttpClientError& error, const HttpResponse& response) const;

  static qsizetype limitOf(BodyCapture capture);

 private:
  BodyCapture requestBodies_;
  BodyCapture responseBodies_;
};

}  // namespace gs
