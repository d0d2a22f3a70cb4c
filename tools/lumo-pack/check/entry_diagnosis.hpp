#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/archive_entries.hpp"

namespace lumo::tools {

// What the archive holds instead of an entry the player counts as missing: the entry stored with a
// method the player does not read, encrypted, under a folder, or spelled in other letter case.
std::string missing_entry_found(const std::vector<archive_entry>& entries, std::string_view name);

}  // namespace lumo::tools
