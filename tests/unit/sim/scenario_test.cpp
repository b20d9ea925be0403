/*
 * Checks the simulator's built-in scenario and its script parser. The built-in script is turned
 * into text and parsed like one supplied from outside, then its contexts are decoded with the
 * application's own model. Broken scripts must fail with a reason that names the fault.
 */
#include "app/models/app_context.h"
#include "sim_scenario.h"

#include <gtest/gtest.h>

namespace gs::sim {
namespace {

std::vector<ScenarioStep> standardSteps() {
  return SimScenario::parse(QString::fromStdString(SimScenario::standardScript().dump()),
                            "http://127.0.0.1:9", "pos-7");
}

TEST(SimScenario, EveryBuiltInContextIsOneTheDisplayAccepts) {
  const auto steps = standardSteps();
  ASSERT_GT(steps.size(), 10u);
  for (const auto& step : steps) {
    const AppContext context = AppContext::fromJson(step.context);
    EXPECT_EQ(context.terminalId(), std::optional<QString>("pos-7"));
    // Compact JSON has no two opening braces in a row outside strings, so finding them means a
    // placeholder was left in.
    const std::string text = step.context.dump();
    EXPECT_EQ(text.find("{{"), std::string::npos) << "unexpanded token in " << text;
  }
}

TEST(SimScenario, TheVisitGoesFromIdleThroughPaymentBackToIdle) {
  const auto steps = standardSteps();
  const auto screen = [](const ScenarioStep& step) {
    return step.context["currentIikoScreen"].get<std::string>();
  };
  EXPECT_FALSE(steps.front().context["orderOpened"].get<bool>());
  EXPECT_FALSE(steps.back().context["orderOpened"].get<bool>());
  const auto paying = std::find_if(steps.begin(), steps.end(),
                                   [&](const auto& step) { return screen(step) == "OrderPayScreen"; });
  // Stops the test here if no payment step exists, because the lines below dereference the
  // iterator.
  ASSERT_NE(paying, steps.end());
  EXPECT_EQ(paying->context["order"]["orderItems"].size(), 8u);
  EXPECT_EQ(paying->context["order"]["client"]["name"], "Анна");
}

TEST(SimScenario, BadScriptsAreRejectedWithTheReason) {
  // Steps are counted from 1 in the messages. In the last row the first step is complete, so the
  // error must point to step 2, which lacks its context.
  const std::vector<std::pair<QString, std::string>> cases{
      {"not json", "\"steps\" array"},
      {R"({"steps": {}})", "\"steps\" array"},
      {R"({"steps": []})", "no steps"},
      {R"({"steps": [{"wait_ms": -1, "context": {}}]})", "step 1 needs"},
      {R"({"steps": [{"wait_ms": 5, "context": {}}, {"wait_ms": 5}]})", "step 2 needs"},
  };
  for (const auto& [script, reason] : cases) {
    try {
      SimScenario::parse(script, "", "");
      ADD_FAILURE() << "accepted " << script.toStdString();
    } catch (const std::runtime_error& error) {
      // Only a fragment is compared, so the rest of the wording may change freely.
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace gs::sim
