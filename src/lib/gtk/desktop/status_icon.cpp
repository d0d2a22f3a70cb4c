#include "gtk/desktop/status_icon.hpp"

#include <libayatana-appindicator/app-indicator.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace lumo::gtk {
namespace {

constexpr const char* tray_watcher = "org.kde.StatusNotifierWatcher";
constexpr const char* show_pet = "顯示角色";
constexpr const char* hide_pet = "隱藏角色";

// Whether a session bus can be reached without GLib launching one of its own for this display.
bool session_bus_known() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::path(g_get_user_runtime_dir()) / "bus", ignored);
}

void say_no_tray(const char* why) {
  std::fprintf(stderr, "Lumo Pet Player: no status icon: %s\n", why);
}

}  // namespace

// The indicator and its menu, alive while the icon shows.
struct status_icon::indicator {
  gobject_ptr<AppIndicator> icon;
  GtkWidget* toggle = nullptr;
  signal_connection toggled;
  signal_connection settings;
  signal_connection quit;
};

status_icon::status_icon(std::string icon_name, std::string title, actions act)
    : icon_name_(std::move(icon_name)), title_(std::move(title)), actions_(std::move(act)) {}

status_icon::~status_icon() {
  shown_.reset();
  if (tray_watch_ != 0) g_bus_unwatch_name(tray_watch_);
}

void status_icon::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_ && tray_watch_ == 0) watch_for_tray();
  reconsider();
}

void status_icon::pet_hidden(bool hidden) {
  pet_hidden_ = hidden;
  if (shown_) gtk_menu_item_set_label(GTK_MENU_ITEM(shown_->toggle), hidden ? show_pet : hide_pet);
}

void status_icon::watch_for_tray() {
  if (!session_bus_known()) {
    if (!said_no_tray_) say_no_tray("the session has no message bus");
    said_no_tray_ = true;
    return;
  }
  tray_watch_ = g_bus_watch_name(G_BUS_TYPE_SESSION, tray_watcher, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                 on_tray_appeared, on_tray_vanished, this, nullptr);
}

void status_icon::on_tray_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
  auto* icon = static_cast<status_icon*>(self);
  icon->tray_present_ = true;
  icon->reconsider();
}

void status_icon::on_tray_vanished(GDBusConnection*, const gchar*, gpointer self) {
  auto* icon = static_cast<status_icon*>(self);
  icon->tray_present_ = false;
  if (icon->enabled_ && !icon->said_no_tray_) say_no_tray("the desktop runs no tray host");
  icon->said_no_tray_ = true;
  icon->reconsider();
}

void status_icon::reconsider() {
  const bool show = enabled_ && tray_present_;
  if (show == static_cast<bool>(shown_)) return;
  if (!show) {
    shown_.reset();
    // With its icon gone, a hidden pet would be out of every reach but the second start.
    if (pet_hidden_) actions_.set_pet_hidden(false);
    return;
  }
  auto made = std::make_unique<indicator>();
  made->icon.reset(app_indicator_new(icon_name_.c_str(), icon_name_.c_str(),
                                     APP_INDICATOR_CATEGORY_APPLICATION_STATUS));
  app_indicator_set_title(made->icon.get(), title_.c_str());
  GtkWidget* menu = gtk_menu_new();
  made->toggle = gtk_menu_item_new_with_label(pet_hidden_ ? show_pet : hide_pet);
  GtkWidget* settings = gtk_menu_item_new_with_label("設定…");
  GtkWidget* quit = gtk_menu_item_new_with_label("結束程式");
  for (GtkWidget* item : {made->toggle, settings, quit}) {
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);
  made->toggled =
      connect_signal(made->toggle, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
                       auto* icon = static_cast<status_icon*>(self);
                       icon->actions_.set_pet_hidden(!icon->pet_hidden_);
                     }),
                     this);
  made->settings =
      connect_signal(settings, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
                       static_cast<status_icon*>(self)->actions_.open_settings();
                     }),
                     this);
  made->quit = connect_signal(quit, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer self) {
                                static_cast<status_icon*>(self)->actions_.quit();
                              }),
                              this);
  app_indicator_set_menu(made->icon.get(), GTK_MENU(menu));
  app_indicator_set_status(made->icon.get(), APP_INDICATOR_STATUS_ACTIVE);
  shown_ = std::move(made);
}

}  // namespace lumo::gtk
