#pragma once

#include <cstdint>
#include <vector>

#include "result.hpp"
#include "sheet.hpp"

namespace lumo::sample {

// The image as an 8-bit RGBA PNG file.
result<std::vector<std::uint8_t>> encode_png(const image& picture);

}  // namespace lumo::sample
