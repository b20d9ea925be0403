#pragma once

namespace gs {

// Posted on the event bus when the design-mockup overlay's link, image or switch changed.
struct EventFigmaUpdate {};

}  // namespace gs
