#pragma once

#include <string>

#include "result.hpp"

namespace lumo::pack {

// Loads the pack at `path` and gives its compact JSON text, or the loader's error text unchanged.
lumo::result<std::string> load_pack_json(const std::string& path);

}  // namespace lumo::pack
