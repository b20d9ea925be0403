#pragma once

#include <nlohmann/json.hpp>

namespace gs::test {

// The design services as the application registers them, over an opened storage and the bus.
void registerDesignEnvironment();

// Lays the values over the build configuration's design ("preset", "background_dish", ...).
// Needs the design services registered and the key-value store opened.
void useDesignConfig(nlohmann::ordered_json config);

}  // namespace gs::test
