#pragma once

#include <functional>
#include <string>

#include "gtk/glib_ownership.hpp"
#include "gtk/gtk_compat.hpp"

namespace lumo::gtk {

// One icon in the desktop's status area, served on the session bus as a tray host reads it
// (org.kde.StatusNotifierItem): it takes a name of its own, answers at /StatusNotifierItem and
// registers with the tray's watcher, which shows it until the item goes. Its menu is served
// apart, at `menu_path` on the same connection (com.canonical.dbusmenu), and the host draws it.
class status_notifier_item {
 public:
  struct look {
    std::string id;
    std::string title;
    // Empty where no icon theme holds the program's icon; the pixels are shown then.
    std::string icon_name;
    // a(iiay), as IconPixmap carries it.
    glib_ptr<GVariant, g_variant_unref> icon_pixmaps;
    std::string menu_path;
  };

  // `activate` runs on the host's primary action, a left click in most hosts.
  status_notifier_item(GDBusConnection* bus, look item_look, std::function<void()> activate);
  ~status_notifier_item();

  status_notifier_item(const status_notifier_item&) = delete;
  status_notifier_item& operator=(const status_notifier_item&) = delete;

 private:
  static void on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                        const gchar* method, GVariant*, GDBusMethodInvocation* invocation,
                        gpointer self);
  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* name, GError**, gpointer self);

  gobject_ptr<GDBusConnection> bus_;
  look look_;
  std::function<void()> activate_;
  guint registration_ = 0;
  guint name_ = 0;
};

}  // namespace lumo::gtk
