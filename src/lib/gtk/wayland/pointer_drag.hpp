#pragma once

#include <functional>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// A drag of a window that the compositor will not move itself (a layer surface): while the
// primary button stays down, the window follows the pointer. The compositor keeps sending the
// pointer's moves to the window that took the press until the button comes up, in coordinates of
// the window where the compositor shows it; each says how far the pointer is from the point of
// the window it took hold of.
class pointer_drag {
 public:
  // `follow` gets that distance, from where the compositor shows the window, and where the
  // pointer is in it, logical pixels; `ended` is called once the button is up.
  pointer_drag(std::function<void(int dx, int dy, double x, double y)> follow,
               std::function<void()> ended);

  pointer_drag(const pointer_drag&) = delete;
  pointer_drag& operator=(const pointer_drag&) = delete;

  // Starts a drag of the window under the pointer; ignored while one runs or when the primary
  // button is not held.
  void start(GtkWindow* window, GtkWidget* view);

 private:
  void follow_pointer();
  static gboolean on_motion(GtkWidget* view, GdkEventMotion* event, gpointer self);
  static gboolean on_release(GtkWidget* view, GdkEventButton* event, gpointer self);

  std::function<void(int, int, double, double)> follow_;
  std::function<void()> ended_;
  GtkWindow* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  GdkDevice* pointer_ = nullptr;
  double hold_x_ = 0;
  double hold_y_ = 0;
  bool running_ = false;
  signal_connection motion_;
  signal_connection release_;
};

}  // namespace lumo::gtk
