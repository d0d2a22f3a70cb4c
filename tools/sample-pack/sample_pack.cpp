/*
 * Holds the tables that the manifest and the sheets are both made from, so one row supplies the
 * name, the timing and the pose function together. Row order carries over into both. Compile-time
 * checks compare the rows with the pack rules, and a row that fails one stops the build.
 */
#include "sample_pack.hpp"

#include <algorithm>
#include <array>

#include "animations.hpp"

namespace lumo::sample {
namespace {

// The length covers all 16 frames: 2400 ms comes to 150 ms a frame on average, 800 ms to 50.
constexpr std::array states{
    state_animation{"idle", 2400, idle_pose},
    state_animation{"walking", 800, walking_pose},
    state_animation{"sleeping", 4000, sleeping_pose},
    state_animation{"dragging", 900, dragging_pose},
};

constexpr std::array actions{
    action_animation{"wave", "揮手", "one-shot", 1600, wave_pose},
    action_animation{"dance", "跳舞", "loop", 1200, dance_pose},
};

// The sample must load: each state once, every loop length used rather than replaced by the
// default, and every action as the loader wants it.
constexpr bool is_pack_state(std::string_view name) {
  return std::ranges::any_of(pack::sprite_states,
                             [name](const pack::state_rule& rule) { return rule.name == name; });
}
static_assert(states.size() == pack::sprite_states.size());
static_assert(std::ranges::all_of(states, [](const state_animation& s) {
  return is_pack_state(s.state) && pack::playable_duration(s.loop_ms);
}));
static_assert(actions.size() <= pack::most_custom_actions);
static_assert(std::ranges::all_of(actions, [](const action_animation& a) {
  return pack::well_formed_action_id(a.id) && pack::known_playback(a.playback) &&
         pack::playable_duration(a.duration_ms);
}));
static_assert(pack::supported_schema_version(schema_version));
static_assert(pack::valid_package_name(package_name));

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run.
std::span<const state_animation> sample_states() { return states; }
std::span<const action_animation> sample_actions() { return actions; }

}  // namespace lumo::sample
