/*
 * Keeps a D-Bus proxy to a service on the session bus and carries news both ways: the window's
 * input shape goes out, and the list of fullscreen monitors comes back and is turned into a
 * covered or uncovered report. start() needs a realized window and leads to on_proxy_ready, which
 * connects the proxy's signals. From then on shape events, property changes and changes of the
 * service's owner drive the work. The callback runs only when the covered state flips.
 */
#include "gtk/x11/shell_helper.hpp"

#include <X11/extensions/shape.h>

#include <cstdio>

#include "gtk/x11/x11_monitors.hpp"

namespace lumo::gtk {
namespace {

constexpr const char* bus_name = "app.lumo.PetPlayer.Shell";
constexpr const char* object_path = "/app/lumo/PetPlayer/Shell";
constexpr const char* interface_name = "app.lumo.PetPlayer.Shell";

}  // namespace

shell_helper::shell_helper(GtkWindow* pet, std::function<void(bool)> changed)
    : pet_(pet), changed_(std::move(changed)), cancellable_(g_cancellable_new()) {}

shell_helper::~shell_helper() {
  // A proxy request still under way holds a plain pointer to this object. Once cancelled, it
  // finishes without a proxy, and on_proxy_ready returns before it touches that pointer.
  g_cancellable_cancel(cancellable_.get());
  if (filtering_) gdk_window_remove_filter(nullptr, on_event, this);
}

void shell_helper::start() {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(pet_));
  GdkDisplay* gdk_display = gtk_widget_get_display(GTK_WIDGET(pet_));
  // Once the filter or the proxy is in place, a further call ends here, so neither is set up
  // twice.
  if (window == nullptr || !GDK_IS_X11_DISPLAY(gdk_display) || proxy_ || filtering_) return;
  display_ = GDK_DISPLAY_XDISPLAY(gdk_display);
  window_ = GDK_WINDOW_XID(window);
  int shape_error_base = 0;
  if (XShapeQueryExtension(display_, &shape_event_base_, &shape_error_base)) {
    XShapeSelectInput(display_, window_, ShapeNotifyMask);
    gdk_window_add_filter(nullptr, on_event, this);
    filtering_ = true;
  }
  // The proxy is created even when nobody owns the name, and the flag keeps the bus from launching
  // an owner. Whether the service runs is therefore asked separately, in answers().
  g_dbus_proxy_new_for_bus(G_BUS_TYPE_SESSION, G_DBUS_PROXY_FLAGS_DO_NOT_AUTO_START, nullptr,
                           bus_name, object_path, interface_name, cancellable_.get(),
                           on_proxy_ready, this);
}

void shell_helper::on_proxy_ready(GObject*, GAsyncResult* result, gpointer data) {
  error_slot error;
  GDBusProxy* proxy = g_dbus_proxy_new_for_bus_finish(result, error.out());
  // Cancelled with the window, or no session bus and so no shell to ask either.
  if (proxy == nullptr) return;
  auto* self = static_cast<shell_helper*>(data);
  // Takes over the reference that the finish call returned. It must be set before the steps below,
  // since answers(), send_input_shape() and reconsider() all read it.
  self->proxy_.reset(proxy);
  self->properties_changed_ =
      connect_signal(proxy, "g-properties-changed", G_CALLBACK(on_properties_changed), self);
  self->owner_changed_ =
      connect_signal(proxy, "notify::g-name-owner", G_CALLBACK(on_owner_changed), self);
  if (self->answers()) {
    std::fputs(
        "Lumo Pet Player: GNOME Shell's pet-player@lumo.app extension answers: the pet hides "
        "under a fullscreen window, and clicks around the character reach the window under it\n",
        stderr);
    // The signals tell only of later changes, so the present shape and fullscreen state are
    // brought up to date by hand.
    self->send_input_shape();
    self->reconsider();
    return;
  }
  // Only a GNOME session is told of the missing extension.
  g_dbus_connection_call(g_dbus_proxy_get_connection(proxy), "org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         g_variant_new("(s)", "org.gnome.Shell"), G_VARIANT_TYPE("(b)"),
                         G_DBUS_CALL_FLAGS_NONE, -1, self->cancellable_.get(), on_shell_asked,
                         self);
}

void shell_helper::on_shell_asked(GObject* bus, GAsyncResult* result, gpointer) {
  error_slot error;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out());
  // A failed call does not show whether the shell runs, so nothing is printed.
  if (reply == nullptr) return;
  gboolean gnome = FALSE;
  g_variant_get(reply, "(b)", &gnome);
  g_variant_unref(reply);
  if (!gnome) return;
  std::fputs(
      "Lumo Pet Player: GNOME Shell's pet-player@lumo.app extension does not answer: without it "
      "the pet stays over fullscreen Wayland windows and its whole square takes clicks (enable it "
      "with: gnome-extensions enable pet-player@lumo.app)\n",
      stderr);
}

// The owner is null while nobody holds the bus name, even though the proxy exists. proxy_ must be
// set, so callers that can run before it is ready test it first.
bool shell_helper::answers() const {
  owned_text owner(g_dbus_proxy_get_name_owner(proxy_.get()));
  return owner != nullptr;
}

void shell_helper::on_properties_changed(GDBusProxy*, GVariant*, GStrv, gpointer self) {
  static_cast<shell_helper*>(self)->reconsider();
}

// Enabled later, or disabled, or the shell restarted: what it knew of the pet is gone with it.
void shell_helper::on_owner_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<shell_helper*>(data);
  if (self->answers()) self->send_input_shape();
  // Without an owner reconsider() finds the pet uncovered, so a pet that was covered when the
  // service went away is reported uncovered again.
  self->reconsider();
}

GdkFilterReturn shell_helper::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  auto* self = static_cast<shell_helper*>(data);
  const XEvent* event = static_cast<const XEvent*>(xevent);
  // The filter sees the events of all windows, so the type is tested before the event is read as a
  // shape event. Changes to the bounding and clip shapes are passed over.
  if (event->type == self->shape_event_base_ + ShapeNotify) {
    const auto* shape = reinterpret_cast<const XShapeEvent*>(event);
    if (shape->window == self->window_ && shape->kind == ShapeInput) self->send_input_shape();
  }
  return GDK_FILTER_CONTINUE;
}

void shell_helper::send_input_shape() {
  // A shape event can arrive before the proxy is ready. That shape is not lost: on_proxy_ready
  // reads the current one from the server once the service answers.
  if (!proxy_ || !answers() || window_ == 0) return;
  GdkDisplay* gdk_display = gdk_x11_lookup_xdisplay(display_);
  // Without the trap, an X error from this request would end the program through GDK's error
  // handler.
  gdk_x11_display_error_trap_push(gdk_display);
  int count = 0;
  int ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display_, window_, ShapeInput, &count, &ordering);
  gdk_x11_display_error_trap_pop_ignored(gdk_display);
  GVariantBuilder shape;
  g_variant_builder_init(&shape, G_VARIANT_TYPE("a(iiii)"));
  for (int i = 0; i < count; ++i) {
    g_variant_builder_add(&shape, "(iiii)", static_cast<int>(rectangles[i].x),
                          static_cast<int>(rectangles[i].y), static_cast<int>(rectangles[i].width),
                          static_cast<int>(rectangles[i].height));
  }
  if (rectangles != nullptr) XFree(rectangles);
  // g_variant_new uses up the builder, so it needs no clearing. With no callback given, the reply
  // and any error are dropped.
  g_dbus_proxy_call(proxy_.get(), "SetInputShape",
                    g_variant_new("(ta(iiii))", static_cast<guint64>(window_), &shape),
                    G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

std::pair<int, int> shell_helper::pet_centre() const {
  if (covered_at_) return *covered_at_;
  GtkWidget* pet = GTK_WIDGET(pet_);
  const bridge::physical_position corner = window_physical_position(pet_);
  // The allocated size is in logical pixels and has to be scaled to match the corner: a pet 300
  // wide at x 100 with a scale of 2 has its centre at 100 + 300 * 2 / 2 = 400.
  const int scale = gtk_widget_get_scale_factor(pet);
  return {corner.x + gtk_widget_get_allocated_width(pet) * scale / 2,
          corner.y + gtk_widget_get_allocated_height(pet) * scale / 2};
}

// Hidden while the pet's centre lies on a monitor whose active window is fullscreen; X11's
// root window and the shell's stage share their coordinates.
void shell_helper::reconsider() {
  // Stays false when the proxy, its owner or the property is missing, or when the property has
  // another type, so a lack of news never counts as covered.
  bool covered = false;
  const auto [x, y] = pet_centre();
  if (proxy_ && answers()) {
    GVariant* monitors = g_dbus_proxy_get_cached_property(proxy_.get(), "FullscreenMonitors");
    if (monitors != nullptr && g_variant_is_of_type(monitors, G_VARIANT_TYPE("a(iiii)"))) {
      GVariantIter iter;
      g_variant_iter_init(&iter, monitors);
      int left = 0;
      int top = 0;
      int width = 0;
      int height = 0;
      while (g_variant_iter_next(&iter, "(iiii)", &left, &top, &width, &height)) {
        // The right and bottom edges are exclusive: with two monitors 1920 wide side by side, x
        // 1920 belongs to the second alone.
        if (x >= left && y >= top && x < left + width && y < top + height) covered = true;
      }
    }
    if (monitors != nullptr) g_variant_unref(monitors);
  }
  if (covered == covered_) return;
  // Both fields are set before the callback runs, because it may hide the window and bring on
  // another reconsider(), which then has to use the centre saved here. Uncovering clears it, and
  // the live position counts again.
  covered_at_ = covered ? std::optional(std::pair(x, y)) : std::nullopt;
  covered_ = covered;
  changed_(covered);
}

}  // namespace lumo::gtk
