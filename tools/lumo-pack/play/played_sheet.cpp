/*
 * Finds which sheet to play for a name and how. played_sheet_of tries the states, then the custom
 * actions, and otherwise fails with a message listing the names playable_names gives. A state
 * without a sheet of its own yields the idle sheet, marked with the state it replaces, so the
 * caller can say so.
 */
#include "play/played_sheet.hpp"

#include <algorithm>

#include "check/name_suggestion.hpp"
#include "preview/timing_text.hpp"

namespace lumo::tools {
namespace {

// Whether the pack has a sheet of its own for the state.
bool has_own_sheet(const pack::LoadedPack& pack, std::string_view state) {
  // The first state has no optional field to look at: its sheet is taken to be present.
  if (state == pack::sprite_states.front().name) return true;
  for (std::size_t i = 0; i < pack::optional_sprite_fields.size(); ++i) {
    // Optional fields start at the second state, hence i + 1; the order of both tables must agree.
    if (pack::sprite_states[i + 1].name == state) {
      return (pack.*pack::optional_sprite_fields[i]).has_value();
    }
  }
  return false;
}

played_sheet state_sheet(const pack::LoadedPack& pack, std::string_view state) {
  const std::string name(state);
  const std::uint64_t loop = pack.durations_ms.at(name);
  // Filled by position, so the values must follow the order of played_sheet's members. A state
  // always loops, so `once` is false.
  return {name,
          pack::state_sprite_path(name),
          pack::state_sprite_limit,
          loop,
          false,
          name == "sleeping",
          loop_timing_text(loop),
          {}};
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

std::vector<std::string> playable_names(const pack::LoadedPack& pack) {
  std::vector<std::string> names;
  for (const pack::state_rule& state : pack::sprite_states) names.emplace_back(state.name);
  // An action whose id is a state's name is never reached by that name.
  for (const pack::LoadedCustomAction& action : pack.custom_actions) {
    // Skips an id already listed, matching the lookup in played_sheet_of, which stops at the first
    // match.
    if (std::ranges::find(names, action.id) == names.end()) names.push_back(action.id);
  }
  return names;
}

result<played_sheet> played_sheet_of(const pack::LoadedPack& pack, std::string_view name) {
  const auto state = std::ranges::find(pack::sprite_states, name, &pack::state_rule::name);
  if (state != pack::sprite_states.end()) {
    if (has_own_sheet(pack, name)) return state_sheet(pack, name);
    // Built from idle's name throughout, so label, timing and shadow are idle's too: asking for a
    // missing "sleeping" plays "idle" with the normal shadow, and only stands_in_for says
    // "sleeping".
    played_sheet idle = state_sheet(pack, pack::sprite_states.front().name);
    idle.stands_in_for = std::string(name);
    return idle;
  }
  const auto action = std::ranges::find(pack.custom_actions, name, &pack::LoadedCustomAction::id);
  if (action != pack.custom_actions.end()) {
    return played_sheet{action->id + " (" + action->display_name + ")",
                        pack::action_sprite_path(action->id),
                        pack::action_sprite_limit,
                        action->duration_ms,
                        pack::plays_once(action->playback),
                        false,
                        action_timing_text(action->playback, action->duration_ms),
                        {}};
  }
  const std::vector<std::string> names = playable_names(pack);
  std::string text = unknown_sheet_text(name, joined(names));
  // An empty answer means there is no name to suggest, and the message then ends with the list.
  if (const std::string meant = closest_name(name, names); !meant.empty()) {
    text += "\ndid you mean " + meant + "?";
  }
  return fail(std::move(text));
}

std::string unknown_sheet_text(std::string_view name, std::string_view names) {
  return std::string(name) + " is no state or action of this pack; it has " + std::string(names);
}

}  // namespace lumo::tools
