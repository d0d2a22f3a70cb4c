/*
 * Builds the sentences that state each rule of the pack format. Limits are read from the pack
 * constants when the text is made, so a changed limit shows up here by itself, while member names
 * and the shape of values are written out and must be kept in step by hand. action_member_rule
 * hands names it does not know to manifest_member_rule, whose last line fits whatever is left.
 */
#include "check/rule_texts.hpp"

#include <cstdint>

#include "pack/manifest/manifest_members.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::tools {

// Shared by the loop rule and the duration_ms rule, so both state the same bounds.
std::string playable_range() {
  return std::to_string(pack::shortest_loop_ms) + " to " + std::to_string(pack::longest_loop_ms) +
         " ms";
}

std::string archive_rule() { return "a ZIP archive in one regular file"; }

std::string entry_count_rule() {
  return "at most " + std::to_string(pack::most_archive_entries) + " entries, files and folders";
}

std::string syntax_rule() {
  return "one JSON object in UTF-8, as any JSON tool writes it: no byte-order mark, comments or "
         "trailing commas";
}

std::string number_range_rule() { return "every number fits a double"; }

std::string nesting_rule() {
  return "objects and lists nested at most " + std::to_string(pack::nesting_limit) + " deep";
}

std::string duplicate_member_rule() { return "each member is written once in its object"; }

std::string manifest_object_rule() {
  return "one JSON object with at least schema_version and package_name";
}

std::string manifest_member_rule(std::string_view member) {
  if (member == "schema_version") {
    return "schema_version is a string that starts with \"1.\", such as \"1.0\"";
  }
  if (member == "package_name") {
    return "package_name is a string of at least one character, only a–z, 0–9, _ and -";
  }
  if (member == "display_name") return "display_name is a string, the name the panel shows";
  if (member == "loop_durations_ms") {
    return "loop_durations_ms is an object from state name to whole milliseconds, such as "
           "{\"idle\": 3000}";
  }
  if (member == "custom_actions") {
    // The same constant as in action_count_rule, so the two texts cannot disagree.
    return "custom_actions is a list of at most " + std::to_string(pack::most_custom_actions) +
           " action objects";
  }
  return "members the player does not read may hold any JSON value";
}

// Unlike an action's duration_ms, a whole number outside the range is no error here: the text says
// the default is used instead.
std::string loop_value_rule() {
  return "a loop length is a whole number of milliseconds, not negative; " + playable_range() +
         " is used, anything else gives way to the default";
}

std::string action_object_rule() {
  return "an action is an object with id, display_name, playback, duration_ms and sprite_path";
}

std::string action_member_rule(std::string_view member) {
  if (member == "id") {
    return "id is 1 to " + std::to_string(pack::longest_action_id) +
           " characters: the first a–z or 0–9, the rest a–z, 0–9, _ or -; unique in the pack";
  }
  // Has to be answered here, before the hand-over at the end: the manifest has a display_name too,
  // and its rule says nothing of blanks or length.
  if (member == "display_name") {
    return "display_name is not blank and at most " +
           std::to_string(pack::longest_action_display_name) +
           " characters, counted as written (spaces around it included)";
  }
  if (member == "playback") {
    std::string words;
    // Joins the modes with " or " and quotes each; words is empty only for the first, which
    // therefore gets no " or ". A mode added to the list appears without a change here.
    for (const std::string_view mode : pack::playback_modes) {
      words += (words.empty() ? "\"" : " or \"") + std::string(mode) + "\"";
    }
    return "playback is " + words;
  }
  if (member == "duration_ms") {
    return "duration_ms is a whole number of milliseconds, " + playable_range();
  }
  if (member == "sprite_path") {
    // The placeholder goes through the function that builds real paths, so the text shows the true
    // pattern with <id> where the id stands.
    return "sprite_path is exactly " + pack::action_sprite_path("<id>");
  }
  return manifest_member_rule(member);
}

std::string action_count_rule() {
  return "at most " + std::to_string(pack::most_custom_actions) + " custom actions";
}

std::string entry_rule(std::string_view name) {
  return std::string(name) +
         " at the root of the archive, named exactly so, stored or compressed with Deflate, not "
         "encrypted";
}

// The division drops any fraction of a MiB, so the byte count beside it is the exact limit:
// 8388608 reads as "8 MiB (8388608 bytes)".
std::string size_rule(std::uint64_t limit) {
  return "at most " + std::to_string(limit / pack::mebibyte) + " MiB (" + std::to_string(limit) +
         " bytes) unpacked";
}

std::string intact_entry_rule() {
  return "the entry's data matches its sizes and CRC-32 in the archive";
}

std::string png_rule() { return "a sheet is a PNG file"; }

// The sheet is square, so one side and one count of frames serve for both directions.
std::string sheet_size_rule() {
  const std::string side = std::to_string(pack::sheet_side);
  const std::string row = std::to_string(pack::frames_per_row);
  const std::string frame = std::to_string(pack::frame_side);
  return side + " × " + side + " pixels: " + row + " × " + row + " frames of " + frame + " × " +
         frame;
}

// A limit on the sum over all actions, apart from the limit on a single entry that size_rule
// words.
std::string action_sprites_total_rule() {
  return "the sheets of all actions together are at most " +
         std::to_string(pack::action_sprites_total_limit / pack::mebibyte) + " MiB (" +
         std::to_string(pack::action_sprites_total_limit) + " bytes) unpacked";
}

}  // namespace lumo::tools
