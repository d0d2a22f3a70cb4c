#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumo::pack::testing {

// One entry of an archive to write: its stored name, its uncompressed bytes, how it is compressed
// and whether it is encrypted (with a password the loader never has).
struct zip_entry {
  std::string name;
  std::string data;
  std::int32_t method = ZIP_CM_STORE;
  std::uint16_t encryption = ZIP_EM_NONE;
};

// Writes a real ZIP archive, entries in the given order; a failure throws, ending the test.
void write_zip(const std::filesystem::path& path, const std::vector<zip_entry>& entries);

}  // namespace lumo::pack::testing
