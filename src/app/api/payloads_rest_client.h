#pragma once

#include "app/models/payload_root.h"
#include "support/rest/rest_client_base.h"

namespace gs {

// The payloads service: turns a pairing code into a start payload.
class PayloadsRestClient : public RestClientBase {
 public:
  PayloadsRestClient();

  QCoro::Task<RootPayload> getPayload(const QString& code) const;
};

}  // namespace gs
