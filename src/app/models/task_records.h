#pragma once

#include "support/errors.h"
#include "support/json/json_serializable_model.h"

#include <QString>

#include <optional>

namespace gs {

// The payload of the subscription task: which display asks to be fed.
struct TaskPayload : JsonSerializableModel {
  QString terminalId;
  QString deviceName;
  QString componentKey;

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TaskPayload"); }
};

// A task for the POS plug-in, posted to its terminal at the terminals service.
struct TaskData : JsonSerializableModel {
  static inline const QString kSubscribeMethod = QStringLiteral("guest_screen_subscribe");
  static constexpr qint64 kRelativeExpiration = 60;

  QString method = kSubscribeMethod;
  qint64 relativeExpiration = kRelativeExpiration;
  TaskPayload payload;

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TaskData"); }
};

// A task as the terminals service reports it. Status 1 is done, 2 failed, anything else open.
struct TaskResponse : JsonSerializableModel {
  static constexpr qint64 kStatusDone = 1;
  static constexpr qint64 kStatusFailed = 2;

  QString id;
  QString terminalId;
  QString componentKey;
  qint64 relativeExpiration = 0;
  QString method;
  std::optional<Json> payload;
  qint64 status = 0;
  std::optional<Json> result;
  QString updatedAt;
  QString createdAt;

  static TaskResponse fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TaskResponse"); }
};

// The POS side did not confirm the subscription task in time, or marked it failed.
class FailedSubscribeError : public AppError {
 public:
  FailedSubscribeError() : AppError(QStringLiteral("Subscribe task was not confirmed")) {}
  // FailedSubscribeError: "Subscribe task was not confirmed"
  QString text() const { return QStringLiteral("FailedSubscribeError: \"") + message() + '"'; }
};

}  // namespace gs
