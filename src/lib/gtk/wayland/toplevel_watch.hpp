#pragma once

#include <wayland-client.h>

#include <functional>
#include <list>
#include <set>

#include "gtk/gtk_compat.hpp"
#include "gtk/wayland/plasma_window_list.hpp"

namespace lumo::gtk {

// Tells when the active window on the pet's output is fullscreen, and when that ends, from the
// compositor's list of other programs' windows: wlroots' foreign toplevel management (sway,
// Hyprland, labwc, river and the other wlroots desktops), or KWin's plasma window management. A
// compositor that offers neither is named once on standard error, and the pet is never reported
// covered.
class toplevel_watch {
 public:
  // `pet_monitor` gives the monitor that holds the pet now.
  toplevel_watch(std::function<GdkMonitor*()> pet_monitor,
                 std::function<void(bool covered)> changed);
  ~toplevel_watch();

  toplevel_watch(const toplevel_watch&) = delete;
  toplevel_watch& operator=(const toplevel_watch&) = delete;

  void start(GdkDisplay* display);
  // Weighs again who covers the pet, as after it moved to another output.
  void reconsider();

 private:
  struct toplevel {
    toplevel_watch* watch = nullptr;
    wl_proxy* handle = nullptr;
    // What the compositor last said, and what it is saying until its `done`.
    bool activated = false;
    bool fullscreen = false;
    std::set<wl_output*> outputs;
    bool pending_activated = false;
    bool pending_fullscreen = false;
    std::set<wl_output*> pending_outputs;
  };

  static void on_global(void* self, wl_registry* registry, uint32_t name, const char* interface,
                        uint32_t version);
  static void on_listed(void* self, wl_callback* callback, uint32_t);
  static void on_toplevel(void* self, wl_proxy* manager, wl_proxy* handle);
  static void on_finished(void* self, wl_proxy* manager);
  static void on_output_enter(void* window, wl_proxy* handle, wl_output* output);
  static void on_output_leave(void* window, wl_proxy* handle, wl_output* output);
  static void on_state(void* window, wl_proxy* handle, wl_array* state);
  static void on_done(void* window, wl_proxy* handle);
  static void on_closed(void* window, wl_proxy* handle);

  std::function<GdkMonitor*()> pet_monitor_;
  std::function<void(bool)> changed_;
  wl_registry* registry_ = nullptr;
  wl_callback* listed_ = nullptr;
  wl_proxy* manager_ = nullptr;
  std::list<toplevel> toplevels_;
  plasma_window_list plasma_windows_;
  bool covered_ = false;
};

}  // namespace lumo::gtk
