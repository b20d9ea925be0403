#pragma once

#include <QString>
#include <QStringList>

namespace gs::LoggerTools {

// Fragments whose presence (any letter case) hides a whole message. Empty in this program.
QStringList& hideLogsWithThisText();

QString modifyLogMessage(const QString& text);

}  // namespace gs::LoggerTools
