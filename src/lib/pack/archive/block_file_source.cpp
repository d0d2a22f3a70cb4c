/*
 * Serves libzip's read, seek and stat requests for an open file from large aligned blocks held in
 * memory. libzip sends each request as a command to one callback, which works on a heap-allocated
 * state holding the descriptor, the read position and two cached blocks. A read copies from the
 * block under the position, fetching that block with pread when neither cached one matches.
 * Failures are recorded in the state's own error, which libzip collects with a separate command.
 * The state lives until the free command, which also closes the descriptor.
 */
#include "pack/archive/block_file_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace lumo::pack {
namespace {

struct cached_block {
  // File offset of the first byte, a multiple of archive_block_bytes; it means nothing until
  // `filled` is set.
  std::uint64_t start = 0;
  std::vector<unsigned char> bytes;
  bool filled = false;
};

struct block_file {
  block_file(int file, std::uint64_t file_size) : fd(file), size(file_size) {
    zip_error_init(&error);
  }
  // A copy would close the same descriptor a second time in its destructor.
  block_file(const block_file&) = delete;
  block_file& operator=(const block_file&) = delete;

  // Owned and closed by the destructor, unless it is set to -1 first.
  int fd;
  std::uint64_t size;
  std::uint64_t position = 0;
  zip_error_t error;
  // The block read last comes first: libzip reads entries front to back, but goes back to the
  // central directory at the end of the file between entries.
  std::array<cached_block, 2> blocks;

  ~block_file() {
    if (fd >= 0) ::close(fd);
    zip_error_fini(&error);
  }

  // The block that holds `offset`, read when no cached one does; null on a read error.
  const cached_block* block_at(std::uint64_t offset) {
    // Rounds down to a block boundary: with blocks of 1,048,576 bytes, offset 2,500,000 gives
    // start 2,097,152.
    const std::uint64_t start = offset - offset % archive_block_bytes;
    auto cached = std::find_if(blocks.begin(), blocks.end(), [start](const cached_block& block) {
      return block.filled && block.start == start;
    });
    if (cached == blocks.end()) {
      // The older block moves to the front to be overwritten, and the one used last survives in
      // second place.
      std::swap(blocks[0], blocks[1]);
      if (!fill(blocks[0], start)) return nullptr;
    } else if (cached != blocks.begin()) {
      std::swap(blocks[0], *cached);
    }
    return &blocks[0];
  }

  bool fill(cached_block& block, std::uint64_t start) {
    // Cleared before the read, so a block left half read by a failure never matches a later
    // lookup.
    block.filled = false;
    block.start = start;
    // The last block of the file is shorter: a file of 2,500,000 bytes ends with a block of
    // 402,848. `start` must lie below `size`, or the subtraction would wrap; read() sees to that
    // by stopping at the end of the file.
    block.bytes.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(archive_block_bytes, size - start)));
    std::size_t done = 0;
    while (done < block.bytes.size()) {
      const ssize_t count = ::pread(fd, block.bytes.data() + done, block.bytes.size() - done,
                                    static_cast<off_t>(start + done));
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) {
        // A file that shrank since it was measured reads as damaged, as a short read would.
        zip_error_set(&error, ZIP_ER_READ, count < 0 ? errno : EIO);
        return false;
      }
      done += static_cast<std::size_t>(count);
    }
    block.filled = true;
    return true;
  }

  // Copies across block boundaries until `wanted` bytes are delivered or the file ends, so a short
  // count, or 0, means the end was reached. The position moves with each piece copied.
  zip_int64_t read(unsigned char* into, std::uint64_t wanted) {
    std::uint64_t copied = 0;
    while (copied < wanted && position < size) {
      const cached_block* block = block_at(position);
      if (block == nullptr) return -1;
      const std::uint64_t within = position - block->start;
      const std::uint64_t count = std::min(wanted - copied, block->bytes.size() - within);
      std::memcpy(into + copied, block->bytes.data() + within, static_cast<std::size_t>(count));
      copied += count;
      position += count;
    }
    return static_cast<zip_int64_t>(copied);
  }
};

zip_int64_t answer(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* file = static_cast<block_file*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      // Only the position is reset; cached blocks stay usable when the source is opened again.
      file->position = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return file->read(static_cast<unsigned char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      // The descriptor stays open here, since libzip may open the source again; it is closed on
      // ZIP_SOURCE_FREE.
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->size = file->size;
      stat->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&file->error, data, length);
    case ZIP_SOURCE_FREE:
      delete file;
      return 0;
    case ZIP_SOURCE_SEEK: {
      // Turns libzip's offset and origin into an absolute position; a target outside the file is
      // refused, with the reason left in the state's error.
      const zip_int64_t position =
          zip_source_seek_compute_offset(file->position, file->size, data, length, &file->error);
      if (position < 0) return -1;
      file->position = static_cast<std::uint64_t>(position);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(file->position);
    // An empty file is no archive, as libzip's own file source says.
    case ZIP_SOURCE_ACCEPT_EMPTY:
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      // The -1 ends the variable argument list.
      return ZIP_SOURCE_SUPPORTS_SEEKABLE |
             zip_source_make_command_bitmap(ZIP_SOURCE_ACCEPT_EMPTY, -1);
    default:
      zip_error_set(&file->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

}  // namespace

zip_source_t* block_file_source(int fd, std::uint64_t size, zip_error_t* error) {
  auto* file = new (std::nothrow) block_file(fd, size);
  if (file == nullptr) {
    zip_error_set(error, ZIP_ER_MEMORY, 0);
    return nullptr;
  }
  zip_source_t* source = zip_source_function_create(answer, file, error);
  if (source == nullptr) {
    // The descriptor stays with the caller when no source took it.
    file->fd = -1;
    delete file;
  }
  return source;
}

}  // namespace lumo::pack
