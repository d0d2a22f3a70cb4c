#pragma once

#include <string>

#include "pack/loaded_pack.hpp"

namespace lumo::tools {

// A few lines for a pack author: names, which sprites the pack has and their sizes, loop lengths
// and custom actions.
std::string pack_summary(const pack::LoadedPack& pack);

}  // namespace lumo::tools
