/*
 * Checks that the simulator's envelope decodes as an order update addressed to the given display,
 * and that its queue name is built from the same display id.
 */
#include "app/models/rabbit_message.h"
#include "sim_envelope.h"
#include "virtual_time.h"

#include <gtest/gtest.h>

namespace gs::sim {
namespace {

TEST(SimEnvelope, IsAnOrderUpdateTheDisplayTakesAsAddressedToIt) {
  // Time is frozen before the envelope is built, so its creation stamp can be compared exactly.
  const auto& time = test::VirtualTime::install();
  const nlohmann::ordered_json context{{"terminalId", "pos-7"}, {"orderOpened", true}};
  const RabbitMessage message =
      RabbitMessage::fromJson(Json::parse(contextEnvelope(QStringLiteral("display-1"), context).toStdString()));
  ASSERT_TRUE(message.isGsUpdateContext());
  const auto& task = std::get<CreateTaskData>(message.data);
  // The envelope carries the display's id, while the context inside keeps its own terminal id,
  // pos-7.
  EXPECT_EQ(task.terminalId, "display-1");
  EXPECT_EQ(task.componentKey, "guest-screen-app");
  EXPECT_EQ(task.payload.terminalId(), std::optional<QString>("pos-7"));
  ASSERT_TRUE(task.createdAt);
  EXPECT_EQ(task.createdAt->toMSecsSinceEpoch(), time.now().toMSecsSinceEpoch());
  EXPECT_EQ(displayQueue(QStringLiteral("display-1")), "display-1-guest-screen-app");
}

}  // namespace
}  // namespace gs::sim
