#pragma once

#include "support/rest/http_client.h"

namespace gs {

// The HTTP clients of the backend services, each assembled with its interceptors in order:
//   auth:      crash capture, cleartext guard, request configuration (nothing added), compact log
//   terminals: crash capture, cleartext guard, request configuration (bearer), compact log,
//              token refresh
//   payloads:  crash capture, cleartext guard, token refresh, request configuration (bearer),
//              compact log
//   retry:     crash capture, cleartext guard, request configuration (bearer), compact log
// Bodies are capped at 64 KiB for the auth server and 1 MiB for the others; every call ends
// within 60 s.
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
