/*
 * Finds how many entries a ZIP archive claims to hold by reading only the records at its end. The
 * tail of the file is loaded in one piece and searched backwards for the end record's signature.
 * When the 16-bit count there holds its marker value, the ZIP64 locator before the record leads to
 * a wider count. All reads use pread, so the descriptor's own file offset stays where it was.
 */
#include "pack/archive/declared_entry_count.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace lumo::pack {
namespace {

constexpr std::size_t end_record_size = 22;
constexpr std::size_t longest_comment = 65535;
constexpr std::size_t zip64_locator_size = 20;
constexpr std::size_t zip64_end_record_size = 56;
constexpr std::uint16_t count_in_zip64 = 0xFFFF;

// Starts from the last byte, the most significant: the bytes 02 01 give 0x0102, or 258. `size` may
// be at most 8.
std::uint64_t little_endian(const unsigned char* bytes, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// Succeeds only when all `size` bytes were read; reaching the end of the file early counts as
// failure.
bool read_at(int fd, std::uint64_t offset, unsigned char* into, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t count = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// The array of five is four signature bytes and the literal's closing NUL, which is not compared.
bool has_signature(const unsigned char* bytes, const char (&signature)[5]) {
  return std::memcmp(bytes, signature, 4) == 0;
}

// The ZIP64 count, when a locator stands right before the end record and points at a ZIP64 end
// record.
std::optional<std::uint64_t> zip64_count(int fd, std::uint64_t end_record_at) {
  if (end_record_at < zip64_locator_size) return std::nullopt;
  std::array<unsigned char, zip64_locator_size> locator{};
  if (!read_at(fd, end_record_at - zip64_locator_size, locator.data(), locator.size()) ||
      !has_signature(locator.data(), "PK\x06\x07")) {
    return std::nullopt;
  }
  std::array<unsigned char, zip64_end_record_size> record{};
  // Bytes 8 to 15 of the locator hold the ZIP64 record's offset in the file. An offset past the
  // end makes the read fail, and so gives no count.
  if (!read_at(fd, little_endian(locator.data() + 8, 8), record.data(), record.size()) ||
      !has_signature(record.data(), "PK\x06\x06")) {
    return std::nullopt;
  }
  return little_endian(record.data() + 32, 8);
}

}  // namespace

std::optional<std::uint64_t> declared_entry_count(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < end_record_size) {
    return std::nullopt;
  }
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  // The end record is followed by a comment of up to 65,535 bytes, so it starts within the last
  // 65,557 bytes of the file.
  const std::uint64_t tail_size =
      std::min<std::uint64_t>(file_size, end_record_size + longest_comment);
  std::vector<unsigned char> tail(tail_size);
  const std::uint64_t tail_at = file_size - tail_size;
  if (!read_at(fd, tail_at, tail.data(), tail.size())) return std::nullopt;
  // The archive reader, too, takes the record nearest the end of the file first.
  for (std::size_t at = tail.size() - end_record_size + 1; at-- > 0;) {
    // `at` starts 22 bytes before the end of the tail, so a whole record always fits behind it; a
    // file of exactly 22 bytes is tested once, at 0.
    const unsigned char* record = tail.data() + at;
    if (!has_signature(record, "PK\x05\x06")) continue;
    const auto count = static_cast<std::uint16_t>(little_endian(record + 10, 2));
    if (count == count_in_zip64) {
      // Without a ZIP64 record, 65,535 is taken as the actual count and returned below.
      if (auto wide = zip64_count(fd, tail_at + at)) return wide;
    }
    return count;
  }
  return std::nullopt;
}

}  // namespace lumo::pack
