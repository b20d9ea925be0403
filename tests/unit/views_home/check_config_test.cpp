#include "app/models/payload_root.h"
#include "app/services/service_payloads.h"
#include "fake_backend.h"
#include "home_test_support.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "views/home/screen_home.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeResponse;

// The start-up connection check against the fake backend on loopback.
class CheckConfig : public test::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    backend.applySettings();
    window.resize(1024, 768);
    window.show();
    locate<ToolsNavigator>()->setHost(&window);
  }
  void TearDown() override {
    locate<ToolsNavigator>()->clearBackStack(&window);
    HomeTest::TearDown();
  }
  static void pair() {
    locate<ServicePayloads>()->setData(RootPayload::fromJson(FakeBackend::sampleRootPayload()));
  }
  bool alertOpen() const { return locate<ToolsNavigator>()->routeNames().contains("alert"); }

  FakeBackend backend;
  QWidget window;
};

TEST_F(CheckConfig, WithoutAStartPayloadNothingIsRequested) {
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  time->advance(0ms);
  test::runUntil([] { return false; }, 200ms);
  EXPECT_EQ(backend.tokenRequests(), 0);
  EXPECT_FALSE(alertOpen());
}

TEST_F(CheckConfig, ATokenFailureOpensTheRetryAlertThatRunsTheCheckAgainAfterTenSeconds) {
  pair();
  backend.auth.respond("POST", FakeBackend::kTokenPath, FakeResponse::json({{"error", "down"}}, 500));
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  time->advance(0ms);
  ASSERT_TRUE(test::runUntil([&] { return alertOpen(); }));
  EXPECT_EQ(backend.tokenRequests(), 1);
  EXPECT_EQ(logs->messages.filter("Failed get new token").size(), 1);

  time->advance(10s);
  ASSERT_TRUE(test::runUntil([&] { return backend.tokenRequests() == 2 && alertOpen(); }));
  EXPECT_EQ(backend.terminals.requests().size(), 0u);
}

}  // namespace
}  // namespace gs
