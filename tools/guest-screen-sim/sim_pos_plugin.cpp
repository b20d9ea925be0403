#include "sim_pos_plugin.h"

#include "support/timers/clock.h"

#include <QUuid>

#include <cstdio>

namespace gs::sim {

namespace {
const QString kComponent = QStringLiteral("guest-screen-app");
}

SimPosPlugin::SimPosPlugin(std::vector<ScenarioStep> steps, double speed, BrokerAddress broker)
    : steps_(std::move(steps)), speed_(speed), publisher_(std::move(broker)) {}

QString SimPosPlugin::queueOf(const QString& displayTerminalId) {
  return displayTerminalId + u'-' + kComponent;
}

void SimPosPlugin::onDisplayConnected(const QString& displayTerminalId) {
  QString error;
  if (!publisher_.declare(queueOf(displayTerminalId), &error)) {
    std::fprintf(stderr, "sim: queue of display %s not declared (%s)\n", qPrintable(displayTerminalId),
                 qPrintable(error));
  }
}

void SimPosPlugin::onDisplaySubscribed(const QString& displayTerminalId) {
  if (displayTerminalId.isEmpty() || displayTerminalId == displayTerminalId_) return;
  std::printf("sim: display %s subscribed, playing the scenario to it\n", qPrintable(displayTerminalId));
  std::fflush(stdout);
  displayTerminalId_ = displayTerminalId;
  next_ = 0;
  scheduleStep();
}

void SimPosPlugin::scheduleStep() {
  const auto wait = std::chrono::duration_cast<milliseconds>(steps_[next_].wait / speed_);
  timer_ = scheduler().singleShot(wait, [this] { publishStep(); });
}

void SimPosPlugin::publishStep() {
  QString error;
  if (publisher_.publish(queueOf(displayTerminalId_), envelope(steps_[next_].context), &error)) {
    std::printf("sim: step %zu of %zu published\n", next_ + 1, steps_.size());
    next_ = (next_ + 1) % steps_.size();
  } else {
    std::fprintf(stderr, "sim: step %zu not published (%s); trying again\n", next_ + 1, qPrintable(error));
  }
  std::fflush(stdout);
  scheduleStep();
}

QByteArray SimPosPlugin::envelope(const nlohmann::ordered_json& context) const {
  const nlohmann::ordered_json message{
      {"method", "create_task"},
      {"data",
       {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"terminal_id", displayTerminalId_.toStdString()},
        {"component_key", kComponent.toStdString()},
        {"relative_expiration", 60},
        {"method", "gs_update_context"},
        {"payload", context},
        {"created_at", clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString()}}}};
  return QByteArray::fromStdString(message.dump());
}

}  // namespace gs::sim
