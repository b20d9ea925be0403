#pragma once

#include <QString>

namespace gs::Paths {

// The user's documents directory (log file, downloaded fonts, debug share file).
QString documentsDir();
// The per-user application-data directory (key-value store, its key file):
// ~/.local/share/guest-screen, %LOCALAPPDATA%\guest-screen on Windows.
QString appDataDir();
// The folder of the deployment settings file: ~/.config/guest-screen,
// %LOCALAPPDATA%\guest-screen on Windows.
QString settingsDir();
// The installation's assets directory: the "assets_dir" setting, else programAssetsDir() of the
// running program.
QString assetsDir();
// assets/ beside the program (a build tree) when it exists, else ../share/guest-screen (an
// installation under a prefix) when that exists, else assets/ beside the program.
QString programAssetsDir(const QString& programDir);

// Points every directory somewhere else (tests use a temporary folder). Empty keeps the default.
void overrideDirectories(const QString& documents, const QString& appData, const QString& assets);

}  // namespace gs::Paths
