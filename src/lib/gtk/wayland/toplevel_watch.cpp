/*
 * Decides whether an active fullscreen window covers the pet's output and reports each change of
 * that answer. start() asks for the registry, and on_global() binds the window lists that the
 * compositor offers. Events of a wlroots window gather in the pending fields of its entry until
 * on_done() makes them current; KWin's windows are kept by `plasma_windows_`. Both sources end in
 * reconsider(), which weighs them together against the pet's present monitor.
 */
#include "gtk/wayland/toplevel_watch.hpp"

#include <gdk/gdkwayland.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "gtk/wayland/foreign_toplevel_protocol.hpp"

namespace lumo::gtk {
namespace {

// libwayland reads the listener as an array of function pointers indexed by event, so the struct
// may hold nothing else and must keep the protocol's order. It must also outlive the proxy, as
// only its address is kept.
template <typename listener>
void listen(wl_proxy* proxy, const listener& callbacks, void* data) {
  wl_proxy_add_listener(proxy, reinterpret_cast<void (**)(void)>(const_cast<listener*>(&callbacks)),
                        data);
}

}  // namespace

toplevel_watch::toplevel_watch(std::function<GdkMonitor*()> pet_monitor,
                               std::function<void(bool)> changed)
    : pet_monitor_(std::move(pet_monitor)),
      changed_(std::move(changed)),
      plasma_windows_([this] { reconsider(); }) {}

toplevel_watch::~toplevel_watch() {
  // Proxies hold this object or its entries as listener data, so all of them go here; `listed_` is
  // still set only when the sync was not answered yet. The KWin list cleans up in its own
  // destructor.
  for (toplevel& window : toplevels_) foreign_toplevel::destroy_handle(window.handle);
  if (manager_ != nullptr) wl_proxy_destroy(manager_);
  if (listed_ != nullptr) wl_callback_destroy(listed_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
}

// The registry and the list travel on GDK's own connection and queue, so their events arrive on
// the main loop with GDK's, and the outputs they name are GDK's own.
void toplevel_watch::start(GdkDisplay* display) {
  // A second call changes nothing, and on a display other than Wayland no list is bound, so the
  // pet counts as uncovered.
  if (registry_ != nullptr || !GDK_IS_WAYLAND_DISPLAY(display)) return;
  static const wl_registry_listener listener = {
      .global = on_global, .global_remove = [](void*, wl_registry*, uint32_t) {}};
  wl_display* connection = gdk_wayland_display_get_wl_display(display);
  registry_ = wl_display_get_registry(connection);
  wl_registry_add_listener(registry_, &listener, this);
  // The compositor lists every global before it answers this.
  static const wl_callback_listener listed = {.done = on_listed};
  listed_ = wl_display_sync(connection);
  wl_callback_add_listener(listed_, &listed, this);
}

void toplevel_watch::on_global(void* self, wl_registry* registry, uint32_t name,
                               const char* interface, uint32_t version) {
  auto* watch = static_cast<toplevel_watch*>(self);
  if (std::string_view(interface) == plasma_window_list::global_name) {
    watch->plasma_windows_.bind(registry, name, version);
    return;
  }
  // The first manager bound is kept; a further global of that name is passed over.
  if (watch->manager_ != nullptr || std::string_view(interface) != foreign_toplevel::manager_name) {
    return;
  }
  watch->manager_ =
      static_cast<wl_proxy*>(wl_registry_bind(registry, name, &foreign_toplevel::manager_interface,
                                              std::min(version, foreign_toplevel::version)));
  static const foreign_toplevel::manager_listener listener = {.toplevel = on_toplevel,
                                                              .finished = on_finished};
  listen(watch->manager_, listener, watch);
}

void toplevel_watch::on_listed(void* self, wl_callback* callback, uint32_t) {
  auto* watch = static_cast<toplevel_watch*>(self);
  // The answer comes once. Clearing the field keeps the destructor from destroying the callback a
  // second time.
  wl_callback_destroy(callback);
  watch->listed_ = nullptr;
  if (watch->manager_ == nullptr && !watch->plasma_windows_.bound()) {
    std::fputs(
        "Lumo Pet Player: the compositor does not list other windows "
        "(zwlr_foreign_toplevel_manager_v1, or org_kde_plasma_window_management for programs "
        "its desktop entry names): the pet cannot hide under a fullscreen window and stays "
        "shown\n",
        stderr);
  }
}

void toplevel_watch::on_toplevel(void* self, wl_proxy*, wl_proxy* handle) {
  auto* watch = static_cast<toplevel_watch*>(self);
  // The entry's address becomes the listener data of the handle, so it has to stay in place until
  // on_closed(); a std::list allows that.
  toplevel& window = watch->toplevels_.emplace_back();
  window.watch = watch;
  window.handle = handle;
  static const foreign_toplevel::handle_listener listener = {
      .title = [](void*, wl_proxy*, const char*) {},
      .app_id = [](void*, wl_proxy*, const char*) {},
      .output_enter = on_output_enter,
      .output_leave = on_output_leave,
      .state = on_state,
      .done = on_done,
      .closed = on_closed,
      .parent = [](void*, wl_proxy*, wl_proxy*) {},
  };
  listen(handle, listener, &window);
}

// The compositor went away from the list; nothing covers the pet that it can tell of.
void toplevel_watch::on_finished(void* self, wl_proxy*) {
  auto* watch = static_cast<toplevel_watch*>(self);
  wl_proxy_destroy(watch->manager_);
  // Entries may remain in `toplevels_`, but reconsider() leaves them out while this is null.
  watch->manager_ = nullptr;
  watch->reconsider();
}

void toplevel_watch::on_output_enter(void* window, wl_proxy*, wl_output* output) {
  // Only the pending set changes, so a window moving between outputs is not weighed halfway
  // through.
  static_cast<toplevel*>(window)->pending_outputs.insert(output);
}

void toplevel_watch::on_output_leave(void* window, wl_proxy*, wl_output* output) {
  static_cast<toplevel*>(window)->pending_outputs.erase(output);
}

void toplevel_watch::on_state(void* window, wl_proxy*, wl_array* state) {
  auto* shown = static_cast<toplevel*>(window);
  // The array holds the full state, so both flags start from false: after activated and
  // fullscreen, an array with activated alone ends the fullscreen.
  shown->pending_activated = false;
  shown->pending_fullscreen = false;
  const auto* values = static_cast<const uint32_t*>(state->data);
  // The size is in bytes: 8 bytes are two values.
  for (std::size_t i = 0; i < state->size / sizeof(uint32_t); ++i) {
    if (values[i] == foreign_toplevel::activated) shown->pending_activated = true;
    if (values[i] == foreign_toplevel::fullscreen) shown->pending_fullscreen = true;
  }
}

// A window's state and outputs change together at its `done`.
void toplevel_watch::on_done(void* window, wl_proxy*) {
  auto* shown = static_cast<toplevel*>(window);
  shown->activated = shown->pending_activated;
  shown->fullscreen = shown->pending_fullscreen;
  // Copied, not moved: enter and leave events only tell differences, so the next batch must build
  // on the same set. After entering A, `done`, entering B and `done`, the window is on both.
  shown->outputs = shown->pending_outputs;
  shown->watch->reconsider();
}

void toplevel_watch::on_closed(void* window, wl_proxy* handle) {
  auto* shown = static_cast<toplevel*>(window);
  // Read before the removal below, which frees `shown`.
  toplevel_watch* watch = shown->watch;
  foreign_toplevel::destroy_handle(handle);
  watch->toplevels_.remove_if([&](const toplevel& each) { return &each == shown; });
  watch->reconsider();
}

void toplevel_watch::reconsider() {
  GdkMonitor* monitor = pet_monitor_();
  bool covered = false;
  // With no monitor for the pet, nothing can cover it.
  if (monitor != nullptr) {
    wl_output* pet = gdk_wayland_monitor_get_wl_output(monitor);
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // The wlroots list names a window's outputs, so the pet's output is compared by pointer;
    // KWin's windows are matched by their centre within the monitor's area.
    covered = (manager_ != nullptr && std::ranges::any_of(toplevels_,
                                                          [&](const toplevel& window) {
                                                            return window.activated &&
                                                                   window.fullscreen &&
                                                                   window.outputs.contains(pet);
                                                          })) ||
              plasma_windows_.active_fullscreen_on(area);
  }
  // Many events leave the answer as it was, and only a change goes out. As `covered_` starts
  // false, the first report can only be true.
  if (covered == covered_) return;
  // Stored before the call, so that a reconsider() made from within the callback compares with the
  // new answer.
  covered_ = covered;
  changed_(covered);
}

}  // namespace lumo::gtk
