/*
 * Drives the home screen's start-up check to its two bad ends: no start payload, which opens the
 * connect dialog, and a failed token request, which opens the retry alert. Virtual time starts the
 * check and the retry, while the backend's answers arrive in real time and are waited for with
 * runUntil(). Open windows are recognised by their route names.
 */
#include "app/models/payload_root.h"
#include "app/services/service_payloads.h"
#include "fake_backend.h"
#include "home_test_support.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"
#include "input.h"
#include "views/home/screen_home.h"
#include "views/service/widget_general_dialog.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::FakeBackend;
using test::FakeResponse;

// The start-up connection check against the fake backend on loopback.
class CheckConfig : public test::HostedHomeTest {
 protected:
  bool alertOpen() const { return routes().contains("alert"); }
};

TEST_F(CheckConfig, WithoutAStartPayloadTheConnectDialogOpensAndCannotBeDismissed) {
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  time->advance(0ms);
  ASSERT_EQ(routes(), QStringList{"connect"});
  auto* host = dynamic_cast<WidgetGeneralDialog*>(locate<ToolsNavigator>()->topPage());
  EXPECT_FALSE(host->isCancelable());
  test::pressKey(host, Qt::Key_Escape);
  test::click(host, {5, 5});
  EXPECT_EQ(routes(), QStringList{"connect"});
  // The condition is never met, so this simply lets 200 ms pass in which a stray token request
  // would reach the backend.
  test::runUntil([] { return false; }, 200ms);
  EXPECT_EQ(backend.tokenRequests(), 0);
}

TEST_F(CheckConfig, ATokenFailureOpensTheRetryAlertThatRunsTheCheckAgainAfterTenSeconds) {
  pair();
  // The failing answer has to be in place before the screen starts its check.
  backend.auth.respond("POST", FakeBackend::kTokenPath, FakeResponse::json({{"error", "down"}}, 500));
  ScreenHome screen(std::make_unique<HomeSlots>(), &window);
  time->advance(0ms);
  ASSERT_TRUE(test::runUntil([&] { return alertOpen(); }));
  EXPECT_EQ(backend.tokenRequests(), 1);
  EXPECT_EQ(logs->messages.filter("Failed get new token").size(), 1);

  time->advance(10s);
  // The request is counted before its answer has come back, so the test waits for the alert too.
  ASSERT_TRUE(test::runUntil([&] { return backend.tokenRequests() == 2 && alertOpen(); }));
  EXPECT_EQ(backend.terminals.requests().size(), 0u);
}

}  // namespace
}  // namespace gs
