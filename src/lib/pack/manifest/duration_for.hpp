#pragma once

#include <cstdint>
#include <string>

#include "pack/manifest/manifest.hpp"

namespace lumo::pack {

// The manifest's loop length for the state when it is a playable duration, else the default.
std::uint64_t duration_for(const Manifest& manifest, const std::string& state,
                           std::uint64_t default_ms);

}  // namespace lumo::pack
