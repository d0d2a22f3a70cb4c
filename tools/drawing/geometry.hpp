#pragma once

#include <algorithm>
#include <cmath>

namespace lumo::drawing {

// A point or offset in frame pixels; y grows downwards, as in the image.
struct vec2 {
  float x = 0;
  float y = 0;
};

inline vec2 operator+(vec2 a, vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline vec2 operator-(vec2 a, vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline vec2 operator*(vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float dot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(vec2 a) { return std::sqrt(dot(a, a)); }

// Turns a point about a pivot; positive angles turn clockwise on screen.
inline vec2 rotate_about(vec2 point, vec2 pivot, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const vec2 d = point - pivot;
  return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

// An axis-aligned rectangle, min inclusive, max exclusive.
struct box {
  float min_x = 0;
  float min_y = 0;
  float max_x = 0;
  float max_y = 0;
};

inline box grown(box b, float margin) {
  return {b.min_x - margin, b.min_y - margin, b.max_x + margin, b.max_y + margin};
}

inline box united(box a, box b) {
  return {std::min(a.min_x, b.min_x), std::min(a.min_y, b.min_y), std::max(a.max_x, b.max_x),
          std::max(a.max_y, b.max_y)};
}

}  // namespace lumo::drawing
