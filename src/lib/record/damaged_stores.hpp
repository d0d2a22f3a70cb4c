#pragma once

#include <filesystem>

namespace lumo::record {

// Renames every web storage database in the folder that is not an SQLite file to
// "<name>.damaged-<seconds>", before the web view opens the folder: WebKit drops a store it
// cannot open and starts an empty one in its place, and the user's file would be gone.
void keep_damaged_stores_aside(const std::filesystem::path& folder);

}  // namespace lumo::record
