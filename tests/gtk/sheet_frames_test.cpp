/*
 * Checks that baked sprite frames are trimmed to what they draw and still land in the right place.
 * A sheet is drawn with cairo, encoded to PNG bytes in memory and baked at the scale under test.
 * One frame is then painted at its reported offset onto a blank canvas as large as the box plus
 * its shadow margins, and single pixels of that canvas are compared. The whole path runs once at
 * scale 1 and once at scale 2.
 */
#include "gtk/drawing/sheet_frames.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gtk/cairo_ownership.hpp"

namespace lumo::gtk {
namespace {

constexpr int sheet_side = 1024;
constexpr int cell_side = 256;

// A sheet whose frame 5 holds one opaque red square, 64 sheet pixels wide at (96, 96) in its
// cell, and whose other frames are clear.
pack::entry_bytes sheet_with_one_square() {
  surface_ptr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheet_side, sheet_side));
  {
    owned_context cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 1, 0, 0);
    // The sheet is 1024 / 256 = 4 cells wide, so the cell at column 1, row 1 is frame 1 * 4 + 1 =
    // 5, counting from 0.
    cairo_rectangle(cr.get(), cell_side + 96, cell_side + 96, 64, 64);
    cairo_fill(cr.get());
  }
  pack::entry_bytes png;
  cairo_surface_write_to_png_stream(
      sheet.get(),
      [](void* into, const unsigned char* data, unsigned int length) {
        // Cairo hands over the PNG in pieces, so each one is appended to those before it.
        auto& bytes = *static_cast<pack::entry_bytes*>(into);
        bytes.insert(bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  return png;
}

std::uint32_t pixel_at(cairo_surface_t* surface, int x, int y) {
  // Pending drawing must reach the image memory before it is read directly. Rows are a stride
  // apart, which may be more than width * 4. The value comes back as a native-endian word with
  // alpha in its top 8 bits, so opaque red is 0xFFFF0000.
  cairo_surface_flush(surface);
  std::uint32_t pixel;
  std::memcpy(
      &pixel,
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4,
      4);
  return pixel;
}

class sheet_frames_test : public testing::TestWithParam<int> {};

// Frames keep only their drawn part; painted at their offset they land where the whole canvas
// around the box would have put them.
TEST_P(sheet_frames_test, a_frame_painted_at_its_offset_lands_where_its_canvas_would) {
  const int scale = GetParam();
  auto frames = sheet_frames::bake(sheet_with_one_square(), sprite::normal_shadow, 160, scale);
  ASSERT_TRUE(frames) << frames.error_text();
  const sheet_frames& baked = **frames;
  const double margin = baked.shadow_margin();
  const int canvas_side = static_cast<int>((160 + 2 * margin) * scale);

  cairo_surface_t* square = baked.frame(5);
  EXPECT_LT(cairo_image_surface_get_width(square), canvas_side);
  EXPECT_LT(cairo_image_surface_get_height(square), canvas_side);
  EXPECT_EQ(cairo_image_surface_get_width(baked.frame(0)), 0) << "a clear frame keeps nothing";

  surface_ptr canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas_side, canvas_side));
  // With the device scale set, the offset below is given in logical pixels at either scale.
  cairo_surface_set_device_scale(canvas.get(), scale, scale);
  {
    owned_context cr(cairo_create(canvas.get()));
    cairo_set_source_surface(cr.get(), square, baked.frame_offset(5).x, baked.frame_offset(5).y);
    cairo_paint(cr.get());
  }
  // The square covers box pixels 60 to 100 (96 to 160 of 256, at 160 / 256).
  const auto device = [&](double logical) { return static_cast<int>((margin + logical) * scale); };
  // 61 and 99 lie one logical pixel inside the square's edges at 60 and 100, clear of blending
  // there; 101 lies just below it, where only shadow may show.
  EXPECT_EQ(pixel_at(canvas.get(), device(61), device(61)), 0xFFFF0000u);
  EXPECT_EQ(pixel_at(canvas.get(), device(99), device(99)), 0xFFFF0000u);
  EXPECT_NE(pixel_at(canvas.get(), device(80), device(101)), 0xFFFF0000u);
  EXPECT_NE(pixel_at(canvas.get(), device(80), device(101)) >> 24, 0u) << "its shadow is below";
  EXPECT_EQ(pixel_at(canvas.get(), device(15), device(80)) >> 24, 0u) << "nothing far left of it";
}

INSTANTIATE_TEST_SUITE_P(scales, sheet_frames_test, testing::Values(1, 2));

}  // namespace
}  // namespace lumo::gtk
