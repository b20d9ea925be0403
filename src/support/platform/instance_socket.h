#pragma once

#include <QString>

namespace gs {

// The name a running display listens on for later starts of the same user, given that user's
// application-data directory: a socket file inside it (so no other user can take the name), or on
// Windows a pipe named after it (the pipe's access is the user's alone).
QString instanceSocketName(const QString& appDataDir);

}  // namespace gs
