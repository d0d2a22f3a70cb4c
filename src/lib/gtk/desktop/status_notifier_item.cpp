#include "gtk/desktop/status_notifier_item.hpp"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace lumo::gtk {
namespace {

constexpr const char* item_interface = "org.kde.StatusNotifierItem";
constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* watcher = "org.kde.StatusNotifierWatcher";

constexpr const char* item_xml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* item_info() {
  // Parsed once and kept for the life of the process, as every item shares it.
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(item_xml, nullptr);
  return g_dbus_node_info_lookup_interface(node, item_interface);
}

// Every item of this process takes a name of its own, as the watcher tells items apart by it: an
// item made again after the tray went does not wait for the old one's name to be let go.
std::string next_item_name() {
  static int made = 0;
  return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

GVariant* no_pixmaps() { return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0); }

// The registration's answer matters only when it is a refusal, which leaves the item unseen.
void on_registered(GObject* bus, GAsyncResult* answer, gpointer) {
  error_slot error;
  glib_ptr<GVariant, g_variant_unref> done(
      g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), answer, error.out()));
  if (!done) {
    std::fprintf(stderr, "Lumo Pet Player: the tray did not take the status icon: %s\n",
                 error.message_or("no reason given"));
  }
}

// With its name taken, the item tells the watcher by it; the watcher then follows the name.
void on_name_acquired(GDBusConnection* bus, const gchar* name, gpointer) {
  g_dbus_connection_call(bus, watcher, "/StatusNotifierWatcher", watcher,
                         "RegisterStatusNotifierItem", g_variant_new("(s)", name), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, -1, nullptr, on_registered, nullptr);
}

}  // namespace

status_notifier_item::status_notifier_item(GDBusConnection* bus, look item_look,
                                           std::function<void()> activate)
    : bus_(share(bus)), look_(std::move(item_look)), activate_(std::move(activate)) {
  static const GDBusInterfaceVTable calls = {on_method, on_property, nullptr, {}};
  error_slot error;
  registration_ = g_dbus_connection_register_object(bus, item_path, item_info(), &calls, this,
                                                    nullptr, error.out());
  if (registration_ == 0) {
    std::fprintf(stderr, "Lumo Pet Player: no status icon: %s\n",
                 error.message_or("its object could not be served"));
    return;
  }
  name_ = g_bus_own_name_on_connection(bus, next_item_name().c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                       on_name_acquired, nullptr, nullptr, nullptr);
}

status_notifier_item::~status_notifier_item() {
  // Letting go of the name is what tells the watcher the item is gone.
  if (name_ != 0) g_bus_unown_name(name_);
  if (registration_ != 0) g_dbus_connection_unregister_object(bus_.get(), registration_);
}

void status_notifier_item::on_method(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* method, GVariant*,
                                     GDBusMethodInvocation* invocation, gpointer self) {
  // The host draws the menu it reads at Menu itself, so ContextMenu asks for nothing more; a
  // middle click and the wheel have no job on a pet's icon.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (g_strcmp0(method, "Activate") == 0) static_cast<status_notifier_item*>(self)->activate_();
}

GVariant* status_notifier_item::on_property(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar* name, GError**,
                                            gpointer self) {
  const look& item = static_cast<status_notifier_item*>(self)->look_;
  const std::string property = name;
  if (property == "Category") return g_variant_new_string("ApplicationStatus");
  if (property == "Id") return g_variant_new_string(item.id.c_str());
  if (property == "Title") return g_variant_new_string(item.title.c_str());
  if (property == "Status") return g_variant_new_string("Active");
  if (property == "WindowId") return g_variant_new_int32(0);
  if (property == "IconName") return g_variant_new_string(item.icon_name.c_str());
  // GDBus takes the reference it is given of a value that is not floating.
  if (property == "IconPixmap") return g_variant_ref(item.icon_pixmaps.get());
  if (property == "ToolTip") {
    return g_variant_new("(s@a(iiay)ss)", "", no_pixmaps(), item.title.c_str(), "");
  }
  if (property == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  if (property == "Menu") return g_variant_new_object_path(item.menu_path.c_str());
  if (g_str_has_suffix(name, "Pixmap")) return no_pixmaps();
  // The theme path, the overlay and the attention icons and movie: none.
  return g_variant_new_string("");
}

}  // namespace lumo::gtk
