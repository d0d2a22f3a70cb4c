#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

namespace lumo::bench {

// The ids of the pack's custom actions: four of the largest sprite an action may have make the
// largest total the action sprites of one pack may reach.
inline constexpr std::array<const char*, 4> max_size_pack_action_ids = {"wave", "jump", "spin",
                                                                        "nap"};

// Writes a pack with four state sprites of `state_size` bytes and four custom actions with
// sprites of `action_size` bytes, each a 1024 × 1024 PNG header followed by random filler, stored
// or deflated.
void write_max_size_pack(const std::filesystem::path& path, std::size_t state_size,
                         std::size_t action_size, bool deflated);

}  // namespace lumo::bench
