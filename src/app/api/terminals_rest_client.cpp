#include "app/api/terminals_rest_client.h"

#include "app/api/api_http_clients.h"
#include "support/settings/settings.h"

namespace gs {

TerminalsRestClient::TerminalsRestClient()
    : RestClientBase(Settings::instance().terminalsBaseUrl(), ApiHttpClients::terminals()) {}

}  // namespace gs
