#include "gtk/x11/keyboard_focus.hpp"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "gtk/x11/window_properties.hpp"

namespace lumo::gtk {

keyboard_focus::keyboard_focus(GtkWindow* pet)
    : pet_(pet),
      display_(GDK_DISPLAY_XDISPLAY(gtk_widget_get_display(GTK_WIDGET(pet)))),
      root_(GDK_WINDOW_XID(gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(pet))))),
      active_atom_(gdk_x11_get_xatom_by_name_for_display(gtk_widget_get_display(GTK_WIDGET(pet)),
                                                         "_NET_ACTIVE_WINDOW")) {
  const Window active = active_window(display_);
  if (active != 0 && !ours(display_, active)) last_user_window_ = active;
  GdkWindow* root = gdk_screen_get_root_window(gtk_widget_get_screen(GTK_WIDGET(pet_)));
  // Through GDK, so that the events GDK itself asks of the root window stay selected.
  gdk_window_set_events(
      root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
  gdk_window_add_filter(nullptr, on_event, this);
  realized_ = connect_signal(pet_, "realize", G_CALLBACK(on_realize), this);
  focused_ = connect_signal(pet_, "focus-in-event", G_CALLBACK(on_focus_in), this);
}

keyboard_focus::~keyboard_focus() { gdk_window_remove_filter(nullptr, on_event, this); }

void keyboard_focus::allow(bool allowed) {
  if (allowed == allowed_) return;
  allowed_ = allowed;
  gtk_window_set_accept_focus(pet_, allowed);
  offer_take_focus(allowed);
  if (!allowed && holds_keyboard()) give_back();
}

GdkFilterReturn keyboard_focus::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<keyboard_focus*>(data);
  const XEvent* event = static_cast<const XEvent*>(xevent);
  if (event->type == PropertyNotify && event->xproperty.window == self->root_ &&
      event->xproperty.atom == self->active_atom_) {
    const Window active = active_window(self->display_);
    if (active != 0 && !ours(self->display_, active)) self->last_user_window_ = active;
    if (!self->allowed_ && self->holds_keyboard()) self->give_back();
  }
  return GDK_FILTER_CONTINUE;
}

// A window manager may still be giving the keyboard as the pet stops taking it: a right click
// that closes the panel focuses the window that took it a moment before.
gboolean keyboard_focus::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  auto* focus = static_cast<keyboard_focus*>(self);
  if (!focus->allowed_) focus->give_back();
  return FALSE;
}

// GDK offers WM_TAKE_FOCUS when it makes the window; a window that takes no keyboard yet loses it
// before the window manager first sees the window.
void keyboard_focus::on_realize(GtkWidget*, gpointer self) {
  auto* focus = static_cast<keyboard_focus*>(self);
  if (!focus->allowed_) focus->offer_take_focus(false);
}

// Window managers read the protocols again when they change, as they do the input hint.
void keyboard_focus::offer_take_focus(bool offered) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(pet_));
  if (window == nullptr) return;
  const Window xid = GDK_WINDOW_XID(window);
  const Atom take_focus =
      gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(window), "WM_TAKE_FOCUS");
  Atom* listed = nullptr;
  int count = 0;
  std::vector<Atom> protocols;
  if (XGetWMProtocols(display_, xid, &listed, &count) != 0) {
    protocols.assign(listed, listed + count);
    XFree(listed);
  }
  std::erase(protocols, take_focus);
  if (offered) protocols.push_back(take_focus);
  XSetWMProtocols(display_, xid, protocols.data(), static_cast<int>(protocols.size()));
}

bool keyboard_focus::holds_keyboard() const {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(pet_));
  if (window == nullptr) return false;
  return gtk_window_has_toplevel_focus(pet_) || active_window(display_) == GDK_WINDOW_XID(window);
}

// The window the user last worked in where it is still there, or else the topmost one.
Window keyboard_focus::user_window() const {
  if (last_user_window_ != 0 && ordinary(display_, last_user_window_)) return last_user_window_;
  const Atom stacking_atom = gdk_x11_get_xatom_by_name_for_display(
      gdk_x11_lookup_xdisplay(display_), "_NET_CLIENT_LIST_STACKING");
  const auto stacking = read_items(display_, root_, stacking_atom, XA_WINDOW);
  for (auto above = stacking.rbegin(); above != stacking.rend(); ++above) {
    const auto window = static_cast<Window>(*above);
    if (!ours(display_, window) && ordinary(display_, window)) return window;
  }
  return 0;
}

// Asked as a pager asks on the user's behalf, which no window manager's focus stealing
// prevention holds back. With no window to go to, the keyboard goes nowhere rather than to the
// closed pet.
void keyboard_focus::give_back() {
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  const Window target = user_window();
  if (target == 0) {
    gdk_x11_display_error_trap_push(gdk_display);
    // Now, never at the user's last event: the window manager may have focused the pet since.
    XSetInputFocus(display_, None, RevertToNone, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
    return;
  }
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = target;
  message.message_type = active_atom_;
  message.format = 32;
  message.data.l[0] = 2;  // from a pager
  message.data.l[1] = static_cast<long>(gdk_x11_display_get_user_time(gdk_display));
  message.data.l[2] = static_cast<long>(GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(pet_))));
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask,
             reinterpret_cast<XEvent*>(&message));
  XFlush(display_);
}

}  // namespace lumo::gtk
