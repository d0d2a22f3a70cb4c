#include "pack/answer/expected_json_size.hpp"

#include <algorithm>

#include "pack/answer/json_string.hpp"
#include "pack/archive/read_entry.hpp"
#include "pack/pack_rules.hpp"
#include "pack/sprites/base64.hpp"

namespace lumo::pack {
namespace {

// Member names, punctuation, four nulls or quote pairs and four durations of at most 20 digits.
constexpr std::size_t fixed_part = 512;
// Member names and punctuation of one action, its duration included.
constexpr std::size_t action_part = 96;

std::uint64_t bounded_size(const pack_archive& archive, const std::string& name,
                           std::uint64_t limit) {
  return std::min(declared_size(archive, name).value_or(0), limit);
}

}  // namespace

std::size_t expected_json_size(const pack_archive& archive, const Manifest& manifest,
                               const std::string& display_name) {
  std::size_t size =
      fixed_part + json_string_length(manifest.package_name) + json_string_length(display_name);
  for (const state_rule& state : sprite_states) {
    size += base64_length(bounded_size(archive, state_sprite_path(state.name), state_sprite_limit));
  }
  // Too many actions fail the load before any of them is read.
  if (manifest.custom_actions.size() > most_custom_actions) return size;
  std::uint64_t action_bytes = 0;
  for (const ManifestCustomAction& action : manifest.custom_actions) {
    size += action_part + json_string_length(action.id) + json_string_length(action.display_name) +
            json_string_length(action.playback);
    action_bytes += bounded_size(archive, action.sprite_path, action_sprite_limit);
  }
  // Past this total the load fails, so the bound need not reach beyond it.
  return size + base64_length(std::min(action_bytes, action_sprites_total_limit));
}

}  // namespace lumo::pack
