#pragma once

#include <string>
#include <vector>

#include "check/archive_entries.hpp"
#include "check/finding.hpp"

namespace lumo::tools {

// A warning for each PNG file in the archive that the player never reads, since it is none of the
// sheets it looks for (`read`), with the sheet it was most likely meant to be when that one is
// missing. Folders the player never looks in for sheets, such as __MACOSX/, are left alone. Without
// a manifest that could be read, which action sheets the player reads is unknown, and they are
// said to be so rather than never read.
findings stray_sheet_warnings(const std::vector<archive_entry>& entries,
                              const std::vector<std::string>& read, bool manifest_read);

}  // namespace lumo::tools
