#include "app/services/service_terminals.h"

#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"

#include <QUuid>

namespace gs {

void ServiceTerminals::init() {
  auto storage = locate<ToolsStorage>();
  QString id = storage->getString(keyTerminalId);
  if (id.isEmpty()) {
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    storage->putString(keyTerminalId, id);
  }
  terminalId_ = id;
}

}  // namespace gs
