#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace lumo::gtk::foreign_toplevel {

// The client side of wlroots' foreign toplevel management (version 3), which lists the other
// programs' windows with their state and outputs. Debian packages no description of it for
// wayland-scanner, so its interfaces are written out here; only what the fullscreen watch uses
// has a name.
extern const wl_interface manager_interface;
extern const wl_interface handle_interface;

inline constexpr const char* manager_name = "zwlr_foreign_toplevel_manager_v1";
inline constexpr std::uint32_t version = 3;

// The values of a handle's state array.
enum state : std::uint32_t { maximized = 0, minimized = 1, activated = 2, fullscreen = 3 };

struct manager_listener {
  void (*toplevel)(void* data, wl_proxy* manager, wl_proxy* handle);
  void (*finished)(void* data, wl_proxy* manager);
};

struct handle_listener {
  void (*title)(void* data, wl_proxy* handle, const char* title);
  void (*app_id)(void* data, wl_proxy* handle, const char* app_id);
  void (*output_enter)(void* data, wl_proxy* handle, wl_output* output);
  void (*output_leave)(void* data, wl_proxy* handle, wl_output* output);
  void (*state)(void* data, wl_proxy* handle, wl_array* state);
  void (*done)(void* data, wl_proxy* handle);
  void (*closed)(void* data, wl_proxy* handle);
  void (*parent)(void* data, wl_proxy* handle, wl_proxy* parent);
};

// Tells the compositor the handle is no longer wanted, and frees it.
void destroy_handle(wl_proxy* handle);
// Asks the compositor to stop sending toplevels; it answers with `finished`.
void stop(wl_proxy* manager);

}  // namespace lumo::gtk::foreign_toplevel
