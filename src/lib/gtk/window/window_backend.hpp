#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.hpp"
#include "bridge/window_services.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// What the window system tells the pet window on its own.
struct window_system_events {
  // The window may stand somewhere else: the window manager placed it, a move took effect, or a
  // drag went a step.
  std::function<void()> moved;
  std::function<void()> monitors_changed;
  // The active window on the pet's monitor went fullscreen (true), or that ended (false).
  std::function<void(bool covered)> covered;
};

// Where the pet's window system differs: how the window is made to float above the others, how
// it is placed and moved, which monitors there are, how a drag runs, whether it may take the
// keyboard, and how fullscreen windows are seen. X11 (also through Xwayland) and Wayland's layer
// shell each implement it; everything else about the window is the same on both.
class window_backend {
 public:
  virtual ~window_backend() = default;

  // Gives the window what it needs before it is first shown: stacking, hints, when it is focused
  // and where it first stands.
  virtual void prepare(const app::window_config& config) = 0;
  // Starts following the desktop once the window is shown, focusing it where it is focused when
  // created.
  virtual void start() = 0;

  // The window's top-left corner, physical pixels.
  virtual bridge::physical_position position() = 0;
  // Moves the window's top-left corner, logical pixels.
  virtual void move(int x, int y) = 0;
  // Called right before the program resizes the window, with its new size, logical pixels.
  virtual void before_resize(int width, int height) = 0;
  virtual std::vector<bridge::monitor_info> monitors() = 0;
  virtual std::optional<bridge::monitor_info> primary_monitor() = 0;

  // Lets the user move the window with the pointer while the primary button is held; the page's
  // press ends as the drag starts. Ignored while one runs.
  virtual void drag(GtkWidget* view) = 0;
  virtual void set_all_workspaces(bool enabled) = 0;
  // Whether the window may have the keyboard: only while the whole window takes the pointer (its
  // panel open, or no character), never while only the character does.
  virtual void allow_keyboard(bool allowed) = 0;
  // The user asked for the window (its icon's 設定…, a second start): it is focused as soon as it
  // may have the keyboard, at once if it may now.
  virtual void focus_when_allowed() = 0;

  // Hides the shown window, and shows it again where it stood; each says whether it did.
  virtual bool hide() = 0;
  virtual bool show() = 0;
};

// Which back end runs, chosen once at start, and why the X11 one runs in a Wayland session
// (empty in an X11 session).
enum class window_system { x11, layer_shell };

struct window_system_choice {
  window_system system = window_system::x11;
  std::string why_not_wayland;
  // Natively under KWin, which shows its list of windows only to programs a desktop entry names.
  bool name_to_kwin = false;
};

std::unique_ptr<window_backend> make_window_backend(const window_system_choice& choice,
                                                    GtkWindow* window, window_system_events events);

}  // namespace lumo::gtk
