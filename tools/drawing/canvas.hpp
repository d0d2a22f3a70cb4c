#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/color.hpp"
#include "drawing/image.hpp"
#include "drawing/shapes.hpp"

namespace lumo::drawing {

// A transparent RGBA picture that shapes are painted onto, with antialiased edges.
class canvas {
 public:
  canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints the shape over what is there, in one colour or a colour per point.
  void paint(const shape& region, rgba color);
  void paint(const shape& region, const std::function<rgba(vec2)>& color_at);

  // Rows top to bottom, 4 bytes a pixel, straight alpha, as PNG wants them.
  std::vector<std::uint8_t> to_rgba8() const;
  image to_image() const { return {width_, height_, to_rgba8()}; }

 private:
  int width_;
  int height_;
  std::vector<float> premultiplied_;
};

}  // namespace lumo::drawing
