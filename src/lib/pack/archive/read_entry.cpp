#include "pack/archive/read_entry.hpp"

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>

#include "pack/huge_pages.hpp"
#include "pack/pack_rules.hpp"
#include "pack/refusal_texts.hpp"

namespace lumo::pack {
namespace {

struct file_closer {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using entry_file = std::unique_ptr<zip_file_t, file_closer>;

// Finds the first entry of that exact name, case-sensitively. The names asked for are plain ASCII,
// which reads the same in every encoding an archive may use, so libzip's name table serves.
std::optional<zip_uint64_t> locate(const pack_archive& archive, const std::string& name) {
  const zip_int64_t index = zip_name_locate(archive.handle(), name.c_str(), 0);
  if (index < 0) return std::nullopt;
  return static_cast<zip_uint64_t>(index);
}

// libzip could also inflate bzip2, LZMA, zstd and encrypted entries; a pack may only hold stored
// and Deflate entries, so the others are turned away before they are opened.
bool readable_method(const zip_stat_t& stat) {
  const bool plain =
      !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD) || stat.encryption_method == ZIP_EM_NONE;
  const bool known = (stat.valid & ZIP_STAT_COMP_METHOD) &&
                     (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
  return plain && known;
}

std::string read_failure(const std::string& name, zip_file_t* file) {
  return read_failure_text(name, zip_error_strerror(zip_file_get_error(file)));
}

// Reads until libzip reports the end of the data, so that its CRC-32 and size checks run, or until
// one byte past the limit shows the data is too long. Bytes beyond the declared size are kept,
// since they still count against the limit.
result<entry_bytes> read_bounded(zip_file_t* file, const std::string& name, std::uint64_t declared,
                                 std::uint64_t limit) {
  entry_bytes bytes;
  bytes.resize(declared);
  advise_huge_pages(bytes.data(), bytes.size());
  std::uint64_t filled = 0;
  while (filled < declared) {
    const zip_int64_t got = zip_fread(file, bytes.data() + filled, declared - filled);
    if (got < 0) return fail(read_failure(name, file));
    if (got == 0) break;
    filled += static_cast<std::uint64_t>(got);
  }
  bytes.resize(filled);
  std::array<std::uint8_t, 65536> overflow;
  for (;;) {
    const std::uint64_t room = std::min<std::uint64_t>(overflow.size(), limit + 1 - filled);
    const zip_int64_t got = zip_fread(file, overflow.data(), room);
    if (got < 0) return fail(read_failure(name, file));
    if (got == 0) break;
    bytes.insert(bytes.end(), overflow.begin(), overflow.begin() + got);
    filled += static_cast<std::uint64_t>(got);
    if (filled > limit) return fail(too_large_text(name));
  }
  return bytes;
}

}  // namespace

result<entry_bytes> read_entry(const pack_archive& archive, const std::string& name,
                               std::uint64_t limit) {
  const std::string missing = missing_entry_text(name);
  const auto index = locate(archive, name);
  if (!index) return fail(missing);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive.handle(), *index, 0, &stat) != 0 || !readable_method(stat) ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    return fail(missing);
  }
  entry_file file(zip_fopen_index(archive.handle(), *index, 0));
  if (!file) return fail(missing);
  if (stat.size > limit) return fail(too_large_text(name));
  return read_bounded(file.get(), name, stat.size, limit);
}

result<std::optional<entry_bytes>> read_optional_entry(const pack_archive& archive,
                                                       const std::string& name) {
  if (!locate(archive, name)) return std::optional<entry_bytes>();
  auto bytes = read_entry(archive, name, state_sprite_limit);
  if (!bytes) return std::move(bytes).take_error();
  return std::optional<entry_bytes>(std::move(bytes).value());
}

std::optional<std::uint64_t> declared_size(const pack_archive& archive, const std::string& name) {
  const auto index = locate(archive, name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (!index || zip_stat_index(archive.handle(), *index, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    return std::nullopt;
  }
  return stat.size;
}

}  // namespace lumo::pack
