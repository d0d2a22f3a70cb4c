#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// The pet's icon in the desktop's status area (a StatusNotifierItem), the user's handle on a pet
// that is hidden or out of reach: its menu shows or hides the pet, opens the settings and quits.
// It shows only while the page's switch is on and the desktop runs a tray host; where there is
// none it shows nothing and says so once on standard error, and it appears when a tray host
// starts later (a panel that comes up after the pet at login).
class status_icon {
 public:
  struct actions {
    std::function<void(bool hidden)> set_pet_hidden;
    std::function<void()> open_settings;
    std::function<void()> quit;
  };

  status_icon(std::string icon_name, std::string title, actions act);
  ~status_icon();

  status_icon(const status_icon&) = delete;
  status_icon& operator=(const status_icon&) = delete;

  // The page's switch.
  void set_enabled(bool enabled);

  // Keeps the menu's show/hide item in step with the pet.
  void pet_hidden(bool hidden);

 private:
  struct indicator;

  void watch_for_tray();
  void reconsider();
  static void on_tray_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
  static void on_tray_vanished(GDBusConnection*, const gchar*, gpointer self);

  std::string icon_name_;
  std::string title_;
  actions actions_;
  bool enabled_ = false;
  bool tray_present_ = false;
  bool said_no_tray_ = false;
  bool pet_hidden_ = false;
  guint tray_watch_ = 0;
  std::unique_ptr<indicator> shown_;
};

}  // namespace lumo::gtk
