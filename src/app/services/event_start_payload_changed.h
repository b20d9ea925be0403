#pragma once

namespace gs {

// A later start handed over a start payload that is now the one in force.
struct EventStartPayloadChanged {};

}  // namespace gs
