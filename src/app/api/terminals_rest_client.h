#pragma once

#include "support/rest/rest_client_base.h"

namespace gs {

// The terminals service (connect handshake and tasks), on its own base URL and client.
class TerminalsRestClient : public RestClientBase {
 public:
  TerminalsRestClient();
};

}  // namespace gs
