#pragma once

#include "support/rest/interceptor.h"

#include <functional>

namespace gs {

// Lets a REST client adjust every outgoing request (headers above all) before it is sent.
class RequestConfigureInterceptor : public Interceptor {
 public:
  using Configure = std::function<void(HttpRequestOptions&)>;

  explicit RequestConfigureInterceptor(Configure configure) : configure_(std::move(configure)) {}

  QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override {
    if (configure_) configure_(options);
    co_return options;
  }

 private:
  Configure configure_;
};

}  // namespace gs
