#pragma once

namespace gs {

// Posted on the event bus after a design override changed; views rebuild on it.
struct EventDesignUpdate {};

}  // namespace gs
