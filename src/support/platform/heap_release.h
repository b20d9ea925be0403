#pragma once

namespace gs {

// Makes the C library give a freed block of a megabyte or more (a decoded picture) back to the
// system at once. glibc would raise that threshold to the largest block freed so far and keep the
// pictures a view has dropped in its per-thread pools: 8 MB at 1920x1080 with the promotions
// turning. Nothing to do on Windows, whose heap gives such blocks back itself.
void releaseLargeBlocksOnFree();

}  // namespace gs
