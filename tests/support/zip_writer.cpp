/*
 * Turns the tests' entries into those of the zip_writing library, has it write the archive and
 * turns a failed result into an exception.
 */
#include "zip_writer.hpp"

#include <stdexcept>

#include "zip-writer/zip_writer.hpp"

namespace lumo::pack::testing {

void write_zip(const std::filesystem::path& path, const std::vector<zip_entry>& entries) {
  // These entries hold views of the callers' data, not copies, so `entries` must stay alive and
  // unchanged until the write below returns.
  std::vector<zip_writing::zip_entry> written;
  written.reserve(entries.size());
  for (const zip_entry& entry : entries) {
    // The fastest level keeps fixtures of tens of megabytes cheap to write.
    written.push_back({.name = entry.name,
                       .data = std::as_bytes(std::span(entry.data)),
                       .method = entry.method,
                       .level = 1,
                       .encryption = entry.encryption,
                       .password = "secret"});
  }
  if (auto done = zip_writing::write_zip(path, written); !done) {
    throw std::runtime_error("writing a test archive failed: " + done.error_text());
  }
}

}  // namespace lumo::pack::testing
