/*
 * Builds a ZIP archive as a program does when it cannot go back in its output: each local header
 * leaves the CRC-32 and sizes at zero, and a data descriptor behind the data supplies them.
 * Central directory records with the true values gather alongside and are appended after the last
 * entry, followed by the end record. The result is held in memory and written to the file in one
 * go.
 */
#include "streamed_zip.hpp"

#include <zlib.h>

#include <cstdint>

#include "zip_patch.hpp"

namespace lumo::pack::testing {
namespace {

void put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// Bit 3 of the flags tells a reader that the CRC-32 and sizes follow the data. The local header
// and the central record both carry it.
constexpr std::uint16_t data_descriptor_flag = 0x08;

}  // namespace

void write_streamed_zip(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string out;
  std::string central;
  for (const auto& [name, data] : entries) {
    // Taken before this entry adds anything, so it marks the local header: 0 for the first entry.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    const auto size = static_cast<std::uint32_t>(data.size());
    put(out, 0x04034b50, 4);
    put(out, 20, 2);
    put(out, data_descriptor_flag, 2);
    put(out, 0, 2);  // stored
    put(out, 0, 4);  // time and date
    put(out, 0, 4);  // CRC-32, in the descriptor
    put(out, 0, 4);  // compressed size, in the descriptor
    put(out, 0, 4);  // size, in the descriptor
    put(out, static_cast<std::uint32_t>(name.size()), 2);
    put(out, 0, 2);
    out += name;
    out += data;
    put(out, 0x08074b50, 4);
    put(out, crc, 4);
    // Stored data is not compressed, so the compressed and plain sizes are the same number.
    put(out, size, 4);
    put(out, size, 4);

    put(central, 0x02014b50, 4);
    put(central, 20, 2);
    put(central, 20, 2);
    put(central, data_descriptor_flag, 2);
    put(central, 0, 2);
    put(central, 0, 4);
    put(central, crc, 4);
    put(central, size, 4);
    put(central, size, 4);
    put(central, static_cast<std::uint32_t>(name.size()), 2);
    put(central, 0, 2);  // extra field
    put(central, 0, 2);  // comment
    put(central, 0, 2);  // disk
    put(central, 0, 2);  // internal attributes
    put(central, 0, 4);  // external attributes
    put(central, offset, 4);
    central += name;
  }
  // Must be taken before the directory is appended, or it would give the directory's end.
  const auto central_offset = static_cast<std::uint32_t>(out.size());
  out += central;
  put(out, 0x06054b50, 4);
  put(out, 0, 2);
  put(out, 0, 2);
  put(out, static_cast<std::uint32_t>(entries.size()), 2);
  put(out, static_cast<std::uint32_t>(entries.size()), 2);
  put(out, static_cast<std::uint32_t>(central.size()), 4);
  put(out, central_offset, 4);
  put(out, 0, 2);
  write_file(path, out);
}

}  // namespace lumo::pack::testing
