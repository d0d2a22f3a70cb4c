/*
 * Scales the program's drawing to each tray size and packs the results into one D-Bus array, which
 * stays empty when no drawing can be made.
 */
#include "gtk/desktop/tray_icon_pixmaps.hpp"

#include "gtk/glib_ownership.hpp"
#include "gtk/window/window_icon.hpp"

namespace lumo::gtk {
namespace {

// One side of the icon: GdkPixbuf's RGBA rows, which may be padded, become the packed ARGB the
// item's hosts read.
GVariant* pixmap_of(GdkPixbuf* drawing, int side) {
  // With a drawing 32 wide, 64 % 32 is 0 and pixels double sharply, while 22 leaves a remainder
  // and is blended.
  const GdkInterpType how =
      side % assets::window_icon_side == 0 ? GDK_INTERP_NEAREST : GDK_INTERP_BILINEAR;
  gobject_ptr<GdkPixbuf> scaled(gdk_pixbuf_scale_simple(drawing, side, side, how));
  const guint8* pixels = gdk_pixbuf_read_pixels(scaled.get());
  const int stride = gdk_pixbuf_get_rowstride(scaled.get());
  GVariantBuilder argb;
  g_variant_builder_init(&argb, G_VARIANT_TYPE_BYTESTRING);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const guint8* pixel = pixels + y * stride + x * 4;
      // Alpha moves first: RGBA 10, 20, 30, 255 goes out as 255, 10, 20, 30, byte by byte, so the
      // machine's byte order plays no part.
      for (int channel : {3, 0, 1, 2}) g_variant_builder_add(&argb, "y", pixel[channel]);
    }
  }
  return g_variant_new("(ii@ay)", side, side, g_variant_builder_end(&argb));
}

}  // namespace

GVariant* tray_icon_pixmaps(std::span<const unsigned char, assets::window_icon_bytes> rgba) {
  GVariantBuilder pixmaps;
  g_variant_builder_init(&pixmaps, G_VARIANT_TYPE("a(iiay)"));
  auto drawing = default_window_icon(rgba);
  if (drawing) {
    for (int side : tray_icon_sides)
      g_variant_builder_add_value(&pixmaps, pixmap_of(drawing->get(), side));
  }
  return g_variant_builder_end(&pixmaps);
}

}  // namespace lumo::gtk
