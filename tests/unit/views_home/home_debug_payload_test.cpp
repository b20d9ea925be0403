/*
 * Puts a handshake answer with two secrets into the terminal service, then reads what the home
 * screen offers for debugging, both as JSON and as the text to be shared. The settings PIN must
 * appear masked and the broker password not at all.
 */
#include "app/models/connect_response.h"
#include "app/services/service_terminals.h"
#include "home_test_support.h"
#include "support/debug/debug_payload.h"
#include "support/registry/registry.h"
#include "views/home/screen_home.h"

namespace gs {
namespace {

class HomeDebugPayload : public test::HomeTest {};

// The developer sees the terminal configuration of the handshake, never its PIN.
TEST_F(HomeDebugPayload, ConfigIsTheTerminalConfigurationWithThePinMasked) {
  locate<ServiceTerminals>()->setData(ConnectResponse::fromJson(Json::parse(R"({
    "id": "c-1", "number": 3,
    "rabbit_mq_config": {"user": "u", "password": "broker-secret", "vhost": "v", "host": "h",
                         "port": "5672"},
    "config": {"data": {"session_timeout_minutes": 180, "settings_pin": "4321"}},
    "attributes": [], "tasks": []})")));
  ScreenHome screen;
  const Json payload = screen.onDebugTap();
  // Comparing the whole text also catches an additional key, not just a wrong value.
  EXPECT_EQ(payload["config"].dump(),
            R"({"session_timeout_minutes":180,"settings_pin":"********"})");
  const QString shared = DebugPayload::fromObject("ScreenHome", payload).toFilteredText(QString());
  EXPECT_FALSE(shared.contains("4321"));
  EXPECT_FALSE(shared.contains("broker-secret"));
  // The masked entry must still be there, so dropping the key altogether would fail.
  EXPECT_TRUE(shared.contains("settings_pin: ********"));
}

}  // namespace
}  // namespace gs
