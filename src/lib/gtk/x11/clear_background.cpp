#include "gtk/x11/clear_background.hpp"

#include <gdk/gdkx.h>

namespace lumo::gtk {

// GDK turns a background with any transparency into "no background", and for such a window
// the X server leaves newly exposed parts undefined: when the window grows, the compositor
// shows whatever the server's memory held (often black or grey) until the page's next frame
// arrives. Pixel 0 of a visual with an alpha channel is fully transparent, so the server
// clears the grown part to it instead. GDK may set its own background again (on mapping or
// reshaping), so this is applied right before each resize, where the grown part appears.
void keep_background_clear(GtkWindow* window) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface == nullptr || !GDK_IS_X11_WINDOW(surface)) return;
  // Only a visual with an alpha channel (32 bits over 24 of colour) has a transparent pixel.
  if (gdk_visual_get_depth(gdk_window_get_visual(surface)) != 32) return;
  XSetWindowBackground(GDK_WINDOW_XDISPLAY(surface), GDK_WINDOW_XID(surface), 0);
}

}  // namespace lumo::gtk
