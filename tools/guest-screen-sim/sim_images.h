#pragma once

#include "fake_http_service.h"

namespace gs::sim {

// Serves generated pictures on loopback, so the scenario shows real images without any network
// beyond the machine: "/images/<kind>/<name>.png" where kind is "slide" (1920 x 1080),
// "banner" (1200 x 800), "dish" (600 x 600) or "avatar" (256 x 256).
class SimImages {
 public:
  SimImages();
  QString baseUrl() const { return http_.baseUrl(); }

 private:
  test::FakeHttpService http_;
};

}  // namespace gs::sim
