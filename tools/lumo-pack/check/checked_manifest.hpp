#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pack/manifest/json_position_stream.hpp"

namespace lumo::tools {

// A value of the manifest with the place the reader reports it at (just past it).
template <class T>
struct placed {
  T value;
  pack::json_position at;
};

// One element of custom_actions that is an object; a member is empty when it is missing or of the
// wrong type, which the walk has reported already.
struct checked_action {
  // Its place in custom_actions.
  std::size_t index = 0;
  std::optional<placed<std::string>> id;
  std::optional<placed<std::string>> display_name;
  std::optional<placed<std::string>> playback;
  std::optional<placed<std::uint64_t>> duration_ms;
  std::optional<placed<std::string>> sprite_path;
};

struct checked_loop {
  std::string state;
  placed<std::uint64_t> duration_ms;
};

// What the rules after the reader's own can still be tested on, when the manifest has faults of
// type: every member that has the type the reader wants.
struct checked_manifest {
  std::optional<placed<std::string>> schema_version;
  std::optional<placed<std::string>> package_name;
  std::optional<placed<std::string>> display_name;
  std::vector<checked_loop> loops;
  // Every element of custom_actions, objects or not.
  std::size_t action_count = 0;
  std::vector<checked_action> actions;
};

}  // namespace lumo::tools
