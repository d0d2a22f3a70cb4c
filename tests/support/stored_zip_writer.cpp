/*
 * Builds an uncompressed ZIP archive by hand. add() writes an entry's local header, name and data
 * straight to the file and keeps the matching central header in memory; finish() then writes those
 * headers and the end records. The running byte count gives each entry's offset and, at the end,
 * the place of the central directory, so finish() comes once, after the last add().
 */
#include "stored_zip_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace lumo::pack::testing {
namespace {

// Appends the low `width` bytes, lowest first, as ZIP stores numbers: 20 in two bytes goes out as
// 14 00. Higher bytes are dropped, so names must stay under 64 KiB and data under 4 GiB.
void put(std::string& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

constexpr std::uint16_t data_descriptor_flag = 0x08;
constexpr std::uint64_t most_plain_entries = 0xFFFF;

}  // namespace

stored_zip_writer::stored_zip_writer(const std::filesystem::path& path, stored_zip_layout layout)
    : out_(path, std::ios::binary), layout_(layout) {
  if (!out_) throw std::runtime_error("cannot write " + path.string());
}

void stored_zip_writer::add(const std::string& name, const std::string& data) {
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  const std::uint16_t flags = layout_.data_descriptors ? data_descriptor_flag : 0;
  // Without a descriptor the local header holds what the descriptor would.
  const bool sizes_in_local = !layout_.data_descriptors;
  std::string local;
  put(local, 0x04034b50, 4);
  put(local, 20, 2);
  put(local, flags, 2);
  put(local, 0, 2);  // stored
  put(local, 0, 4);  // time and date
  put(local, sizes_in_local ? crc : 0, 4);
  put(local, sizes_in_local ? data.size() : 0, 4);
  put(local, sizes_in_local ? data.size() : 0, 4);
  put(local, name.size(), 2);
  put(local, 0, 2);
  local += name;
  local += data;
  if (layout_.data_descriptors) {
    put(local, 0x08074b50, 4);
    put(local, crc, 4);
    put(local, data.size(), 4);
    put(local, data.size(), 4);
  }

  put(central_, 0x02014b50, 4);
  put(central_, layout_.version_made_by, 2);
  put(central_, 20, 2);
  put(central_, flags, 2);
  put(central_, 0, 2);
  put(central_, 0, 4);
  put(central_, crc, 4);
  put(central_, data.size(), 4);
  put(central_, data.size(), 4);
  put(central_, name.size(), 2);
  put(central_, 0, 2);  // extra field
  put(central_, 0, 2);  // comment
  put(central_, 0, 2);  // disk
  put(central_, 0, 2);  // internal attributes
  put(central_, 0, 4);  // external attributes
  // Offset of this entry's local header, so it is taken before `written_` grows. After a first
  // entry with a 1-byte name, 2 bytes of data and no descriptor, the next offset is 30 + 1 + 2 =
  // 33.
  put(central_, written_, 4);
  central_ += name;

  out_ << local;
  written_ += local.size();
  ++count_;
}

void stored_zip_writer::finish() {
  const std::uint64_t central_at = written_;
  std::string end;
  if (count_ > most_plain_entries) {
    const std::uint64_t zip64_end_at = central_at + central_.size();
    put(end, 0x06064b50, 4);
    // The whole record is 56 bytes; its signature and this field are not counted: 56 - 12 = 44.
    put(end, 44, 8);  // size of the rest of this record
    put(end, 45, 2);
    put(end, 45, 2);
    put(end, 0, 4);  // this disk
    put(end, 0, 4);  // disk of the central directory
    put(end, count_, 8);
    put(end, count_, 8);
    put(end, central_.size(), 8);
    put(end, central_at, 8);
    put(end, 0x07064b50, 4);
    put(end, 0, 4);
    put(end, zip64_end_at, 8);
    put(end, 1, 4);  // disks
  }
  // A count of 70000 goes out as 65535, which sends readers to the ZIP64 record.
  const std::uint64_t plain_count = std::min(count_, most_plain_entries);
  put(end, 0x06054b50, 4);
  put(end, 0, 2);
  put(end, 0, 2);
  put(end, plain_count, 2);
  put(end, plain_count, 2);
  put(end, central_.size(), 4);
  put(end, central_at, 4);
  put(end, 0, 2);
  out_ << central_ << end;
  out_.close();
  // Stream errors stick, so one check after the closing flush also covers the writes in add().
  if (!out_) throw std::runtime_error("writing the archive failed");
}

}  // namespace lumo::pack::testing
