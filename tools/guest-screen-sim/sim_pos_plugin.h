#pragma once

#include "sim_publisher.h"
#include "sim_scenario.h"
#include "support/timers/scheduler.h"

#include <memory>
#include <vector>

namespace gs::sim {

// The POS plug-in: once a display has subscribed, it plays the scenario to that display's queue,
// step after step, over and over. A new subscription from another display moves playback there.
class SimPosPlugin {
 public:
  SimPosPlugin(std::vector<ScenarioStep> steps, double speed, BrokerAddress broker);

  // The display declares its queue passively when it connects, so the queue is made first.
  void onDisplayConnected(const QString& displayTerminalId);
  void onDisplaySubscribed(const QString& displayTerminalId);

 private:
  void scheduleStep();
  void publishStep();

  std::vector<ScenarioStep> steps_;
  double speed_;
  SimPublisher publisher_;
  QString displayTerminalId_;
  size_t next_ = 0;
  std::unique_ptr<Timer> timer_;
};

}  // namespace gs::sim
