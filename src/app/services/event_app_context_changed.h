#pragma once

namespace gs {

// What the screens show from the order context may have changed; read it again.
struct EventAppContextChanged {};

}  // namespace gs
