#pragma once

#include "app/models/app_context.h"
#include "app/models/connect_response.h"

#include <QDateTime>

#include <optional>
#include <variant>

namespace gs {

// A configuration change for one display and component.
struct UpdateConfigData : JsonSerializableModel {
  QString terminalId;
  QString key;
  TerminalConfigData data;

  static UpdateConfigData fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("UpdateConfigData"); }
};

// A task from the POS plug-in; "gs_update_context" carries the whole order context.
struct CreateTaskData : JsonSerializableModel {
  static inline const QString kUpdateContextMethod = QStringLiteral("gs_update_context");

  QString id;
  QString terminalId;
  QString componentKey;
  qint64 relativeExpiration = 0;
  QString method;
  AppContext payload;
  std::optional<QDateTime> createdAt;

  // Absent or null optional keys give their defaults; "payload" is required.
  static CreateTaskData fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("CreateTaskData"); }
};

// The envelope of every broker message.
struct RabbitMessage : JsonSerializableModel {
  static inline const QString kUpdateConfig = QStringLiteral("update_config");
  static inline const QString kCreateTask = QStringLiteral("create_task");

  QString method;
  // Raw "data" for any other method.
  std::variant<UpdateConfigData, CreateTaskData, Json> data;

  static RabbitMessage fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("RabbitMessage"); }

  bool isConfigUpdate() const { return method == kUpdateConfig; }
  bool isGsUpdateContext() const;
};

}  // namespace gs
