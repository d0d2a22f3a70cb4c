#include "pack/archive/pack_archive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "pack/archive/block_file_source.hpp"
#include "pack/archive/declared_entry_count.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"
#include "pack/text/white_space.hpp"

namespace lumo::pack {
namespace {

// libzip's description of the error, which is let go.
std::string taken_error_text(zip_error_t& error) {
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// stat() follows symbolic links, so a link counts as the file it points to, and FIFOs, sockets and
// devices are turned away here, before open() could block on them.
bool names_regular_file(const std::string& path) {
  // A NUL byte would cut the path short and name some other file.
  if (path.find('\0') != std::string::npos) return false;
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

void pack_archive::closer::operator()(zip* archive) const { zip_discard(archive); }

result<pack_archive> open_pack_archive(const std::string& path) {
  const std::string not_found = pack_not_found_text();
  if (is_blank(path) || !names_regular_file(path)) return fail(not_found);
  // Should the path have been replaced by a FIFO since the test above, O_NONBLOCK keeps open()
  // from waiting for a writer, and what was opened is tested again.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return fail(cannot_open_text(std::strerror(errno)));
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return fail(not_found);
  }
  // libzip builds a table of every entry before it answers; the declared count is checked first,
  // so that a directory of millions of entries is refused before it is read.
  if (const auto count = declared_entry_count(fd); count && *count > most_archive_entries) {
    ::close(fd);
    return fail(too_many_entries_text(*count));
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = block_file_source(fd, static_cast<std::uint64_t>(opened.st_size), &error);
  if (source == nullptr) {
    ::close(fd);
    return fail(not_zip_text(taken_error_text(error)));
  }
  // No ZIP_CHECKCONS: libzip's extra consistency check refuses archives written as a stream, with
  // data descriptors, which is how macOS and `zip -` write them. Damage still shows when an entry
  // is read: in its local header, its compressed data or its CRC-32.
  zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // The archive keeps the source, and with it the descriptor, only when it opens.
    zip_source_free(source);
    return fail(not_zip_text(taken_error_text(error)));
  }
  zip_error_fini(&error);
  return pack_archive(archive);
}

}  // namespace lumo::pack
