/*
 * Builds the logger in the registry from the history output, the optional file output and the
 * additional ones, and rebuilds it when file logging is switched. Registered outputs are reused,
 * so a re-registration alone keeps the history. updateLogger drops both built-in outputs, so it
 * saves the history first and logs it again into the new logger.
 */
#include "support/logger/logger_setup.h"

#include "support/logger/limited_console_output.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "support/timers/scheduler.h"

namespace gs {

namespace {
// The additional outputs given at set-up, kept in the registry for later re-registrations.
struct AdditionalLogOutputs {
  std::vector<std::shared_ptr<LogOutput>> outputs;
};
}  // namespace

void registerLogger(bool file, std::vector<std::shared_ptr<LogOutput>> additionalListLogOutput) {
  auto& registry = Registry::instance();
  if (registry.isRegistered<Logger>()) registry.unregister<Logger>();
  if (!registry.isRegistered<LimitedConsoleOutput>()) {
    registry.registerLazySingleton<LimitedConsoleOutput>(
        [] { return std::make_shared<LimitedConsoleOutput>(); });
  }
  std::vector<std::shared_ptr<LogOutput>> outputs{registry.get<LimitedConsoleOutput>()};
  if (file) {
    if (!registry.isRegistered<LimitedFileOutput>()) {
      registry.registerLazySingleton<LimitedFileOutput>(
          [] { return std::make_shared<LimitedFileOutput>(); });
    }
    outputs.push_back(registry.get<LimitedFileOutput>());
  }
  if (!registry.isRegistered<AdditionalLogOutputs>()) {
    registry.registerInstance(std::make_shared<AdditionalLogOutputs>());
  }
  auto& kept = registry.get<AdditionalLogOutputs>()->outputs;
  // An empty list leaves the kept outputs alone; a non-empty one replaces them.
  if (!additionalListLogOutput.empty()) kept = std::move(additionalListLogOutput);
  outputs.insert(outputs.end(), kept.begin(), kept.end());
  // The lambda holds its own copy of the list, as it may run after this function returns.
  registry.registerLazySingleton<Logger>(
      [outputs] { return std::make_shared<Logger>(outputs); });
}

QCoro::Task<> updateLogger(bool file) {
  auto& registry = Registry::instance();
  // Registration of the file output doubles as the on/off state, so a repeated request changes
  // nothing.
  if (registry.isRegistered<LimitedFileOutput>() == file) co_return;
  QStringList replay;
  if (registry.isRegistered<LimitedConsoleOutput>()) {
    for (const auto& event : registry.get<LimitedConsoleOutput>()->getCash()) {
      replay << event.text();
    }
  }
  registry.unregister<LimitedFileOutput>();
  registry.unregister<LimitedConsoleOutput>();
  registerLogger(file);
  for (qsizetype i = 0; i < replay.size(); ++i) {
    // Three saved entries take two pauses, 20 ms in all; the logger is looked up again after each.
    if (i > 0) co_await delay(milliseconds(10));
    registry.get<Logger>()->i(replay[i]);
  }
}

}  // namespace gs
