#pragma once

#include "support/json/json_serializable_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace gs {

// The terminals service's connect records. Required keys that are missing or of another JSON
// type fail the parse with FormatError naming record and key (never the value: the broker
// password travels here). Serialising keeps the wire order.

struct Attribute : JsonSerializableModel {
  QString key;
  QString value;

  Attribute() = default;
  Attribute(QString key, QString value) : key(std::move(key)), value(std::move(value)) {}
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Attribute"); }
};

// The connect request body: what the display reports about itself.
struct ConnectData : JsonSerializableModel {
  QList<Attribute> attributes;

  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("ConnectData"); }
};

struct RabbitMQConfig : JsonSerializableModel {
  QString user;
  QString password;
  QString vhost;
  QString host;
  QString port;  // decimal text

  static RabbitMQConfig fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("RabbitMQConfig"); }
};

struct TerminalConfigData : JsonSerializableModel {
  std::optional<qint64> sessionTimeoutMinutes;
  std::optional<QString> settingsPin;

  static TerminalConfigData fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TerminalConfigData"); }
};

struct TerminalConfig : JsonSerializableModel {
  std::optional<TerminalConfigData> data;

  static TerminalConfig fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TerminalConfig"); }
  TerminalConfig copyWith(std::optional<TerminalConfigData> newData) const;
};

struct ConnectResponse : JsonSerializableModel {
  QString id;
  qint64 number = 0;
  RabbitMQConfig rabbitMqConfig;
  TerminalConfig config;
  Json attributes = Json::array();  // as the service holds them
  Json tasks = Json::array();       // pending tasks; not used further

  static ConnectResponse fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("ConnectResponse"); }
  ConnectResponse copyWith(TerminalConfig newConfig) const;
};

}  // namespace gs
