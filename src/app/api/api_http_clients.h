#pragma once

#include "support/rest/http_client.h"

namespace gs {

// The HTTP clients of the backend services, each assembled with its interceptors in order:
//   auth:      crash capture, request configuration (nothing added), compact log
//   terminals: crash capture, request configuration (bearer), compact log, token refresh
//   payloads:  crash capture, token refresh, request configuration (bearer), compact log
//   retry:     crash capture, request configuration (bearer), compact log
// The retry client repeats the calls that the token refresh renewed.
class ApiHttpClients {
 public:
  static std::shared_ptr<HttpClient> auth();
  static std::shared_ptr<HttpClient> terminals();
  static std::shared_ptr<HttpClient> payloads();
  static std::shared_ptr<HttpClient> retry();

  // Sets "Authorization: Bearer <access token>" when a token is held, unless the request's
  // extra options hold "not_auth".
  static void configureBearer(HttpRequestOptions& options);
};

}  // namespace gs
