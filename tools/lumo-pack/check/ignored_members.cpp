/*
 * Builds the warning for a member the player ignores, with one line of advice. The advice is
 * picked in a fixed order: a similar known name, then a hint on when actions play, then one on
 * frame counts, then a general note.
 */
#include "check/ignored_members.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "check/name_suggestion.hpp"
#include "check/placed_text.hpp"
#include "check/warning_texts.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::tools {
namespace {

// Words of members that mean to set when an action plays: "trigger", "on_click", "hover"...
constexpr std::array<std::string_view, 7> trigger_words = {"trigger", "click", "hover", "idle",
                                                           "random",  "when",  "event"};
constexpr std::array<std::string_view, 2> frame_words = {"frame", "fps"};

// Lowers ASCII letters only and looks for the words anywhere in the key, so "onClick" is found by
// "click". The words themselves must be in lower case.
bool mentions(std::string_view key, std::span<const std::string_view> words) {
  std::string lower(key);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::ranges::any_of(
      words, [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

}  // namespace

finding ignored_member_warning(std::string_view object, const json_member& member,
                               std::span<const std::string_view> known, bool in_action) {
  std::vector<std::string> details;
  // An empty answer means that no known name is close enough. A near miss goes before the word
  // hints, since a misspelt member is the more useful thing to point out.
  const std::string meant =
      closest_name(member.key, std::vector<std::string>(known.begin(), known.end()));
  if (!meant.empty()) {
    details.push_back("did you mean " + meant + "?");
  } else if (in_action && mentions(member.key, trigger_words)) {
    details.push_back(
        "when an action plays is the user's choice, in the panel: on a click, after some idle "
        "time, at random");
  } else if (mentions(member.key, frame_words)) {
    details.push_back("every sheet holds " + std::to_string(pack::frames_per_sheet) + " frames, " +
                      std::to_string(pack::frames_per_row) + " × " +
                      std::to_string(pack::frames_per_row) +
                      ", played over the loop length or duration_ms");
  } else {
    details.push_back("a note of your own may stay: the player never reads it");
  }
  return warning(pack_part::manifest,
                 ignored_member_text(object, member.key, place_of(member.key_at)), details);
}

}  // namespace lumo::tools
