#pragma once

#include <cstdint>

namespace lumo::drawing {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct rgba {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// An opaque colour from 0xRRGGBB, at the given opacity.
constexpr rgba hex(std::uint32_t rgb, float alpha = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

constexpr rgba mix(rgba a, rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace lumo::drawing
