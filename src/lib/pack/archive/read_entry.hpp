#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pack/archive/pack_archive.hpp"
#include "pack/entry_bytes.hpp"
#include "result.hpp"

namespace lumo::pack {

// The uncompressed bytes of the entry stored under exactly `name`, never more than `limit` of them.
result<entry_bytes> read_entry(const pack_archive& archive, const std::string& name,
                               std::uint64_t limit);

// Nothing when the archive holds no entry of that name; otherwise read_entry with the state-sprite
// limit, failures included.
result<std::optional<entry_bytes>> read_optional_entry(const pack_archive& archive,
                                                       const std::string& name);

// The uncompressed size the central directory declares for the entry, when the entry exists.
std::optional<std::uint64_t> declared_size(const pack_archive& archive, const std::string& name);

}  // namespace lumo::pack
