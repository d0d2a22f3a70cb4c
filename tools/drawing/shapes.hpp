#pragma once

#include <functional>
#include <vector>

#include "drawing/geometry.hpp"

namespace lumo::drawing {

// A filled region given by its signed distance (negative inside, in pixels) and a box that
// holds every point where the distance is below one pixel.
struct shape {
  std::function<float(vec2)> distance;
  box bounds;
};

// An ellipse with radii along its own axes, turned clockwise by angle radians.
shape ellipse_shape(vec2 center, vec2 radii, float angle = 0);

// The axis-aligned rectangle, edges included where they cut through a pixel.
shape rectangle_shape(box area);

// A segment thickened by radius: a pill, or a disc when both ends meet.
shape capsule_shape(vec2 from, vec2 to, float radius);

// A polyline of at least one point drawn with round joins and caps at the given pen width.
shape stroke_shape(std::vector<vec2> points, float width);

// The shape turned clockwise about pivot.
shape rotated(shape inner, vec2 pivot, float angle);

// The part that both shapes cover.
shape intersected(shape a, shape b);

}  // namespace lumo::drawing
