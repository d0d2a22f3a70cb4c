#include "gtk/desktop/status_icon.hpp"

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "gtk/desktop/status_notifier_item.hpp"
#include "gtk/desktop/tray_icon_pixmaps.hpp"

namespace lumo::gtk {
namespace {

constexpr const char* tray_watcher = "org.kde.StatusNotifierWatcher";
constexpr const char* menu_path = "/MenuBar";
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

// The item and its menu, alive while the icon shows. The menu's server holds its entries; the
// connections to them go first.
struct status_icon::shown_icon {
  gobject_ptr<DbusmenuServer> menu;
  gobject_ptr<DbusmenuMenuitem> toggle;
  std::vector<signal_connection> chosen;
  std::unique_ptr<status_notifier_item> item;
};

status_icon::status_icon(std::string icon_name, std::string title,
                         std::span<const unsigned char, assets::window_icon_bytes> icon,
                         actions act)
    : icon_name_(std::move(icon_name)),
      title_(std::move(title)),
      icon_(icon),
      actions_(std::move(act)) {}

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
  if (shown_) {
    dbusmenu_menuitem_property_set(shown_->toggle.get(), DBUSMENU_MENUITEM_PROP_LABEL,
                                   hidden ? show_pet : hide_pet);
  }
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

void status_icon::on_tray_appeared(GDBusConnection* bus, const gchar*, const gchar*,
                                   gpointer self) {
  auto* icon = static_cast<status_icon*>(self);
  icon->bus_ = share(bus);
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

// A tray that restarts (its watcher's name goes and comes back) gets an item made anew, which
// registers with the new watcher.
void status_icon::reconsider() {
  const bool show = enabled_ && tray_present_;
  if (show == static_cast<bool>(shown_)) return;
  if (!show) {
    shown_.reset();
    // With its icon gone, a hidden pet would be out of every reach but the second start.
    if (pet_hidden_) actions_.set_pet_hidden(false);
    return;
  }
  shown_ = make_icon();
}

std::unique_ptr<status_icon::shown_icon> status_icon::make_icon() {
  auto made = std::make_unique<shown_icon>();
  gobject_ptr<DbusmenuMenuitem> root(dbusmenu_menuitem_new());
  auto add = [&](const char* label, GCallback chosen) {
    gobject_ptr<DbusmenuMenuitem> entry(dbusmenu_menuitem_new());
    dbusmenu_menuitem_property_set(entry.get(), DBUSMENU_MENUITEM_PROP_LABEL, label);
    dbusmenu_menuitem_child_append(root.get(), entry.get());
    made->chosen.push_back(
        connect_signal(entry.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, chosen, this));
    return entry.get();
  };
  made->toggle = share(add(pet_hidden_ ? show_pet : hide_pet,
                           G_CALLBACK(+[](DbusmenuMenuitem*, guint, gpointer self) {
                             auto* icon = static_cast<status_icon*>(self);
                             icon->actions_.set_pet_hidden(!icon->pet_hidden_);
                           })));
  add("設定…", G_CALLBACK(+[](DbusmenuMenuitem*, guint, gpointer self) {
        static_cast<status_icon*>(self)->actions_.open_settings();
      }));
  add("結束程式", G_CALLBACK(+[](DbusmenuMenuitem*, guint, gpointer self) {
        static_cast<status_icon*>(self)->actions_.quit();
      }));
  made->menu.reset(dbusmenu_server_new(menu_path));
  dbusmenu_server_set_root(made->menu.get(), root.get());

  // A host shows the named icon where its theme holds it, drawn for the panel's size; elsewhere
  // (run from a build folder) the name would leave the icon blank, and the pixels stand in.
  const bool themed = gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), icon_name_.c_str());
  made->item = std::make_unique<status_notifier_item>(
      bus_.get(),
      status_notifier_item::look{.id = icon_name_,
                                 .title = title_,
                                 .icon_name = themed ? icon_name_ : "",
                                 .icon_pixmaps = glib_ptr<GVariant, g_variant_unref>(
                                     g_variant_ref_sink(tray_icon_pixmaps(icon_))),
                                 .menu_path = menu_path},
      [this] { actions_.toggle_panel(); });
  return made;
}

}  // namespace lumo::gtk
