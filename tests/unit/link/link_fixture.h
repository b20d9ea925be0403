/*
 * Builds the registry the link tests run against and supplies the sample records they feed into
 * it. SetUp() puts the clock, the settings and the recorders in place before registering services,
 * and only then locates and starts some of them, so they are created in the prepared surroundings.
 * Tests then act on located services and read many of the effects from the recorded log lines.
 */
#pragma once

#include "app/api/terminals_rest_client.h"
#include "app/configs/config_product.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "fake_backend.h"
#include "recorders.h"
#include "support/events/tools_event_bus.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"
#include "test_env.h"
#include "virtual_time.h"

#include <gtest/gtest.h>

namespace gs::test {

// The link services of the display over a fake terminals service, on virtual time, with
// recorders for logs and crash reports. The reconnect manager is registered by each test.
class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    time = &VirtualTime::install();
    backend.applySettings();
    // Recorders are installed before any service is located, so lines written while the services
    // start are captured as well.
    logs = recordLogs();
    crashes = recordCrashes();
    auto& registry = Registry::instance();
    registry.registerInstance<Config>(std::make_shared<ConfigProduct>());
    registry.registerLazySingleton<ToolsStorage>();
    registry.registerLazySingleton<ToolsEventBus>();
    registry.registerLazySingleton<WrapperPackageInfo>();
    registry.registerLazySingleton<ServiceDevice>();
    registry.registerLazySingleton<ServiceAuth>();
    registry.registerLazySingleton<ServicePayloads>();
    registry.registerLazySingleton<ServiceTerminals>();
    registry.registerLazySingleton<ServiceConnectionHealth>();
    registry.registerLazySingleton<ServiceRabbit>();
    registry.registerLazySingleton<TerminalsRestClient>();
    registerOrderContextServices();
    // Storage is initialised to the end before the terminals service is started and the token is
    // handed over. The singletons are lazy, so their registration order above does not start them.
    runTask(locate<ToolsStorage>()->init());
    locate<ServiceTerminals>()->init();
    // Tests begin with authorisation data already held, taken from a token the fake backend issues
    // directly.
    locate<ServiceAuth>()->setAuthData(AuthData::fromJson(backend.issueToken()));
  }

  // A connect response as the terminals service answers it.
  static FakeJson connectResponseJson(const FakeJson& config = {{"data", {{"session_timeout_minutes", 30}, {"settings_pin", "4321"}}}}) {
    // The number is fractional and the port is text on purpose: the record tests check that the
    // first is cut to 3 and that a numeric port is refused. Pass another config to replace the
    // default timeout and pin, for example an empty object for a response without either.
    return FakeJson{{"id", "conn-1"},
                    {"number", 3.7},
                    {"rabbit_mq_config",
                     {{"user", "gs"}, {"password", "broker-secret"}, {"vhost", "/gs"},
                      {"host", "127.0.0.1"}, {"port", "5672"}}},
                    {"config", config},
                    {"attributes", FakeJson::array()},
                    {"tasks", FakeJson::array()}};
  }
  void holdConnectData() {
    locate<ServiceTerminals>()->setData(ConnectResponse::fromJson(connectResponseJson()));
  }
  void holdPayload() {
    locate<ServicePayloads>()->setData(RootPayload::fromJson(FakeBackend::sampleRootPayload()));
  }
  // The POS terminal's id, which is distinct from the display's own terminalId().
  QString posTerminalId() const { return QStringLiteral("pos-terminal-7"); }
  // Spins the real event loop (HTTP on loopback) until `predicate` holds.
  static bool waitFor(const std::function<bool()>& predicate) {
    return runUntil(predicate, std::chrono::seconds(5));
  }
  // Counts over the whole test so far, SetUp() included. A test that expects the same line
  // repeatedly compares the count before and after.
  int countLines(const QString& part) const { return static_cast<int>(logs->linesContaining(part).size()); }

  // Points to the installed clock, which the fixture does not own.
  VirtualTime* time = nullptr;
  FakeBackend backend;
  std::shared_ptr<RecordingLogOutput> logs;
  std::shared_ptr<RecordingCrashReporter> crashes;
};

}  // namespace gs::test
