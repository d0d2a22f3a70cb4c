#pragma once

#include <rapidjson/document.h>

#include "bridge/window_services.hpp"
#include "result.hpp"

namespace lumo::bridge {

// Reads {sprite: reference or null, duration_ms: a positive number, playback: "loop" or "once",
// mirrored: boolean, shadow: "normal" or "sleeping", key: text, x, y: finite numbers, and
// optionally covers: [{x, y, width, height}]}.
result<sprite_declaration> read_sprite_declaration(const rapidjson::Value& args);

}  // namespace lumo::bridge
