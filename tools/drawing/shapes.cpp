/*
 * Builds regions as signed distance functions paired with bounding boxes. The basic shapes capture
 * their measures in a lambda, while rotated and intersected wrap the functions of existing shapes
 * and work out a new box. Basic boxes reach one pixel beyond the outline, so the soft edge that
 * canvas::paint draws there is not cut off.
 */
#include "drawing/shapes.hpp"

#include <limits>
#include <utility>

namespace lumo::drawing {
namespace {

// Projects p onto the line and clamps it to the ends. From (0, 0) to (10, 0), the point (13, 4) is
// clamped to the far end and lies 5 away. Equal ends leave t at 0, which avoids dividing by zero.
float segment_distance(vec2 p, vec2 a, vec2 b) {
  const vec2 ab = b - a;
  const float span = dot(ab, ab);
  const float t = span > 0 ? std::clamp(dot(p - a, ab) / span, 0.0f, 1.0f) : 0.0f;
  return length(p - (a + ab * t));
}

// Needs at least one point, as front() on an empty vector is undefined.
box points_bounds(const std::vector<vec2>& points) {
  box b{points.front().x, points.front().y, points.front().x, points.front().y};
  for (const vec2& p : points) b = united(b, box{p.x, p.y, p.x, p.y});
  return b;
}

}  // namespace

shape ellipse_shape(vec2 center, vec2 radii, float angle) {
  // Distance is the implicit function over its gradient: exact on the rim, which is
  // all the antialiasing looks at.
  auto distance = [center, radii](vec2 p) {
    const vec2 q{(p.x - center.x) / radii.x, (p.y - center.y) / radii.y};
    const float k = length(q);
    // At the centre the gradient has no direction and k would be a zero divisor, so the depth
    // there is given directly.
    if (k < 1e-6f) return -std::min(radii.x, radii.y);
    const vec2 gradient{q.x / (radii.x * k), q.y / (radii.y * k)};
    return (k - 1.0f) / length(gradient);
  };
  shape upright{distance, grown(box{center.x - radii.x, center.y - radii.y, center.x + radii.x,
                                    center.y + radii.y},
                                1)};
  return angle == 0 ? upright : rotated(std::move(upright), center, angle);
}

shape rectangle_shape(box area) {
  // The largest of the distances to the four edges: negative inside, exact outside the sides.
  auto distance = [area](vec2 p) {
    return std::max(std::max(area.min_x - p.x, p.x - area.max_x),
                    std::max(area.min_y - p.y, p.y - area.max_y));
  };
  return {distance, grown(area, 1)};
}

shape capsule_shape(vec2 from, vec2 to, float radius) {
  return stroke_shape({from, to}, radius * 2);
}

shape stroke_shape(std::vector<vec2> points, float width) {
  // A lone point is a segment of no length: a dot.
  if (points.size() == 1) points.push_back(points.front());
  // Must come before the lambda, which moves the points away.
  const box bounds = grown(points_bounds(points), width / 2 + 1);
  auto distance = [points = std::move(points), half = width / 2](vec2 p) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < points.size(); ++i) {
      nearest = std::min(nearest, segment_distance(p, points[i - 1], points[i]));
    }
    return nearest - half;
  };
  return {distance, bounds};
}

shape rotated(shape inner, vec2 pivot, float angle) {
  const box b = inner.bounds;
  box turned{};
  bool first = true;
  // The new box spans all four turned corners, so it holds the whole turned shape, often with room
  // to spare.
  for (vec2 corner : {vec2{b.min_x, b.min_y}, vec2{b.max_x, b.min_y}, vec2{b.min_x, b.max_y},
                      vec2{b.max_x, b.max_y}}) {
    const vec2 p = rotate_about(corner, pivot, angle);
    turned = first ? box{p.x, p.y, p.x, p.y} : united(turned, box{p.x, p.y, p.x, p.y});
    first = false;
  }
  auto distance = [inner = std::move(inner.distance), pivot, angle](vec2 p) {
    // Turning the point back gives the same distance as turning the shape, since rotation keeps
    // lengths.
    return inner(rotate_about(p, pivot, -angle));
  };
  return {distance, turned};
}

shape intersected(shape a, shape b) {
  const box bounds{
      std::max(a.bounds.min_x, b.bounds.min_x), std::max(a.bounds.min_y, b.bounds.min_y),
      std::min(a.bounds.max_x, b.bounds.max_x), std::min(a.bounds.max_y, b.bounds.max_y)};
  auto distance = [da = std::move(a.distance), db = std::move(b.distance)](vec2 p) {
    // The larger distance wins, so a point is inside only where both are negative.
    return std::max(da(p), db(p));
  };
  return {distance, bounds};
}

}  // namespace lumo::drawing
