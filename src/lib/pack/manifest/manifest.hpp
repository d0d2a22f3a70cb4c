#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumo::pack {

// One element of the manifest's `custom_actions`, as written.
struct ManifestCustomAction {
  std::string id;
  std::string display_name;
  std::string playback;
  std::uint64_t duration_ms = 0;
  std::string sprite_path;
};

// The parsed manifest.json; absent optional members are empty.
struct Manifest {
  std::string schema_version;
  std::string package_name;
  std::string display_name;
  std::map<std::string, std::uint64_t> loop_durations_ms;
  std::vector<ManifestCustomAction> custom_actions;
};

}  // namespace lumo::pack
