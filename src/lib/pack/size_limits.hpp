#pragma once

#include <cstddef>
#include <cstdint>

namespace lumo::pack {

// Upper bounds in bytes; a size equal to the bound is accepted.
inline constexpr std::uint64_t manifest_limit = 1048576;
inline constexpr std::uint64_t state_sprite_limit = 33554432;
inline constexpr std::uint64_t action_sprite_limit = 16777216;
inline constexpr std::uint64_t action_sprites_total_limit = 67108864;

// Entries an archive's central directory may list. Far above any real pack, which needs a few
// dozen, and above archives of tens of thousands of files; far below the millions whose table
// alone would take the loader seconds and gigabytes to build.
inline constexpr std::uint64_t most_archive_entries = 100000;

// Custom actions one pack may bring.
inline constexpr std::size_t most_custom_actions = 20;

}  // namespace lumo::pack
