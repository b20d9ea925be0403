/*
 * Checks a message against one shared list of fragments and swaps the whole text for a notice
 * naming the first fragment found.
 */
#include "support/logger/logger_tools.h"

namespace gs::LoggerTools {

QStringList& hideLogsWithThisText() {
  static QStringList fragments;
  return fragments;
}

QString modifyLogMessage(const QString& text) {
  for (const QString& fragment : hideLogsWithThisText()) {
    if (text.contains(fragment, Qt::CaseInsensitive)) {
      return QStringLiteral("HIDED BY LoggerTools.collapseLogsWithThisText key[%1]").arg(fragment);
    }
  }
  return text;
}

}  // namespace gs::LoggerTools
