#include "zip_writer.hpp"

#include <zip.h>

#include <ctime>

namespace lumo::sample {
namespace {

// A fixed time stamp keeps the archive the same from one build to the next.
constexpr std::time_t entry_time = 1767225600;  // 2026-01-01 00:00:00 UTC
// Unpacked entries become ordinary files that only their owner may change (rw-r--r--).
constexpr zip_uint32_t regular_file_mode = 0100644u << 16;

std::string archive_failure(const std::string& path, zip_error_t* error) {
  return "cannot write " + path + ": " + zip_error_strerror(error);
}

// libzip's sources borrow the entry bytes, which outlive the archive here.
result<void> add_entry(zip_t* archive, const pack_entry& entry) {
  zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
  if (source == nullptr) return fail(zip_strerror(archive));
  const zip_int64_t index =
      zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(source);
    return fail(zip_strerror(archive));
  }
  const auto at = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) != 0 ||
      zip_file_set_mtime(archive, at, entry_time, 0) != 0 ||
      zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, regular_file_mode) != 0) {
    return fail(zip_strerror(archive));
  }
  return {};
}

}  // namespace

result<void> write_zip(const std::string& path, const std::vector<pack_entry>& entries) {
  int open_error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, open_error);
    std::string text = archive_failure(path, &error);
    zip_error_fini(&error);
    return fail(std::move(text));
  }
  for (const pack_entry& entry : entries) {
    if (auto added = add_entry(archive, entry); !added) {
      zip_discard(archive);
      return fail("cannot write " + path + ": " + added.error_text());
    }
  }
  if (zip_close(archive) != 0) {
    std::string text = archive_failure(path, zip_get_error(archive));
    zip_discard(archive);
    return fail(std::move(text));
  }
  return {};
}

}  // namespace lumo::sample
