#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lumo::pack::testing {

// Writes the stored entries, then `filler` empty stored entries named "filler/<number>", the way
// an archiver writes a folder of many files: ZIP64 end records once the count passes 65535.
void write_many_entries_zip(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::string>>& entries,
                            std::uint64_t filler);

}  // namespace lumo::pack::testing
