#pragma once

#include <QString>

namespace gs::DebugShare {

// Desktop stand-in for the share sheet: writes the text to `fileName` in the documents
// directory (replacing it) and opens that folder in the file manager. Returns the file's path;
// a failure is logged and shown, and gives an empty path.
QString shareText(const QString& fileName, const QString& text);

// Puts the text on the clipboard.
void copyText(const QString& text);

}  // namespace gs::DebugShare
