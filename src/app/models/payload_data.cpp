/*
 * Turns the start payload into nested records and back. Parsing runs from PayloadData downwards:
 * each level fetches a child object with requiredObject() and hands it to the child's fromJson(),
 * which checks its own keys. A record is returned only after its last key has been read, so a
 * failure at any depth leaves the caller with no half-filled payload.
 */
#include "app/models/payload_data.h"

#include "app/models/json_fields.h"

namespace gs {

using namespace JsonFields;

IikoTerminal IikoTerminal::fromJson(const Json& json) {
  IikoTerminal record;
  // The literal passed with each key is the name of the record being read, the same text
  // typeName() returns, so a function copied for a new record needs it changed.
  record.id = requiredText(json, "IikoTerminal", "id");
  record.name = requiredText(json, "IikoTerminal", "name");
  return record;
}

// The qualifier is needed because the member toJson() hides the helper of the same name, even
// where a using directive is in force.
Json IikoTerminal::toJson() const { return Json{{"id", JsonFields::toJson(id)}, {"name", JsonFields::toJson(name)}}; }

IikoTerminalGroup IikoTerminalGroup::fromJson(const Json& json) {
  IikoTerminalGroup record;
  record.id = requiredText(json, "IikoTerminalGroup", "id");
  record.name = requiredText(json, "IikoTerminalGroup", "name");
  return record;
}

Json IikoTerminalGroup::toJson() const { return Json{{"id", JsonFields::toJson(id)}, {"name", JsonFields::toJson(name)}}; }

IikoRestaurant IikoRestaurant::fromJson(const Json& json) {
  IikoRestaurant record;
  record.name = requiredText(json, "IikoRestaurant", "name");
  // The wire key is in snake case while the member is not; toJson() has to spell the key the same
  // way for its output to be read back.
  record.companyName = requiredText(json, "IikoRestaurant", "company_name");
  record.address = requiredText(json, "IikoRestaurant", "address");
  return record;
}

Json IikoRestaurant::toJson() const {
  return Json{
      {"name", JsonFields::toJson(name)}, {"company_name", JsonFields::toJson(companyName)}, {"address", JsonFields::toJson(address)}};
}

Connection Connection::fromJson(const Json& json) {
  Connection record;
  record.terminalId = requiredText(json, "Connection", "terminal_id");
  record.componentName = requiredText(json, "Connection", "component_name");
  return record;
}

Json Connection::toJson() const {
  return Json{{"terminal_id", JsonFields::toJson(terminalId)}, {"component_name", JsonFields::toJson(componentName)}};
}

TerminalInfo TerminalInfo::fromJson(const Json& json) {
  TerminalInfo record;
  // The outer record's name goes with the lookup of "terminal" here; the keys inside that object
  // are checked under the child's name.
  record.terminal = IikoTerminal::fromJson(requiredObject(json, "TerminalInfo", "terminal"));
  record.terminalGroup =
      IikoTerminalGroup::fromJson(requiredObject(json, "TerminalInfo", "terminal_group"));
  record.restaurant =
      IikoRestaurant::fromJson(requiredObject(json, "TerminalInfo", "restaurant"));
  return record;
}

Json TerminalInfo::toJson() const {
  return Json{{"terminal", terminal.toJson()},
              {"terminal_group", terminalGroup.toJson()},
              {"restaurant", restaurant.toJson()}};
}

PayloadData PayloadData::fromJson(const Json& json) {
  PayloadData record;
  record.connection = Connection::fromJson(requiredObject(json, "PayloadData", "connection"));
  record.terminalInfo =
      TerminalInfo::fromJson(requiredObject(json, "PayloadData", "terminal_info"));
  return record;
}

Json PayloadData::toJson() const {
  return Json{{"connection", connection.toJson()}, {"terminal_info", terminalInfo.toJson()}};
}

}  // namespace gs
