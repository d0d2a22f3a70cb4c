#pragma once

#include <string>

#include "pack/loaded_pack.hpp"
#include "result.hpp"

namespace lumo::pack {

// Opens the pack at `path`, tests its manifest, sprites and custom actions in a fixed order and
// gives the loaded pack, or the text of the first fault. The file is closed either way.
result<LoadedPack> load_lumopack(const std::string& path);

}  // namespace lumo::pack
