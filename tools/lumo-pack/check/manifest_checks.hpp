#pragma once

#include <optional>
#include <vector>

#include "check/archive_entries.hpp"
#include "check/checked_manifest.hpp"
#include "check/finding.hpp"
#include "pack/archive/pack_archive.hpp"

namespace lumo::tools {

// Reads manifest.json and tests it as the player does, going on past each fault: its syntax,
// every member's type, the schema version and package name; then warns of loop lengths the player
// ignores or replaces, and of a name too long for the panel. Gives what the later rules can still
// use, or nothing when there is no manifest to read or it is no JSON.
std::optional<checked_manifest> check_manifest(const pack::pack_archive& archive,
                                               const std::vector<archive_entry>& entries,
                                               findings& out);

}  // namespace lumo::tools
