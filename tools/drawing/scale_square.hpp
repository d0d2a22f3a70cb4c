#pragma once

#include <cstdint>
#include <span>

#include "drawing/image.hpp"

namespace lumo::drawing {

// Resamples a square RGBA picture (straight alpha, rows top to bottom) to `side` x `side` by
// averaging the area each output pixel covers, weighted by alpha so transparent pixels lend
// no colour to the edges. Whole-number enlargements keep every source pixel a sharp block.
image scale_square(std::span<const std::uint8_t> rgba, int source_side, int side);

}  // namespace lumo::drawing
