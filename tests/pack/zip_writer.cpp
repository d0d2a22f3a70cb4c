/*
 * Writes test archives through libzip, entry by entry, and turns the first failure into an
 * exception that names the step.
 */
#include "zip_writer.hpp"

#include <stdexcept>

namespace lumo::pack::testing {
namespace {

// Copies the reason before discarding the archive that holds it, then throws. A null archive means
// that opening failed and there is nothing to discard.
void check(bool ok, zip_t* archive, const std::string& what) {
  if (ok) return;
  const std::string reason = archive ? zip_error_strerror(zip_get_error(archive)) : "";
  if (archive) zip_discard(archive);
  throw std::runtime_error("writing a test archive failed at " + what + ": " + reason);
}

}  // namespace

void write_zip(const std::filesystem::path& path, const std::vector<zip_entry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  check(archive != nullptr, nullptr, "open");
  for (const zip_entry& entry : entries) {
    // The final 0 leaves the buffer owned by entry.data. libzip reads it at zip_close, so the
    // entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    check(source != nullptr, archive, entry.name);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A failed add leaves the source with the caller, so it is freed here before check throws.
    // After a success the archive owns it.
    if (index < 0) zip_source_free(source);
    check(index >= 0, archive, entry.name);
    const auto at = static_cast<zip_uint64_t>(index);
    // The fastest level keeps fixtures of tens of megabytes cheap to write.
    check(zip_set_file_compression(archive, at, entry.method, 1) == 0, archive, entry.name);
    if (entry.encryption != ZIP_EM_NONE) {
      check(zip_file_set_encryption(archive, at, entry.encryption, "secret") == 0, archive,
            entry.name);
    }
  }
  // The data is compressed and written here. If that fails, the archive stays open and check can
  // still discard it.
  check(zip_close(archive) == 0, archive, "close");
}

}  // namespace lumo::pack::testing
