#include "record/damaged_stores.hpp"

#include <string_view>

#include "record/durable_file.hpp"

namespace lumo::record {
namespace {

constexpr std::string_view sqlite_header{"SQLite format 3\0", 16};
constexpr std::string_view store_extension = ".localstorage";

bool damaged(const std::filesystem::path& path) {
  std::optional<std::string> head = read_file_start(path, sqlite_header.size());
  // An empty file is a store SQLite has yet to write to; an unreadable one is left to WebKit.
  return head && !head->empty() && *head != sqlite_header;
}

}  // namespace

void keep_damaged_stores_aside(const std::filesystem::path& folder) {
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() != store_extension || !entry.is_regular_file(code)) continue;
    if (!damaged(path)) continue;
    keep_aside(path);
    // Its journal belongs to it and must not be played into the store that replaces it.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path companion = path;
      companion += suffix;
      if (std::filesystem::exists(companion, code)) keep_aside(companion);
    }
  }
}

}  // namespace lumo::record
