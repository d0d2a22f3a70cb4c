#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumo::pack::testing {

// What sets one archiver's stored entries apart from another's, down to the byte.
struct stored_zip_layout {
  // The "version made by" of each central header: 45 for an archiver ready to write ZIP64.
  std::uint16_t version_made_by = 20;
  // Local headers without sizes or CRC, each entry followed by a data descriptor, as a writer
  // that cannot seek back leaves them.
  bool data_descriptors = false;
};

// Writes stored entries byte by byte, in shapes libzip never writes, as other archivers do. Each
// entry goes out as it is added; the central directory waits for finish(), which adds ZIP64 end
// records once the count passes 65535.
class stored_zip_writer {
 public:
  stored_zip_writer(const std::filesystem::path& path, stored_zip_layout layout);

  void add(const std::string& name, const std::string& data);

  // Appends the central directory and the end records; a failed write throws.
  void finish();

 private:
  std::ofstream out_;
  stored_zip_layout layout_;
  std::string central_;
  std::uint64_t written_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace lumo::pack::testing
