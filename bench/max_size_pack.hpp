#pragma once

#include <cstddef>
#include <filesystem>

namespace lumo::bench {

// Writes a pack with four state sprites of `state_size` bytes and four custom actions with
// sprites of `action_size` bytes, each a 1024 × 1024 PNG header followed by random filler, stored
// or deflated.
void write_max_size_pack(const std::filesystem::path& path, std::size_t state_size,
                         std::size_t action_size, bool deflated);

}  // namespace lumo::bench
