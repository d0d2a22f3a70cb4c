#pragma once

#include <memory>
#include <optional>

#include "bridge/window_services.hpp"
#include "gtk/drawing/sheet_frames.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The window's shape. Which part takes the pointer: where the page asks for it, only the pixels
// the character covers in any frame of the sheet on show, so presses, clicks, wheel turns and
// hovering everywhere else reach what lies under the pet. Without a compositing manager the
// transparent pixels would show black, so the window is then also cut to that same part (hard
// edges, no shadow), and whole again once a compositor runs. The window system gets a new shape
// only when the sheet, its mirror, its place, the page's wish, the compositing or the window's
// size changes, never per frame.
class window_shape {
 public:
  explicit window_shape(GtkWidget* window);

  window_shape(const window_shape&) = delete;
  window_shape& operator=(const window_shape&) = delete;

  // Follows what the page declared and the sheet the host shows for it (none when it draws
  // nothing, in which case the whole window takes the pointer).
  void follow(const bridge::sprite_declaration& declaration,
              std::shared_ptr<const sheet_frames> sheet);

  // Sets the shape there is once more, for a window manager that lost it with a new frame.
  void cut_again();

 private:
  struct character_area {
    // Held so that a sheet baked later at the same address is never mistaken for this one.
    std::shared_ptr<const sheet_frames> sheet;
    bool mirrored = false;
    int x = 0;
    int y = 0;

    bool operator==(const character_area&) const = default;
  };

  void apply(std::optional<character_area> area);
  void cut_to_shape();
  static void on_composited_changed(GdkScreen* screen, gpointer self);
  static gboolean on_configure(GtkWidget* window, GdkEventConfigure* event, gpointer self);

  GtkWidget* window_;
  bool composited_ = true;
  // None while the whole window takes the pointer.
  std::optional<character_area> applied_;
  // The window's size as the window system last told it, logical pixels; 0 before it did.
  int width_ = 0;
  int height_ = 0;
  signal_connection composited_changed_;
  // Its own reference: the owner may let go of the window, which GTK destroys first, before this.
  gobject_ptr<GtkWidget> window_reference_;
  signal_connection configured_;
};

}  // namespace lumo::gtk
