#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "result.hpp"

namespace lumo::record {

// The page's stored texts by their keys, in the page's order.
using record_entries = std::vector<std::pair<std::string, std::string>>;

// The longest record file read back; the page's record is a few kilobytes.
inline constexpr std::size_t most_record_bytes = 1 << 20;

// A durable copy of what the page keeps in its storage: a JSON object of texts in one small file,
// replaced whole on every save. The page's own storage is lazy and can lose its file (a full disk
// at start, a kill within the moment after a change); this copy is what the user's choices come
// back from.
class saved_record {
 public:
  explicit saved_record(std::filesystem::path path);

  // The entries last saved, or nothing when there is no copy. A copy that is not a JSON object
  // of texts is kept aside and counts as none.
  std::optional<record_entries> read() const;

  // Replaces the copy with these entries; a failure keeps the old copy whole and gives the reason.
  result<void> save(const record_entries& entries) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lumo::record
