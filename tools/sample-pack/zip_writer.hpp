#pragma once

#include <string>
#include <vector>

#include "pack_entries.hpp"
#include "result.hpp"

namespace lumo::sample {

// Writes the entries, Deflate-compressed and with one time stamp, as a new ZIP archive at path,
// replacing any file there only once the whole archive is written.
result<void> write_zip(const std::string& path, const std::vector<pack_entry>& entries);

}  // namespace lumo::sample
