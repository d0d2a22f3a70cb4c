/*
 * Writes a ZIP archive byte by byte: the given entries first, then a chosen number of empty filler
 * entries, so that the count can pass the 65535 that the plain end record can hold. Each entry's
 * local header and data go to the file at once, while its central directory record gathers in
 * memory. Finishing appends that directory and the end records. The running byte count supplies
 * the offsets, so all entries must be added before the single finishing call.
 */
#include "many_entries_zip.hpp"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace lumo::pack::testing {
namespace {

// Appends the low width bytes of value, least significant first, as ZIP stores its numbers:
// 0x04034b50 with width 4 becomes 50 4b 03 04. Higher bytes are dropped without notice.
void put(std::string& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

constexpr std::uint64_t most_plain_entries = 0xFFFF;

// Writes the local entries as it goes and keeps the central directory to append at the end.
class archive_writer {
 public:
  explicit archive_writer(const std::filesystem::path& path) : out_(path, std::ios::binary) {
    if (!out_) throw std::runtime_error("cannot write " + path.string());
  }

  void add(const std::string& name, const std::string& data) {
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    std::string local;
    put(local, 0x04034b50, 4);
    put(local, 20, 2);
    put(local, 0, 2);  // flags
    put(local, 0, 2);  // stored
    put(local, 0, 4);  // time and date
    put(local, crc, 4);
    put(local, data.size(), 4);
    put(local, data.size(), 4);
    put(local, name.size(), 2);
    put(local, 0, 2);
    local += name;
    local += data;

    put(central_, 0x02014b50, 4);
    put(central_, 45, 2);
    put(central_, 20, 2);
    put(central_, 0, 2);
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
    // written_ does not yet include this entry's local part, so it is the offset where that part
    // starts. Raising it earlier would point the record past its own header.
    put(central_, written_, 4);
    central_ += name;

    out_ << local;
    written_ += local.size();
    ++count_;
  }

  void finish() {
    const std::uint64_t central_at = written_;
    std::string end;
    if (count_ > most_plain_entries) {
      const std::uint64_t zip64_end_at = central_at + central_.size();
      put(end, 0x06064b50, 4);
      // Counts what follows this field: 2 + 2 + 4 + 4 + 8 + 8 + 8 + 8 = 44.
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
    // Past the limit the field holds 0xFFFF, which sends a reader to the ZIP64 record for the real
    // count: 70000 entries give 65535 here.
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
    // Closing flushes what is still buffered, so a late write error shows in the state tested
    // next.
    out_.close();
    if (!out_) throw std::runtime_error("writing the archive failed");
  }

 private:
  std::ofstream out_;
  std::string central_;
  std::uint64_t written_ = 0;
  std::uint64_t count_ = 0;
};

}  // namespace

void write_many_entries_zip(const std::filesystem::path& path,
                            const std::vector<std::pair<std::string, std::string>>& entries,
                            std::uint64_t filler) {
  archive_writer writer(path);
  for (const auto& [name, data] : entries) writer.add(name, data);
  for (std::uint64_t i = 0; i < filler; ++i) writer.add("filler/" + std::to_string(i), "");
  writer.finish();
}

}  // namespace lumo::pack::testing
