#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

namespace gs {

// The start payload's records, as the POS plug-in writes them. Every key is required; a missing
// key or a value of another JSON type fails the whole parse with FormatError. Unknown keys are
// ignored. Serialising writes the keys in the wire order.

struct IikoTerminal : JsonSerializableModel {
  QString id;
  QString name;

  static IikoTerminal fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("IikoTerminal"); }
};

struct IikoTerminalGroup : JsonSerializableModel {
  QString id;
  QString name;

  static IikoTerminalGroup fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("IikoTerminalGroup"); }
};

struct IikoRestaurant : JsonSerializableModel {
  QString name;
  QString companyName;
  QString address;

  static IikoRestaurant fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("IikoRestaurant"); }
};

struct Connection : JsonSerializableModel {
  QString terminalId;     // the POS terminal whose orders are shown
  QString componentName;  // the POS-side component that issued the payload

  static Connection fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("Connection"); }
};

struct TerminalInfo : JsonSerializableModel {
  IikoTerminal terminal;
  IikoTerminalGroup terminalGroup;
  IikoRestaurant restaurant;

  static TerminalInfo fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("TerminalInfo"); }
};

struct PayloadData : JsonSerializableModel {
  Connection connection;
  TerminalInfo terminalInfo;

  static PayloadData fromJson(const Json& json);
  Json toJson() const override;
  QString typeName() const override { return QStringLiteral("PayloadData"); }
};

}  // namespace gs
