#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pack/pack_rules.hpp"
#include "sheet.hpp"

namespace lumo::sample {

inline constexpr std::string_view package_name = "lumo-sample";
inline constexpr std::string_view display_name = "Lumo 小綠";
inline constexpr std::string_view schema_version = "1.0";

// One of the four player states, its loop length and how its frames are posed.
struct state_animation {
  std::string_view state;
  std::uint64_t loop_ms;
  pose_for_frame pose_at;
};

// One custom action as the manifest lists it, and how its frames are posed.
struct action_animation {
  std::string_view id;
  std::string_view display_name;
  std::string_view playback;
  std::uint64_t duration_ms;
  pose_for_frame pose_at;
};

std::span<const state_animation> sample_states();
std::span<const action_animation> sample_actions();

// Where the sheets sit inside the archive: where the loader looks for them.
using pack::action_sprite_path;
using pack::state_sprite_path;

}  // namespace lumo::sample
