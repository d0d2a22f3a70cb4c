#include "gtk/x11/switcher_hint.hpp"

#include <gdk/gdkx.h>

namespace lumo::gtk {

void skip_switcher(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  if (gdk_window == nullptr || !GDK_IS_X11_WINDOW(gdk_window)) return;
  GdkDisplay* display = gdk_window_get_display(gdk_window);
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  // A mapped window's state belongs to the window manager: it is changed by asking it, as GDK
  // does for the taskbar and pager hints.
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = GDK_WINDOW_XID(gdk_window);
  message.message_type = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE");
  message.format = 32;
  message.data.l[0] = 1;  // add
  message.data.l[1] = static_cast<long>(
      gdk_x11_get_xatom_by_name_for_display(display, "_KDE_NET_WM_STATE_SKIP_SWITCHER"));
  message.data.l[3] = 1;  // from an application
  XSendEvent(xdisplay,
             GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(gdk_window))), False,
             SubstructureRedirectMask | SubstructureNotifyMask,
             reinterpret_cast<XEvent*>(&message));
}

}  // namespace lumo::gtk
