#include "app/models/payload_data.h"

#include "app/models/backend_json.h"

namespace gs {

using namespace BackendJson;

namespace {
std::string utf8(const QString& text) { return text.toStdString(); }
}  // namespace

IikoTerminal IikoTerminal::fromJson(const Json& json) {
  IikoTerminal record;
  record.id = requireText(json, "IikoTerminal", "id");
  record.name = requireText(json, "IikoTerminal", "name");
  return record;
}

Json IikoTerminal::toJson() const { return Json{{"id", utf8(id)}, {"name", utf8(name)}}; }

IikoTerminalGroup IikoTerminalGroup::fromJson(const Json& json) {
  IikoTerminalGroup record;
  record.id = requireText(json, "IikoTerminalGroup", "id");
  record.name = requireText(json, "IikoTerminalGroup", "name");
  return record;
}

Json IikoTerminalGroup::toJson() const { return Json{{"id", utf8(id)}, {"name", utf8(name)}}; }

IikoRestaurant IikoRestaurant::fromJson(const Json& json) {
  IikoRestaurant record;
  record.name = requireText(json, "IikoRestaurant", "name");
  record.companyName = requireText(json, "IikoRestaurant", "company_name");
  record.address = requireText(json, "IikoRestaurant", "address");
  return record;
}

Json IikoRestaurant::toJson() const {
  return Json{
      {"name", utf8(name)}, {"company_name", utf8(companyName)}, {"address", utf8(address)}};
}

Connection Connection::fromJson(const Json& json) {
  Connection record;
  record.terminalId = requireText(json, "Connection", "terminal_id");
  record.componentName = requireText(json, "Connection", "component_name");
  return record;
}

Json Connection::toJson() const {
  return Json{{"terminal_id", utf8(terminalId)}, {"component_name", utf8(componentName)}};
}

TerminalInfo TerminalInfo::fromJson(const Json& json) {
  TerminalInfo record;
  record.terminal = IikoTerminal::fromJson(requireObjectField(json, "TerminalInfo", "terminal"));
  record.terminalGroup =
      IikoTerminalGroup::fromJson(requireObjectField(json, "TerminalInfo", "terminal_group"));
  record.restaurant =
      IikoRestaurant::fromJson(requireObjectField(json, "TerminalInfo", "restaurant"));
  return record;
}

Json TerminalInfo::toJson() const {
  return Json{{"terminal", terminal.toJson()},
              {"terminal_group", terminalGroup.toJson()},
              {"restaurant", restaurant.toJson()}};
}

PayloadData PayloadData::fromJson(const Json& json) {
  PayloadData record;
  record.connection = Connection::fromJson(requireObjectField(json, "PayloadData", "connection"));
  record.terminalInfo =
      TerminalInfo::fromJson(requireObjectField(json, "PayloadData", "terminal_info"));
  return record;
}

Json PayloadData::toJson() const {
  return Json{{"connection", connection.toJson()}, {"terminal_info", terminalInfo.toJson()}};
}

}  // namespace gs
