#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "result.hpp"

namespace lumo::record {

// Replaces the file with the text so that a crash, a kill or a power cut at any moment leaves
// either the old file or the new one, whole: the text goes to a new file beside it, is synced,
// renamed over the old one, and the folder is synced. The folder is created when missing. A
// failure leaves the old file as it was and gives write_failure_text's reason.
result<void> replace_file_durably(const std::filesystem::path& path, std::string_view text);

// The file's first `bytes` bytes (all of a shorter file), or nothing when it is missing or
// unreadable.
std::optional<std::string> read_file_start(const std::filesystem::path& path, std::size_t bytes);

// The whole file, or nothing when it is missing, unreadable or longer than `most_bytes`.
std::optional<std::string> read_small_file(const std::filesystem::path& path,
                                           std::size_t most_bytes);

// Renames a file that cannot be used to "<name>.damaged-<seconds since 1970>", so that nothing
// writes over it and the user can still look at it; gives whether it was renamed.
bool keep_aside(const std::filesystem::path& path);

}  // namespace lumo::record
