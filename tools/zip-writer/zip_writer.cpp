/*
 * Builds a ZIP archive through libzip and turns its error codes into failed results carrying
 * libzip's text. An archive is opened, entries are added in order, and closing it does the actual
 * writing. The first failure stops the run, and the owning pointer then discards the pending
 * archive.
 */
#include "zip-writer/zip_writer.hpp"

#include <memory>

namespace lumo::zip_writing {
namespace {

struct archive_discarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Discarding leaves the file at the path as it was: libzip writes only when it closes.
using open_archive = std::unique_ptr<zip_t, archive_discarder>;

// The archive keeps only its latest error, so call this before another libzip call on it can
// replace that error.
result<void> check(bool succeeded, zip_t* archive) {
  if (succeeded) return {};
  return fail(zip_error_strerror(zip_get_error(archive)));
}

result<void> add_entry(zip_t* archive, const zip_entry& entry,
                       const std::optional<entry_stamp>& stamp) {
  // The final 0 leaves the bytes with the caller. libzip reads them at zip_close, so they must
  // outlive this function.
  zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
  if (auto made = check(source != nullptr, archive); !made) return made;
  const std::string name(entry.name);
  // Without ZIP_FL_OVERWRITE, a name already in the archive makes the add fail.
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive takes the source over only when the entry is added.
    zip_source_free(source);
    return check(false, archive);
  }
  const auto at = static_cast<zip_uint64_t>(index);
  if (auto set =
          check(zip_set_file_compression(archive, at, entry.method, entry.level) == 0, archive);
      !set) {
    return set;
  }
  if (entry.encryption != ZIP_EM_NONE) {
    const bool encrypted =
        zip_file_set_encryption(archive, at, entry.encryption, entry.password.c_str()) == 0;
    if (auto set = check(encrypted, archive); !set) return set;
  }
  if (!stamp) return {};
  // The upper 16 bits of the attributes hold the Unix mode: 0100644 (0x81A4) becomes 0x81A40000.
  return check(zip_file_set_mtime(archive, at, stamp->modified, 0) == 0 &&
                   zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                                    stamp->unix_mode << 16) == 0,
               archive);
}

result<void> write_entries(const std::string& path, std::span<const zip_entry> entries,
                           const std::optional<entry_stamp>& stamp) {
  int code = ZIP_ER_OK;
  open_archive archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!archive) {
    // With no archive to ask, the message has to come from the code zip_open stored. It is copied
    // before zip_error_fini releases the error's string.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail(std::move(text));
  }
  for (const zip_entry& entry : entries) {
    if (auto added = add_entry(archive.get(), entry, stamp); !added) return added;
  }
  if (zip_close(archive.get()) != 0) return check(false, archive.get());
  // A closed archive is freed; only a failed close leaves it to be discarded.
  archive.release();
  return {};
}

}  // namespace

result<void> write_zip(const std::string& path, std::span<const zip_entry> entries,
                       const std::optional<entry_stamp>& stamp) {
  auto written = write_entries(path, entries, stamp);
  if (!written) return fail("cannot write " + path + ": " + written.error_text());
  return written;
}

}  // namespace lumo::zip_writing
