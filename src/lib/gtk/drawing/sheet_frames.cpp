#include "gtk/drawing/sheet_frames.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gtk/glib_ownership.hpp"
#include "pack/pack_rules.hpp"

namespace lumo::gtk {
namespace {

constexpr int sheet_columns = static_cast<int>(pack::frames_per_row);

result<gobject_ptr<GdkPixbuf>> decode_png(const pack::entry_bytes& png) {
  gobject_ptr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
  error_slot failure;
  const bool written = gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), failure.out());
  // A loader must be closed whatever happened; the first failure is the one worth telling.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? failure.out() : nullptr);
  const bool decoded = written && closed;
  GdkPixbuf* pixbuf = decoded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
  if (pixbuf == nullptr) {
    std::string text = "sprite cannot be decoded: ";
    text += failure.message_or("no picture in it");
    return fail(std::move(text));
  }
  // The picture belongs to the loader, which goes here.
  return share(pixbuf);
}

// The whole sheet drawn at four times the box, as the style sheet scales it, so one frame fills
// the box exactly.
surface_ptr scaled_sheet(GdkPixbuf* pixbuf, int box_side, int scale) {
  const int side = sheet_columns * box_side * scale;
  surface_ptr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
  {
    owned_context cr(cairo_create(sheet.get()));
    cairo_scale(cr.get(), static_cast<double>(side) / gdk_pixbuf_get_width(pixbuf),
                static_cast<double>(side) / gdk_pixbuf_get_height(pixbuf));
    gdk_cairo_set_source_pixbuf(cr.get(), pixbuf, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(sheet.get());
  return sheet;
}

// The decoded picture is only needed until it is drawn at the box's scale.
result<surface_ptr> decoded_sheet(const pack::entry_bytes& png, int box_side, int scale) {
  auto pixbuf = decode_png(png);
  if (!pixbuf) return std::move(pixbuf).take_error();
  return scaled_sheet(pixbuf->get(), box_side, scale);
}

sprite::argb_image cut_frame(cairo_surface_t* sheet, int index, int box_side, int scale) {
  const int side = box_side * scale;
  const int left = (index % sheet_columns) * side;
  const int top = (index / sheet_columns) * side;
  const int stride = cairo_image_surface_get_stride(sheet);
  const unsigned char* data = cairo_image_surface_get_data(sheet);
  sprite::argb_image frame{side, side, std::vector<std::uint32_t>(std::size_t(side) * side)};
  for (int y = 0; y < side; ++y) {
    std::memcpy(&frame.pixels[std::size_t(y) * side],
                data + std::size_t(top + y) * stride + std::size_t(left) * 4,
                std::size_t(side) * 4);
  }
  return frame;
}

// The smallest rectangle that holds every pixel that is not fully clear; empty for a clear image.
cairo_rectangle_int_t drawn_bounds(const sprite::argb_image& image) {
  int left = image.width, top = image.height, right = 0, bottom = 0;
  for (int y = 0; y < image.height; ++y) {
    const std::uint32_t* row = &image.pixels[std::size_t(y) * image.width];
    for (int x = 0; x < image.width; ++x) {
      if (row[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  if (right <= left) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

surface_ptr to_surface(const sprite::argb_image& image, const cairo_rectangle_int_t& part,
                       int scale) {
  surface_ptr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.width, part.height));
  cairo_surface_flush(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < part.height; ++y) {
    std::memcpy(data + std::size_t(y) * stride,
                &image.pixels[std::size_t(part.y + y) * image.width + part.x],
                std::size_t(part.width) * 4);
  }
  cairo_surface_mark_dirty(surface.get());
  cairo_surface_set_device_scale(surface.get(), scale, scale);
  return surface;
}

}  // namespace

result<std::unique_ptr<sheet_frames>> sheet_frames::bake(const pack::entry_bytes& png,
                                                         const sprite::shadow_style& shadow,
                                                         int box_side, int scale) {
  auto baked = bake_frames(png, shadow, box_side, scale);
  // The bake's scratch pictures below the size glibc maps on its own go back to the system too,
  // from whichever thread's heap held them: a pet at rest kept them for good.
  malloc_trim(0);
  return baked;
}

result<std::unique_ptr<sheet_frames>> sheet_frames::bake_frames(const pack::entry_bytes& png,
                                                                const sprite::shadow_style& shadow,
                                                                int box_side, int scale) {
  auto sheet = decoded_sheet(png, box_side, scale);
  if (!sheet) return std::move(sheet).take_error();
  std::vector<sprite::argb_image> cut;
  for (int index = 0; index < sprite::frames_per_sheet; ++index) {
    cut.push_back(cut_frame(sheet->get(), index, box_side, scale));
  }
  auto frames = std::make_unique<sheet_frames>();
  frames->input_ = sprite::input_mask_of(cut, box_side, scale);
  frames->box_side_ = box_side;
  const double shadow_scale = static_cast<double>(scale) * box_side / bridge::natural_box_side;
  frames->shadow_margin_ =
      static_cast<double>(sprite::shadow_margin_pixels(shadow_scale)) / static_cast<double>(scale);
  // Each frame keeps only the part of its canvas that shows: the margin the shadow may reach is
  // mostly clear, and whole canvases held about four times the memory (4.2 MB a sheet at 160
  // against 1.1 to 1.3 MB for the sample pack's).
  for (std::size_t index = 0; index < frames->frames_.size(); ++index) {
    const sprite::argb_image canvas = sprite::bake_drop_shadow(cut[index], shadow, shadow_scale);
    const cairo_rectangle_int_t part = drawn_bounds(canvas);
    frames->frames_[index] = to_surface(canvas, part, scale);
    frames->offsets_[index] = {static_cast<double>(part.x) / scale,
                               static_cast<double>(part.y) / scale};
  }
  return frames;
}

}  // namespace lumo::gtk
