/*
 * Wraps the static RGBA pixels in a pixbuf without copying them, so the memory behind the span
 * must outlive the icon; a null pixbuf becomes a failure.
 */
#include "gtk/window/window_icon.hpp"

namespace lumo::gtk {

result<gobject_ptr<GdkPixbuf>> default_window_icon(
    std::span<const unsigned char, assets::window_icon_bytes> rgba) {
  owned_bytes bytes(g_bytes_new_static(rgba.data(), rgba.size()));
  gobject_ptr<GdkPixbuf> icon(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, assets::window_icon_side,
                                assets::window_icon_side, assets::window_icon_side * 4));
  if (!icon) return fail("the default window icon could not be made");
  return icon;
}

}  // namespace lumo::gtk
