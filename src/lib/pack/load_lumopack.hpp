#pragma once

#include <optional>
#include <string>

#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::pack {

// Opens the pack at `path`, tests its manifest, sprites and custom actions in a fixed order and
// gives the loaded pack, or the text of the first fault. The file is closed either way. Given a
// reference prefix, each sprite is written as that prefix and its number and its PNG file is kept.
result<LoadedPack> load_lumopack(const std::string& path,
                                 const std::optional<std::string>& reference_prefix = std::nullopt);

}  // namespace lumo::pack
