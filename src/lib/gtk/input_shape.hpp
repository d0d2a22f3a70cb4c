#pragma once

#include <memory>
#include <optional>

#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"
#include "gtk/sheet_frames.hpp"

namespace lumo::gtk {

// Which part of the window takes the pointer: where the page asks for it, only the pixels the
// character covers in any frame of the sheet on show, so presses, clicks, wheel turns and
// hovering everywhere else reach what lies under the pet. The window system gets a new shape
// only when the sheet, its mirror, its place or the page's wish changes, never per frame.
class input_shape {
 public:
  explicit input_shape(GtkWidget* window);

  input_shape(const input_shape&) = delete;
  input_shape& operator=(const input_shape&) = delete;

  // Follows what the page declared and the sheet the host shows for it (none when it draws
  // nothing, in which case the whole window takes the pointer).
  void follow(const bridge::sprite_declaration& declaration,
              std::shared_ptr<const sheet_frames> sheet);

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

  GtkWidget* window_;
  // None while the whole window takes the pointer.
  std::optional<character_area> applied_;
};

}  // namespace lumo::gtk
