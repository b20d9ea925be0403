#pragma once

namespace gs::SocketInterrupt {

// Shuts both directions of a connected socket so that a thread blocked reading or writing it
// returns at once with an error. The descriptor stays open; its owner still closes it.
void shutdownBoth(int descriptor);

}  // namespace gs::SocketInterrupt
