#include "sample_pack.hpp"

#include <array>

#include "animations.hpp"

namespace lumo::sample {
namespace {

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

}  // namespace

std::span<const state_animation> sample_states() { return states; }
std::span<const action_animation> sample_actions() { return actions; }

std::string state_sprite_path(std::string_view state) {
  return "sprites/" + std::string(state) + ".png";
}

std::string action_sprite_path(std::string_view id) {
  return "sprites/actions/" + std::string(id) + ".png";
}

}  // namespace lumo::sample
