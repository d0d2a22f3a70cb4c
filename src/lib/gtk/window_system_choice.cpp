/*
 * Decides between the layer shell and X11 from two environment values and the names of the
 * compositor's globals, and words the decision for the user. The tests run from cheapest to
 * dearest, so the compositor is asked only when the values leave the choice open. Each fallback to
 * X11 within a Wayland session carries its reason, which the note later puts in brackets.
 */
#include "gtk/window_system_choice.hpp"

#include <wayland-client.h>

#include <string_view>

namespace lumo::gtk {
namespace {

constexpr std::string_view layer_shell_global = "zwlr_layer_shell_v1";

// An empty value counts as unset, just like a null one.
bool set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

window_system_choice choose_window_system(const char* requested, const char* wayland_display,
                                          const std::function<wayland_globals()>& globals) {
  // Without a Wayland display there is nothing to explain, so the reason stays empty.
  if (!set(wayland_display)) return {window_system::x11, ""};
  if (set(requested) && std::string_view(requested) == "x11") {
    return {window_system::x11, "LUMO_BACKEND=x11 asks for it"};
  }
  const wayland_globals offered = globals();
  if (!offered) {
    return {window_system::x11,
            "the Wayland display " + std::string(wayland_display) + " does not answer"};
  }
  if (!offered->contains(std::string(layer_shell_global))) {
    return {window_system::x11, "the compositor offers no layer shell"};
  }
  // KWin offers its own shell for Plasma's panels and no wlroots list of windows.
  const bool kwin = offered->contains("org_kde_plasma_shell") &&
                    !offered->contains("zwlr_foreign_toplevel_manager_v1");
  return {window_system::layer_shell, "", kwin};
}

std::string window_system_note(const window_system_choice& choice, bool on_xwayland) {
  if (choice.system == window_system::layer_shell) {
    return "Lumo Pet Player: running natively on Wayland, as a layer surface above every window";
  }
  // Running on X11 itself is the ordinary case and gets no line.
  if (!on_xwayland) return "";
  std::string why = choice.why_not_wayland.empty() ? "" : " (" + choice.why_not_wayland + ")";
  return "Lumo Pet Player: running through Xwayland" + why +
         ": a click around the character goes through to the window under it only where the "
         "compositor keeps the window's input shape (GNOME: with the program's extension); the "
         "pet takes the focus only while its panel is open";
}

wayland_globals ask_wayland_globals() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return std::nullopt;
  // Filled by the listener through its data pointer, so it has to stay alive until the roundtrip
  // is over.
  std::set<std::string> names;
  static const wl_registry_listener listener = {
      .global = [](void* data, wl_registry*, uint32_t, const char* interface,
                   uint32_t) { static_cast<std::set<std::string>*>(data)->insert(interface); },
      .global_remove = [](void*, wl_registry*, uint32_t) {},
  };
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &names);
  // The registry announces its globals as events; the roundtrip returns once the compositor has
  // handled the request, so by then the set is complete. A negative result means the connection
  // failed, and the partial set is discarded.
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  if (!answered) return std::nullopt;
  return names;
}

}  // namespace lumo::gtk
