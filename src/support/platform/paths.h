#pragma once

#include <QString>

namespace gs::Paths {

// The user's documents directory (log file, downloaded fonts, debug share file).
QString documentsDir();
// The per-user application-data directory (key-value store, its key file).
QString appDataDir();
// The installation's assets directory: the "assets_dir" setting, else assets/ beside the program.
QString assetsDir();

// Points every directory somewhere else (tests use a temporary folder). Empty keeps the default.
void overrideDirectories(const QString& documents, const QString& appData, const QString& assets);

}  // namespace gs::Paths
