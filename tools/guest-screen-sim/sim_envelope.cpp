/*
 * Names a display's queue and wraps an order context as the task message sent to it; both use the
 * same component key.
 */
#include "sim_envelope.h"

#include "support/timers/clock.h"

#include <QUuid>

namespace gs::sim {

namespace {
const QString kComponent = QStringLiteral("guest-screen-app");
}

// Terminal "T1" gets the queue "T1-guest-screen-app".
QString displayQueue(const QString& displayTerminalId) { return displayTerminalId + u'-' + kComponent; }

// Draws a new id and time on every call, so a context sent again is a new task.
QByteArray contextEnvelope(const QString& displayTerminalId, const nlohmann::ordered_json& context) {
  const nlohmann::ordered_json message{
      {"method", "create_task"},
      {"data",
       {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
        {"terminal_id", displayTerminalId.toStdString()},
        {"component_key", kComponent.toStdString()},
        {"relative_expiration", 60},
        {"method", "gs_update_context"},
        {"payload", context},
        {"created_at", clock().now().toUTC().toString(Qt::ISODateWithMs).toStdString()}}}};
  return QByteArray::fromStdString(message.dump());
}

}  // namespace gs::sim
