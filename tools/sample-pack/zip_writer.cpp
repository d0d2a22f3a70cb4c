#include "zip_writer.hpp"

#include "zip-writer/zip_writer.hpp"

namespace lumo::sample {

result<void> write_zip(const std::string& path, const std::vector<pack_entry>& entries) {
  std::vector<zip_writing::zip_entry> deflated;
  deflated.reserve(entries.size());
  for (const pack_entry& entry : entries) {
    deflated.push_back({.name = entry.name, .data = std::as_bytes(std::span(entry.bytes))});
  }
  // A fixed stamp keeps the archive the same from one build to the next.
  return zip_writing::write_zip(path, deflated, zip_writing::reproducible_stamp);
}

}  // namespace lumo::sample
