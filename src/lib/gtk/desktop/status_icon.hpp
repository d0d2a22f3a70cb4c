#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "assets/window_icon.hpp"
#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The pet's icon in the desktop's status area (a StatusNotifierItem), the user's handle on a pet
// that is hidden or out of reach: its menu shows or hides the pet, opens the settings and quits,
// and a click on it (the host's primary action) shows the pet and opens or closes its panel. It
// carries the icon's pixels, as no theme holds the program's icon before it is installed.
// It shows only while the page's switch is on and the desktop runs a tray host; where there is
// none it shows nothing and says so once on standard error, and it appears when a tray host
// starts later (a panel that comes up after the pet at login).
class status_icon {
 public:
  struct actions {
    std::function<void(bool hidden)> set_pet_hidden;
    std::function<void()> open_settings;
    std::function<void()> toggle_panel;
    std::function<void()> quit;
  };

  status_icon(std::string icon_name, std::string title,
              std::span<const unsigned char, assets::window_icon_bytes> icon, actions act);
  ~status_icon();

  status_icon(const status_icon&) = delete;
  status_icon& operator=(const status_icon&) = delete;

  // The page's switch.
  void set_enabled(bool enabled);

  // Keeps the menu's show/hide item in step with the pet.
  void pet_hidden(bool hidden);

 private:
  struct shown_icon;

  void watch_for_tray();
  void reconsider();
  std::unique_ptr<shown_icon> make_icon();
  static void on_tray_appeared(GDBusConnection* bus, const gchar*, const gchar*, gpointer self);
  static void on_tray_vanished(GDBusConnection*, const gchar*, gpointer self);

  std::string icon_name_;
  std::string title_;
  std::span<const unsigned char, assets::window_icon_bytes> icon_;
  actions actions_;
  bool enabled_ = false;
  bool tray_present_ = false;
  bool said_no_tray_ = false;
  bool pet_hidden_ = false;
  guint tray_watch_ = 0;
  gobject_ptr<GDBusConnection> bus_;
  std::unique_ptr<shown_icon> shown_;
};

}  // namespace lumo::gtk
