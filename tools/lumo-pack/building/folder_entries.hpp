#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "result.hpp"

namespace lumo::tools {

// One file of a pack folder under the name it takes in the archive.
struct folder_file {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

struct folder_entries {
  // manifest.json first, then every file under sprites/ in the byte order of their names.
  std::vector<folder_file> files;
  // Other files of the folder, which a pack has no use for.
  std::vector<std::string> left_out;
};

// Reads a folder laid out as a pack. Hidden files and folders (".DS_Store", ".git/") are passed
// over without a word.
result<folder_entries> read_pack_folder(const std::filesystem::path& folder);

}  // namespace lumo::tools
