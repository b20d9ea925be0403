#pragma once

// The pieces the broker benchmarks share: the display's services and home screen paired with the
// simulated backend on a real broker, the broker's address from the environment, the event
// loop run to a condition, resident memory, and the order contexts the POS side publishes.
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "bench_size.h"
#include "home_env.h"
#include "process_memory.h"
#include "sim_backend.h"
#include "sim_envelope.h"
#include "sim_publisher.h"
#include "support/logger/logger.h"
#include "support/logger/stderr_output.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/settings/settings.h"
#include "support/timers/scheduler.h"
#include "views/home/screen_home.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace gs::bench {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

inline QSize screenSize() { return benchScreenSize({1024, 768}); }

inline std::optional<sim::BrokerAddress> brokerFromEnvironment() {
  if (qEnvironmentVariableIsEmpty("GS_BROKER_PORT")) return std::nullopt;
  return sim::BrokerAddress{
      qEnvironmentVariable("GS_BROKER_HOST", "127.0.0.1"),
      qEnvironmentVariableIntValue("GS_BROKER_PORT"), qEnvironmentVariable("GS_BROKER_VHOST"),
      qEnvironmentVariable("GS_BROKER_USER"), qEnvironmentVariable("GS_BROKER_PASSWORD")};
}

using render::residentMb;

inline double msBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// An open order of five lines whose quantities and total change with `index`, so that every
// context changes what the screen shows.
inline nlohmann::ordered_json orderContext(int index) {
  static const char* const kNames[] = {"Капучино", "Сырники", "Борщ", "Стейк рибай", "Морс"};
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (int line = 0; line < 5; ++line) {
    const int quantity = 1 + (index + line) % 4;
    const int price = 150 + 100 * line;
    lines.push_back({{"primary",
                      {{"name", kNames[line]},
                       {"quantity", quantity},
                       {"price", price},
                       {"cost", quantity * price}}}});
  }
  return {
      {"terminalId", sim::SimBackend::kPosTerminalId.toStdString()},
      {"currentIikoScreen", "OrderEditScreen"},
      {"orderOpened", true},
      {"roundingRule", "Down"},
      {"order",
       {{"id", std::to_string(index)}, {"number", std::to_string(index)}, {"orderItems", lines}}}};
}

// The home screen, reporting the end of every repaint of its window.
class TimedHome : public ScreenHome {
 public:
  std::function<void()> onRepainted;

 protected:
  bool event(QEvent* event) override {
    const bool handled = ScreenHome::event(event);
    if (event->type() == QEvent::UpdateRequest && onRepainted) onRepainted();
    return handled;
  }
};

// Runs the event loop until `done` holds or `limit` has passed; `tick` runs every 10 ms.
inline bool pumpUntil(const std::function<bool()>& done, milliseconds limit,
                      const std::function<void()>& tick = {}) {
  const auto deadline = SteadyClock::now() + limit;
  QEventLoop loop;
  auto poll = scheduler().periodic(10ms, [&] {
    if (tick) tick();
    if (done() || SteadyClock::now() > deadline) loop.quit();
  });
  if (!done()) loop.exec();
  return done();
}

// The application log goes to standard error, beside the broker thread's lines, when
// GS_BENCH_APP_LOG is set; otherwise it is dropped, so that it costs the figures nothing.
inline std::vector<std::shared_ptr<LogOutput>> applicationLogOutputs() {
  if (qEnvironmentVariableIsEmpty("GS_BENCH_APP_LOG")) return {};
  return {std::make_shared<StderrOutput>()};
}

// The display's services and home screen, paired with the simulated backend on the broker.
struct Display {
  explicit Display(const sim::BrokerAddress& broker)
      : declarer(broker),
        backend(
            broker, [this](const QString& id) { declareQueue(id); },
            [this](const QString&) { subscribed = true; }) {
    Paths::overrideDirectories(scratch.path(), scratch.path(),
                               QStringLiteral(GS_FIXTURES_DIR "/../../assets"));
    Settings::instance().loadJson(nlohmann::json::parse(backend.displaySettings().dump()));
    test::setUpHomeServices(screenSize());
    auto& registry = Registry::instance();
    registry.unregister<Logger>();
    registry.registerInstance<Logger>(std::make_shared<Logger>(applicationLogOutputs()));
    locate<ServiceTerminals>()->init();
    const nlohmann::ordered_json root{{"seconds_left", 300},
                                      {"payload", sim::SimBackend::startPayload()}};
    locate<ServicePayloads>()->setData(RootPayload::fromJson(root));
    screen = std::make_unique<TimedHome>();
    screen->resize(screenSize());
    screen->show();
  }
  ~Display() {
    screen.reset();
    Registry::instance().reset();
  }

  void declareQueue(const QString& displayTerminalId) {
    QString error;
    if (!declarer.declare(sim::displayQueue(displayTerminalId), &error)) {
      std::fprintf(stderr, "queue not declared: %s\n", qPrintable(error));
    }
  }
  bool ready() const { return subscribed && locate<ServiceRabbit>()->isConnected(); }

  QTemporaryDir scratch;
  sim::SimPublisher declarer;
  sim::SimBackend backend;
  bool subscribed = false;
  std::unique_ptr<TimedHome> screen;
};

}  // namespace gs::bench
