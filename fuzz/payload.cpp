// Start payload: the command line (arguments split at line breaks) and the payloads service's
// answer (the whole input as one document).
#include "app/boot/app.h"
#include "app/models/payload_root.h"
#include "support/errors.h"
#include "support/json/json_document.h"
#include "support/logger/logger.h"
#include "support/registry/registry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quietLogs = [] {
    gs::Registry::instance().registerInstance(
        std::make_shared<gs::Logger>(std::vector<std::shared_ptr<gs::LogOutput>>{}));
    return true;
  }();
  (void)quietLogs;
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  gs::App::tryParsePayloadData(text.split('\n', Qt::SkipEmptyParts));
  try {
    gs::RootPayload::fromJson(gs::parseJsonDocument(text.toUtf8()));
  } catch (const gs::FormatError&) {
  }
  return 0;
}
