#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

namespace gs::sim {

// The display's queue: its terminal id and its component key.
QString displayQueue(const QString& displayTerminalId);

// The message the POS plug-in publishes for one order context, created now.
QByteArray contextEnvelope(const QString& displayTerminalId, const nlohmann::ordered_json& context);

}  // namespace gs::sim
