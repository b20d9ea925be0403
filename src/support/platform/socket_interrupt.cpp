/*
 * Wraps the platform's shutdown() for both directions; its result is ignored, so a socket already
 * disconnected passes without notice.
 */
#include "support/platform/socket_interrupt.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace gs::SocketInterrupt {

#ifdef Q_OS_WIN

void shutdownBoth(int descriptor) { ::shutdown(static_cast<SOCKET>(descriptor), SD_BOTH); }

#else

void shutdownBoth(int descriptor) { ::shutdown(descriptor, SHUT_RDWR); }

#endif

}  // namespace gs::SocketInterrupt
