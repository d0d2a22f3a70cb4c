#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumo::tools {

// How a sheet's timing is told to its author, by preview and by preview --play alike.

// A state's loop: "a loop of 3000 ms, 187.5 ms a frame".
std::string loop_timing_text(std::uint64_t loop_ms);

// An action's pass: "one-shot, 1600 ms, 100 ms a frame, then frame 16 stays".
std::string action_timing_text(std::string_view playback, std::uint64_t duration_ms);

}  // namespace lumo::tools
