#include "preview/timing_text.hpp"

#include <cstdio>

#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

// A sixteenth of a whole number of milliseconds, written exactly: "187.5".
std::string frame_ms(std::uint64_t loop_ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(loop_ms) / pack::frames_per_sheet);
  std::string written = text;
  while (written.back() == '0') written.pop_back();
  if (written.back() == '.') written.pop_back();
  return written;
}

}  // namespace

std::string loop_timing_text(std::uint64_t loop_ms) {
  return "a loop of " + std::to_string(loop_ms) + " ms, " + frame_ms(loop_ms) + " ms a frame";
}

std::string action_timing_text(std::string_view playback, std::uint64_t duration_ms) {
  std::string timing = std::string(playback) + ", " + std::to_string(duration_ms) + " ms, " +
                       frame_ms(duration_ms) + " ms a frame";
  if (pack::plays_once(playback)) {
    timing += ", then frame " + std::to_string(pack::frames_per_sheet) + " stays";
  }
  return timing;
}

}  // namespace lumo::tools
