#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lumo::pack {

// What a value of the manifest must be, by where it stands: the whole document, an element of
// custom_actions, or the value of a member the reader knows. Anything else is read and ignored.
enum class expected_value { manifest, action, text, count, map, sequence, anything };

// How a type error names what was wanted ("a string", "u64", "struct Manifest").
std::string expected_name(expected_value what);

// What the value of each member of the manifest object and of an action object must be.
expected_value manifest_member_value(std::string_view key);
expected_value action_member_value(std::string_view key);

// Every member the reader reads in the manifest object; any other is ignored.
inline constexpr std::array<std::string_view, 5> manifest_members = {
    "schema_version", "package_name", "display_name", "loop_durations_ms", "custom_actions"};

// Members without which the object is refused, in the order a missing one is reported.
inline constexpr std::array<std::string_view, 2> required_manifest_members = {"schema_version",
                                                                              "package_name"};
inline constexpr std::array<std::string_view, 5> action_members = {"id", "display_name", "playback",
                                                                   "duration_ms", "sprite_path"};

// Deeper nesting than this is refused rather than followed; no manifest needs it.
inline constexpr std::size_t nesting_limit = 127;

}  // namespace lumo::pack
