#pragma once

#include <gdk/gdkx.h>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// Whether the pet's X11 window may have the keyboard. Taking none, it offers neither of the two
// ways a window manager focuses a window (the input hint and the WM_TAKE_FOCUS protocol), so no
// window manager makes it the active window: not when it maps, nor on a click or a drag, nor
// when another window closes or leaves fullscreen. Given the keyboard while it takes none (made so
// while it has it, or focused by a window manager a moment late), it hands the keyboard back to
// the window the user last worked in.
class keyboard_focus {
 public:
  explicit keyboard_focus(GtkWindow* pet);
  ~keyboard_focus();

  keyboard_focus(const keyboard_focus&) = delete;
  keyboard_focus& operator=(const keyboard_focus&) = delete;

  void allow(bool allowed);

 private:
  static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent*, gpointer self);
  static void on_realize(GtkWidget* window, gpointer self);
  static gboolean on_focus_in(GtkWidget* window, GdkEvent* event, gpointer self);
  void offer_take_focus(bool offered);
  bool holds_keyboard() const;
  Window user_window() const;
  void give_back();

  GtkWindow* pet_;
  Display* display_;
  Window root_;
  Atom active_atom_;
  bool allowed_ = true;
  // The window that was last active before the pet, 0 until one was.
  Window last_user_window_ = 0;
  signal_connection realized_;
  signal_connection focused_;
};

}  // namespace lumo::gtk
