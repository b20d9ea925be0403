#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <vector>

namespace gs::sim {

// One order context the POS plug-in publishes, and how long it waits before doing so.
struct ScenarioStep {
  std::chrono::milliseconds wait{0};
  nlohmann::ordered_json context;
};

// A script file is {"steps": [{"wait_ms": 3000, "context": {...}}, ...]}. Inside it the text
// "{{images}}" stands for the simulator's own image server and "{{pos_terminal}}" for the POS
// terminal id of the start payload.
class SimScenario {
 public:
  static inline const QString kImagesToken = QStringLiteral("{{images}}");
  static inline const QString kPosTerminalToken = QStringLiteral("{{pos_terminal}}");

  // The built-in visit: idle slides, an order built line by line, a client, a discount,
  // payment, and back to idle.
  static nlohmann::ordered_json standardScript();
  // Expands the tokens and checks the shape; throws std::runtime_error naming what is wrong.
  static std::vector<ScenarioStep> parse(const QString& scriptText, const QString& imagesBase,
                                         const QString& posTerminalId);
};

}  // namespace gs::sim
