#pragma once

#include "design_env.h"
#include "support/json/json_serializable_model.h"
#include "support/logger/log_event.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace gs::test {

// Keeps every log line written while it is registered as the logger's only output.
class LogCapture : public LogOutput {
 public:
  void output(const OutputEvent& event) override { events.push_back(event.origin); }
  QStringList messages() const;
  // Lines containing the fragment.
  QStringList matching(const QString& fragment) const;
  std::vector<LogEvent> events;
};

std::shared_ptr<LogCapture> captureLogs();

// Writes an installation asset ("assets/..." path) into this test's assets folder.
void writeAsset(const QString& assetPath, const QByteArray& bytes);
QByteArray readFixture(const QString& name);

Json json(const char* text);

}  // namespace gs::test
