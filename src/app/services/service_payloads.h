#pragma once

#include "app/models/payload_root.h"

#include <QStringList>

#include <optional>

namespace gs {

// The start payload in force: which POS terminal this display follows. Kept across restarts.
class ServicePayloads {
 public:
  static inline const QString keyPayload = QStringLiteral("ServicePayloads.keyPayload");

  // Restores the stored payload; FormatError when the stored text is not a payload (the text
  // then stays stored until the next setData).
  void init();

  const std::optional<RootPayload>& pluginConnectionData() const { return pluginConnectionData_; }
  void setData(std::optional<RootPayload> payload);
  void clear() { setData(std::nullopt); }

 private:
  std::optional<RootPayload> pluginConnectionData_;
};

}  // namespace gs
