/*
 * Builds the back end that was chosen and moves the event callbacks into it; only the X11 one is
 * also told why Wayland was passed over.
 */
#include <utility>

#include "gtk/wayland/layer_backend.hpp"
#include "gtk/window/window_backend.hpp"
#include "gtk/x11/x11_backend.hpp"

namespace lumo::gtk {

std::unique_ptr<window_backend> make_window_backend(const window_system_choice& choice,
                                                    GtkWindow* window,
                                                    window_system_events events) {
  if (choice.system == window_system::layer_shell) {
    return std::make_unique<layer_backend>(window, std::move(events));
  }
  return std::make_unique<x11_backend>(window, std::move(events), choice.why_not_wayland);
}

}  // namespace lumo::gtk
