#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "result.hpp"

// The one ZIP writer of the project's tools, tests and benchmarks: the sample pack, test packs of
// every kind and the benchmark's largest pack are all written through it, with every libzip
// result checked.
namespace lumo::zip_writing {

// One entry: its stored name, its bytes (borrowed until write_zip returns), how it is compressed
// and, unless `encryption` is ZIP_EM_NONE, the method and password it is encrypted with.
struct zip_entry {
  std::string_view name;
  std::span<const std::byte> data;
  std::int32_t method = ZIP_CM_DEFLATE;
  std::uint32_t level = 9;
  std::uint16_t encryption = ZIP_EM_NONE;
  std::string password = {};
};

// A time and Unix file mode given to every entry, so that the archive's bytes depend on its
// entries alone.
struct entry_stamp {
  std::time_t modified;
  std::uint32_t unix_mode;
};

// The stamp of archives that must come out byte for byte the same from the same files: a fixed
// time (2026-01-01 00:00:00 UTC), and ordinary files only their owner may change (rw-r--r--).
inline constexpr entry_stamp reproducible_stamp{1767225600, 0100644u};

// Writes the entries, in the given order, as a new ZIP archive at `path`, replacing a file there
// only once the whole archive is written. A failure reads "cannot write PATH: " and libzip's
// description.
result<void> write_zip(const std::string& path, std::span<const zip_entry> entries,
                       const std::optional<entry_stamp>& stamp = std::nullopt);

}  // namespace lumo::zip_writing
