#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace lumo::pack {

// The size of the blocks block_file_source reads.
inline constexpr std::size_t archive_block_bytes = std::size_t{1} << 20;

// A libzip source over the open regular file `fd` of `size` bytes that reads it in aligned blocks
// of archive_block_bytes and keeps the last two it read. libzip's own file source goes through a
// stdio buffer of the disk's block size, so it asks for 4 KiB at a time, and seeks drop the
// buffer: on a network share that answers each read after a round trip, a pack of a megabyte
// took hundreds of them; in blocks it takes a few. The source owns the descriptor and closes it
// when it is freed. Nothing when it cannot be made, with `error` set.
zip_source_t* block_file_source(int fd, std::uint64_t size, zip_error_t* error);

}  // namespace lumo::pack
