/*
 * Shared helpers for capturing log lines and for reading and writing the files that tests need.
 * File problems throw, so a broken setup does not pass for a failed expectation.
 */
#include "design_test_support.h"

#include "core/tools/tools_assets.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gs::test {

QStringList LogCapture::messages() const {
  QStringList lines;
  for (const LogEvent& event : events) lines << event.message;
  return lines;
}

QStringList LogCapture::matching(const QString& fragment) const {
  return messages().filter(fragment);
}

// Removes a Logger that is already registered and puts one in its place whose only output is the
// returned capture.
std::shared_ptr<LogCapture> captureLogs() {
  auto capture = std::make_shared<LogCapture>();
  auto& registry = Registry::instance();
  if (registry.isRegistered<Logger>()) registry.unregister<Logger>();
  registry.registerInstance<Logger>(
      std::make_shared<Logger>(std::vector<std::shared_ptr<LogOutput>>{capture}));
  return capture;
}

void writeAsset(const QString& assetPath, const QByteArray& bytes) {
  const QString path = ToolsAssets::filePath(assetPath);
  // QFile does not create missing folders, so the path is made first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write test asset");
  }
}

QByteArray readFixture(const QString& name) {
  QFile file(fixturePath(name));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing fixture");
  return file.readAll();
}

Json json(const char* text) { return Json::parse(text); }

}  // namespace gs::test
