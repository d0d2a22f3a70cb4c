#include "zip_writer.hpp"

#include <ctime>

#include "zip-writer/zip_writer.hpp"

namespace lumo::sample {
namespace {

// A fixed time stamp keeps the archive the same from one build to the next.
constexpr std::time_t entry_time = 1767225600;  // 2026-01-01 00:00:00 UTC
// Unpacked entries become ordinary files that only their owner may change (rw-r--r--).
constexpr std::uint32_t regular_file_mode = 0100644u;

}  // namespace

result<void> write_zip(const std::string& path, const std::vector<pack_entry>& entries) {
  std::vector<zip_writing::zip_entry> deflated;
  deflated.reserve(entries.size());
  for (const pack_entry& entry : entries) {
    deflated.push_back({.name = entry.name, .data = std::as_bytes(std::span(entry.bytes))});
  }
  return zip_writing::write_zip(path, deflated,
                                zip_writing::entry_stamp{entry_time, regular_file_mode});
}

}  // namespace lumo::sample
