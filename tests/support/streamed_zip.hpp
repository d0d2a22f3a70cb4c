#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lumo::pack::testing {

// Writes stored entries the way a streaming ZIP writer does: local headers without sizes or CRC,
// each entry followed by a data descriptor, the true values only in the central directory.
void write_streamed_zip(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace lumo::pack::testing
