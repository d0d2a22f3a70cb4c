/*
 * Changes chosen header bytes of a finished ZIP archive. Each patch reads the whole file into a
 * string, finds its target from the end record (and, for an entry, through the central directory),
 * overwrites bytes in place and writes the file back. The length never changes, so the offsets
 * stored in the archive stay valid.
 */
#include "zip_patch.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumo::pack::testing {
namespace {

constexpr std::uint32_t end_record_signature = 0x06054b50;
constexpr std::uint32_t central_signature = 0x02014b50;

// Reads a little-endian number of up to four bytes, highest byte first: 50 4b 05 06 gives
// 0x06054b50. Reading past the end throws, through at().
std::uint32_t get(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  }
  return value;
}

void put(std::string& bytes, std::size_t at, int width, std::uint32_t value) {
  for (int i = 0; i < width; ++i) {
    bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>(value >> (8 * i));
  }
}

std::size_t end_record(const std::string& bytes) {
  // Searches backwards because a comment may follow the record, which is 22 bytes without one. In
  // a 100-byte file the first offset tried is 78; offset 0 is still tried before the loop ends.
  for (std::size_t at = bytes.size() - 22 + 1; at-- > 0;) {
    if (get(bytes, at, 4) == end_record_signature) return at;
  }
  throw std::runtime_error("no end-of-central-directory record");
}

struct field_place {
  std::size_t central;
  std::size_t local;
  int width;
};

// Central offsets are two higher than local ones, because a central header has the two-byte
// "version made by" ahead of the fields both share.
field_place place_of(entry_field field) {
  switch (field) {
    case entry_field::flags:
      return {8, 6, 2};
    case entry_field::method:
      return {10, 8, 2};
    case entry_field::crc:
      return {16, 14, 4};
    case entry_field::uncompressed_size:
      return {24, 22, 4};
  }
  throw std::logic_error("unknown field");
}

struct header_offsets {
  std::size_t central;
  std::size_t local;
};

header_offsets find_entry(const std::string& bytes, const std::string& name) {
  const std::size_t eocd = end_record(bytes);
  std::size_t at = get(bytes, eocd + 16, 4);
  for (std::uint32_t i = 0; i < get(bytes, eocd + 10, 2); ++i) {
    if (get(bytes, at, 4) != central_signature) throw std::runtime_error("bad central header");
    const std::size_t name_length = get(bytes, at + 28, 2);
    // The length check matters at the end of the file, where compare() sees fewer bytes than the
    // header claims. With duplicate names the first entry wins.
    if (bytes.compare(at + 46, name_length, name) == 0 && name_length == name.size()) {
      return {at, get(bytes, at + 42, 4)};
    }
    // Steps over the fixed 46 bytes, name, extra field and comment: a 5-byte name with neither of
    // the others puts the next header 51 bytes on.
    at += 46 + name_length + get(bytes, at + 30, 2) + get(bytes, at + 32, 2);
  }
  throw std::runtime_error("no entry " + name);
}

}  // namespace

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void patch_entry(const std::filesystem::path& archive, const std::string& name, entry_field field,
                 std::uint32_t value) {
  std::string bytes = read_file(archive);
  const header_offsets headers = find_entry(bytes, name);
  const field_place place = place_of(field);
  put(bytes, headers.central + place.central, place.width, value);
  put(bytes, headers.local + place.local, place.width, value);
  write_file(archive, bytes);
}

std::uint32_t entry_value(const std::filesystem::path& archive, const std::string& name,
                          entry_field field) {
  const std::string bytes = read_file(archive);
  const field_place place = place_of(field);
  return get(bytes, find_entry(bytes, name).central + place.central, place.width);
}

void damage_local_header(const std::filesystem::path& archive, const std::string& name) {
  std::string bytes = read_file(archive);
  // Offset 28 holds the extra field's length. The claim of 65535 bytes overruns the file only if
  // fewer than that follow the name.
  put(bytes, find_entry(bytes, name).local + 28, 2, 0xFFFF);
  write_file(archive, bytes);
}

void set_disk_number(const std::filesystem::path& archive, std::uint16_t disk) {
  std::string bytes = read_file(archive);
  const std::size_t eocd = end_record(bytes);
  // Offset 4 is this disk's number, offset 6 the disk where the central directory starts; both get
  // the same value.
  put(bytes, eocd + 4, 2, disk);
  put(bytes, eocd + 6, 2, disk);
  write_file(archive, bytes);
}

}  // namespace lumo::pack::testing
