/*
 * Plays the scenario as a chain of single-shot timers: each one publishes the current step and
 * arms the next. A connect only declares the queue; a subscription sets the target and starts the
 * chain.
 */
#include "sim_pos_plugin.h"

#include "sim_envelope.h"

#include <cstdio>

namespace gs::sim {

SimPosPlugin::SimPosPlugin(std::vector<ScenarioStep> steps, double speed, BrokerAddress broker)
    : steps_(std::move(steps)), speed_(speed), publisher_(std::move(broker)) {}

void SimPosPlugin::onDisplayConnected(const QString& displayTerminalId) {
  QString error;
  if (!publisher_.declare(displayQueue(displayTerminalId), &error)) {
    std::fprintf(stderr, "sim: queue of display %s not declared (%s)\n", qPrintable(displayTerminalId),
                 qPrintable(error));
  }
}

void SimPosPlugin::onDisplaySubscribed(const QString& displayTerminalId) {
  // A repeated subscription of the current display must not restart its scenario.
  if (displayTerminalId.isEmpty() || displayTerminalId == displayTerminalId_) return;
  std::printf("sim: display %s subscribed, playing the scenario to it\n", qPrintable(displayTerminalId));
  std::fflush(stdout);
  displayTerminalId_ = displayTerminalId;
  next_ = 0;
  scheduleStep();
}

void SimPosPlugin::scheduleStep() {
  // A 3 s wait at speed 2 becomes 1500 ms. There must be at least one step, for this index and for
  // the modulo in publishStep.
  const auto wait = std::chrono::duration_cast<milliseconds>(steps_[next_].wait / speed_);
  timer_ = scheduler().singleShot(wait, [this] { publishStep(); });
}

void SimPosPlugin::publishStep() {
  QString error;
  const QByteArray message = contextEnvelope(displayTerminalId_, steps_[next_].context);
  if (publisher_.publish(displayQueue(displayTerminalId_), message, &error)) {
    std::printf("sim: step %zu of %zu published\n", next_ + 1, steps_.size());
    // Advances only on success, wrapping to the first step after the last; a failed step is sent
    // again after its own wait.
    next_ = (next_ + 1) % steps_.size();
  } else {
    std::fprintf(stderr, "sim: step %zu not published (%s); trying again\n", next_ + 1, qPrintable(error));
  }
  std::fflush(stdout);
  scheduleStep();
}

}  // namespace gs::sim
