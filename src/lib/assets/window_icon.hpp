#pragma once

#include <cstddef>
#include <span>

namespace lumo::assets {

inline constexpr int window_icon_side = 32;
inline constexpr std::size_t window_icon_bytes = 32 * 32 * 4;

// The application's default window icon: 8-bit RGBA, rows top to bottom; generated from
// the drawing in icons/.
std::span<const unsigned char, window_icon_bytes> window_icon_rgba();

}  // namespace lumo::assets
