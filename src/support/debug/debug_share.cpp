/*
 * Writes a text to a file in the documents directory and opens that directory, or puts a text on
 * the clipboard. Failures are logged and also shown on screen, but only if the flushbar tool is
 * registered.
 */
#include "support/debug/debug_share.h"

#include "support/logger/log.h"
#include "support/platform/paths.h"
#include "support/registry/registry.h"
#include "support/tools/tools_flushbar.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QUrl>

namespace gs::DebugShare {

namespace {

void showError(const QString& text) {
  if (Registry::instance().isRegistered<ToolsFlushbar>()) locate<ToolsFlushbar>()->showError(text);
}

}  // namespace

QString shareText(const QString& fileName, const QString& text) {
  const QString dir = Paths::documentsDir();
  const QString path = QDir(dir).filePath(fileName);
  QSaveFile file(path);
  const QByteArray bytes = text.toUtf8();
  // The steps stop at the first failure. QSaveFile replaces the target only in commit(), so a
  // failed write leaves an earlier file as it was.
  if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    logE(QStringLiteral("Не удалось записать файл path[") + path + ']', file.errorString());
    showError(QStringLiteral("Не удалось записать ") + path);
    return {};
  }
  logI(QStringLiteral("Файл записан path[") + path + ']');
  // The file is already in place here, so a folder that does not open still returns the path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(dir))) {
    logE(QStringLiteral("Не удалось открыть папку path[") + dir + ']');
    showError(QStringLiteral("Файл записан: ") + path);
  }
  return path;
}

void copyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

}  // namespace gs::DebugShare
