#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <list>

#include "gtk/gtk_compat.hpp"

struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace lumo::gtk {

// KWin's list of windows (KDE's plasma window management), with each window's state and place
// in the layout. KWin offers it only to programs that an installed desktop entry names with
// `X-KDE-Wayland-Interfaces=org_kde_plasma_window_management`.
class plasma_window_list {
 public:
  static constexpr const char* global_name = "org_kde_plasma_window_management";

  // `changed` is called whenever a window's state or place changes, or one comes or goes.
  explicit plasma_window_list(std::function<void()> changed);
  ~plasma_window_list();

  plasma_window_list(const plasma_window_list&) = delete;
  plasma_window_list& operator=(const plasma_window_list&) = delete;

  void bind(wl_registry* registry, uint32_t name, uint32_t version);
  bool bound() const { return manager_ != nullptr; }
  // Whether the active window is fullscreen with its centre on this part of the layout.
  bool active_fullscreen_on(const GdkRectangle& area) const;

 private:
  struct window {
    plasma_window_list* list = nullptr;
    org_kde_plasma_window* proxy = nullptr;
    uint32_t state = 0;
    GdkRectangle geometry{};
  };

  void follow(org_kde_plasma_window* proxy);
  void forget(window* gone);

  std::function<void()> changed_;
  org_kde_plasma_window_management* manager_ = nullptr;
  std::list<window> windows_;
};

}  // namespace lumo::gtk
