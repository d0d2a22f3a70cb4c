/*
 * Builds a pixbuf over uncopied static pixels; the pixbuf keeps its own reference to the bytes, so
 * the local one is dropped, and the caller owns the result.
 */
#include "gtk/window_icon.hpp"

namespace lumo::gtk {

result<GdkPixbuf*> default_window_icon(
    std::span<const unsigned char, assets::window_icon_bytes> rgba) {
  GBytes* bytes = g_bytes_new_static(rgba.data(), rgba.size());
  GdkPixbuf* icon =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, assets::window_icon_side,
                                assets::window_icon_side, assets::window_icon_side * 4);
  g_bytes_unref(bytes);
  if (icon == nullptr) return fail("the default window icon could not be made");
  return icon;
}

}  // namespace lumo::gtk
