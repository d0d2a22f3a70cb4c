/*
 * Turns the manifest's custom actions into loaded ones while the writer adds each to the JSON
 * text. The number of actions is tested first; then each action must pass its manifest tests
 * before its sprite is read, counted towards the shared total and given to the writer. An error
 * returns at once and leaves in the writer whatever was written until then.
 */
#include "pack/actions/custom_actions.hpp"

#include <limits>
#include <set>
#include <string>

#include "pack/archive/read_entry.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/text/white_space.hpp"

namespace lumo::pack {
namespace {

// Stops at the largest value instead of wrapping round to a small sum that would pass the limit.
// The test subtracts so that it cannot overflow itself: in 8 bits, 250 plus 10 gives 255, because
// 10 is more than 255 - 250.
std::uint64_t saturating_add(std::uint64_t total, std::uint64_t more) {
  return more > std::numeric_limits<std::uint64_t>::max() - total
             ? std::numeric_limits<std::uint64_t>::max()
             : total + more;
}

// The tests that need nothing but the manifest, in the order their faults are reported.
result<void> check_action(const ManifestCustomAction& action, std::set<std::string>& seen_ids) {
  if (!well_formed_action_id(action.id)) return fail(action_id_text(action.id));
  // The insertion is also the duplicate test; a malformed id has already returned and never enters
  // the set.
  if (!seen_ids.insert(action.id).second) return fail(duplicate_action_id_text(action.id));
  if (!valid_action_display_name(action.display_name)) return fail(action_name_text(action.id));
  if (!known_playback(action.playback)) return fail(action_playback_text(action.id));
  if (!playable_duration(action.duration_ms)) return fail(action_duration_text(action.id));
  if (action.sprite_path != action_sprite_path(action.id)) {
    return fail(action_sprite_path_text(action.id));
  }
  return {};
}

}  // namespace

bool valid_action_display_name(std::string_view name) {
  // White space around the name uses up the limit, although load_custom_actions stores the name
  // trimmed.
  return !is_blank(name) && count_code_points(name) <= longest_action_display_name;
}

result<std::vector<LoadedCustomAction>> load_custom_actions(
    const pack_archive& archive, const std::vector<ManifestCustomAction>& actions,
    loaded_pack_writer& writer) {
  if (actions.size() > most_custom_actions) {
    return fail(too_many_actions_text());
  }
  std::set<std::string> seen_ids;
  std::uint64_t total_bytes = 0;
  std::vector<LoadedCustomAction> loaded;
  loaded.reserve(actions.size());
  for (const ManifestCustomAction& action : actions) {
    if (auto checked = check_action(action, seen_ids); !checked)
      return std::move(checked).take_error();
    auto bytes = read_entry(archive, action.sprite_path, action_sprite_limit);
    if (!bytes) return std::move(bytes).take_error();
    // Counts the bytes as read, before any encoding; a total equal to the limit still passes.
    total_bytes = saturating_add(total_bytes, bytes->size());
    if (total_bytes > action_sprites_total_limit) {
      return fail(action_sprites_total_text());
    }
    // The sprite stays empty until the writer has placed it and can say where its text lies.
    LoadedCustomAction entry{action.id,
                             std::string(trim_white_space(action.display_name)),
                             action.playback,
                             action.duration_ms,
                             {}};
    auto sprite = writer.custom_action(entry, std::move(bytes).value(), action.sprite_path);
    if (!sprite) return std::move(sprite).take_error();
    entry.sprite = *sprite;
    loaded.push_back(std::move(entry));
  }
  return loaded;
}

}  // namespace lumo::pack
