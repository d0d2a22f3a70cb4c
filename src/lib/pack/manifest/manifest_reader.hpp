#pragma once

#include <string_view>

#include "pack/manifest/manifest.hpp"
#include "result.hpp"

namespace lumo::pack {

// Parses the bytes of manifest.json as one JSON object into a Manifest. A failure carries the
// reader's description of the fault, which ends with " at line L column C".
result<Manifest> read_manifest(std::string_view json);

}  // namespace lumo::pack
