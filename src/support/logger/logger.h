#pragma once

#include "support/logger/log_event.h"

#include <memory>
#include <vector>

namespace gs {

// Formats every event and hands it to its outputs in registration order.
class Logger {
 public:
  explicit Logger(std::vector<std::shared_ptr<LogOutput>> outputs);

  void log(LogLevel level, const QString& message, const std::optional<QString>& error = {});

  // Plain level methods: the message is written as given, without caller prefix or hiding.
  void t(const QString& message) { log(LogLevel::Trace, message); }
  void d(const QString& message) { log(LogLevel::Debug, message); }
  void i(const QString& message) { log(LogLevel::Info, message); }
  void w(const QString& message) { log(LogLevel::Warning, message); }
  void e(const QString& message, const std::optional<QString>& error = {}) {
    log(LogLevel::Error, message, error);
  }

  const std::vector<std::shared_ptr<LogOutput>>& outputs() const { return outputs_; }

 private:
  std::vector<std::shared_ptr<LogOutput>> outputs_;
};

}  // namespace gs
