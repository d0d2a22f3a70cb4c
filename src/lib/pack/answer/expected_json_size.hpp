#pragma once

#include <cstddef>
#include <string>

#include "pack/archive/pack_archive.hpp"
#include "pack/manifest/manifest.hpp"

namespace lumo::pack {

// An upper bound of the JSON text's length for this pack, from the sizes its central directory
// declares, so the text can be reserved once instead of growing by copies of itself.
std::size_t expected_json_size(const pack_archive& archive, const Manifest& manifest,
                               const std::string& display_name);

}  // namespace lumo::pack
