/*
 * Tables of what the manifest may hold: a member's key gives the kind of value it must have, and
 * the kind gives the wording for a type error. Unknown keys map to `anything`, which puts no
 * demand on the value.
 */
#include "pack/manifest/manifest_members.hpp"

#include <algorithm>

namespace lumo::pack {

std::string expected_name(expected_value what) {
  switch (what) {
    case expected_value::manifest:
      return "struct Manifest";
    case expected_value::action:
      return "struct ManifestCustomAction";
    case expected_value::text:
      return "a string";
    case expected_value::count:
      return "u64";
    case expected_value::map:
      return "a map";
    case expected_value::sequence:
      return "a sequence";
    case expected_value::anything:
      break;
  }
  return "any value";
}

expected_value manifest_member_value(std::string_view key) {
  if (key == "schema_version" || key == "package_name" || key == "display_name") {
    return expected_value::text;
  }
  if (key == "loop_durations_ms") return expected_value::map;
  if (key == "custom_actions") return expected_value::sequence;
  return expected_value::anything;
}

expected_value action_member_value(std::string_view key) {
  if (key == "duration_ms") return expected_value::count;
  // `duration_ms` is also in action_members, so its test has to come first; the other members
  // there are strings.
  if (std::ranges::find(action_members, key) != action_members.end()) return expected_value::text;
  return expected_value::anything;
}

}  // namespace lumo::pack
