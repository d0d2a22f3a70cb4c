#pragma once

#include <cstdint>
#include <optional>

namespace lumo::pack {

// The number of entries that the end-of-central-directory record of the ZIP archive open on
// `fd` declares, taken from the ZIP64 record when the archive has one; read without touching the
// central directory itself. Nothing when no record is found: the archive reader then describes
// what is wrong.
std::optional<std::uint64_t> declared_entry_count(int fd);

}  // namespace lumo::pack
