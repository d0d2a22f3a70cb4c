#pragma once

#include "drawing/canvas.hpp"
#include "drawing/color.hpp"
#include "drawing/geometry.hpp"
#include "drawing/image.hpp"
#include "drawing/shapes.hpp"

// The sample is drawn with the tools' shared drawing kit, named here as its own.
namespace lumo::sample {

using drawing::box;
using drawing::canvas;
using drawing::capsule_shape;
using drawing::ellipse_shape;
using drawing::grown;
using drawing::hex;
using drawing::image;
using drawing::intersected;
using drawing::mix;
using drawing::rgba;
using drawing::rotate_about;
using drawing::rotated;
using drawing::shape;
using drawing::stroke_shape;
using drawing::united;
using drawing::vec2;

}  // namespace lumo::sample
