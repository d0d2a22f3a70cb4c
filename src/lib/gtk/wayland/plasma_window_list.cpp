/*
 * Follows the windows KWin announces and tells whether an active fullscreen one has its centre in
 * a given rectangle. bind() takes the manager, whose announcements go to follow(); that gives a
 * window a list entry and a proxy whose events write into the entry and then call `changed_`. The
 * entry's address is the proxy's listener data, so entries must not move in memory, which
 * std::list ensures. An unmapped window leaves through forget().
 */
#include "gtk/wayland/plasma_window_list.hpp"

#include <plasma-window-management-client-protocol.h>

#include <algorithm>
#include <utility>

namespace lumo::gtk {
namespace {

// Windows are asked for by their uuid since version 13, which announces each one with it.
constexpr uint32_t newest_version = 16;
constexpr uint32_t uuid_version = 13;

}  // namespace

plasma_window_list::plasma_window_list(std::function<void()> changed)
    : changed_(std::move(changed)) {}

plasma_window_list::~plasma_window_list() {
  // The proxies carry pointers to the entries and to this object as listener data, so they go
  // before the members do.
  for (window& each : windows_) org_kde_plasma_window_destroy(each.proxy);
  if (manager_ != nullptr) org_kde_plasma_window_management_destroy(manager_);
}

void plasma_window_list::bind(wl_registry* registry, uint32_t name, uint32_t version) {
  if (manager_ != nullptr) return;
  // A bind may not ask for more than the compositor offers: an offer of 18 binds 16, while an
  // offer of 9 binds 9 and takes the path without uuids.
  manager_ = static_cast<org_kde_plasma_window_management*>(
      wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface,
                       std::min(version, newest_version)));
  // Static because libwayland keeps the listener's address, not a copy. Events of no interest
  // still get an empty handler, since libwayland aborts on a null one.
  static const org_kde_plasma_window_management_listener listener = {
      .show_desktop_changed = [](void*, org_kde_plasma_window_management*, uint32_t) {},
      .window =
          [](void* self, org_kde_plasma_window_management* manager, uint32_t id) {
            // Keeps a window from getting two entries: with version 13 or later bound, only
            // `window_with_uuid` leads to follow().
            if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(manager)) >= uuid_version) {
              return;
            }
            static_cast<plasma_window_list*>(self)->follow(
                org_kde_plasma_window_management_get_window(manager, id));
          },
      .stacking_order_changed = [](void*, org_kde_plasma_window_management*, wl_array*) {},
      .stacking_order_uuid_changed = [](void*, org_kde_plasma_window_management*, const char*) {},
      .window_with_uuid =
          [](void* self, org_kde_plasma_window_management* manager, uint32_t, const char* uuid) {
            static_cast<plasma_window_list*>(self)->follow(
                org_kde_plasma_window_management_get_window_by_uuid(manager, uuid));
          },
  };
  org_kde_plasma_window_management_add_listener(manager_, &listener, this);
}

void plasma_window_list::follow(org_kde_plasma_window* proxy) {
  // The reference stays valid while other entries are added or removed, so it can serve as
  // listener data below.
  window& added = windows_.emplace_back();
  added.list = this;
  added.proxy = proxy;
  static const org_kde_plasma_window_listener listener = {
      .title_changed = [](void*, org_kde_plasma_window*, const char*) {},
      .app_id_changed = [](void*, org_kde_plasma_window*, const char*) {},
      .state_changed =
          [](void* data, org_kde_plasma_window*, uint32_t flags) {
            auto* shown = static_cast<window*>(data);
            // The flags replace the old state whole, so a bit that is missing now is off.
            shown->state = flags;
            shown->list->changed_();
          },
      .virtual_desktop_changed = [](void*, org_kde_plasma_window*, int32_t) {},
      .themed_icon_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
      .unmapped =
          [](void* data, org_kde_plasma_window*) {
            auto* gone = static_cast<window*>(data);
            // The entry is freed in this call; `gone` must not be used after it.
            gone->list->forget(gone);
          },
      .initial_state = [](void*, org_kde_plasma_window*) {},
      .parent_window = [](void*, org_kde_plasma_window*, org_kde_plasma_window*) {},
      .geometry =
          [](void* data, org_kde_plasma_window*, int32_t x, int32_t y, uint32_t width,
             uint32_t height) {
            auto* shown = static_cast<window*>(data);
            shown->geometry = {x, y, static_cast<int>(width), static_cast<int>(height)};
            shown->list->changed_();
          },
      .icon_changed = [](void*, org_kde_plasma_window*) {},
      .pid_changed = [](void*, org_kde_plasma_window*, uint32_t) {},
      .virtual_desktop_entered = [](void*, org_kde_plasma_window*, const char*) {},
      .virtual_desktop_left = [](void*, org_kde_plasma_window*, const char*) {},
      .application_menu = [](void*, org_kde_plasma_window*, const char*, const char*) {},
      .activity_entered = [](void*, org_kde_plasma_window*, const char*) {},
      .activity_left = [](void*, org_kde_plasma_window*, const char*) {},
      .resource_name_changed = [](void*, org_kde_plasma_window*, const char*) {},
  };
  org_kde_plasma_window_add_listener(proxy, &listener, &added);
}

void plasma_window_list::forget(window* gone) {
  // The proxy goes first, as its pointer is lost with the entry. The owner is told last, so that
  // it finds the list already without the window.
  org_kde_plasma_window_destroy(gone->proxy);
  windows_.remove_if([&](const window& each) { return &each == gone; });
  changed_();
}

bool plasma_window_list::active_fullscreen_on(const GdkRectangle& area) const {
  constexpr uint32_t active_fullscreen = ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE |
                                         ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_FULLSCREEN;
  return std::ranges::any_of(windows_, [&](const window& each) {
    // A window at x 1920 that is 1920 wide has its centre at 2880, inside an area from 1920 up to
    // but not including 3840. Leaving out the far edge keeps a centre on the border of two
    // adjoining areas from counting for both.
    const int x = each.geometry.x + each.geometry.width / 2;
    const int y = each.geometry.y + each.geometry.height / 2;
    return (each.state & active_fullscreen) == active_fullscreen && area.x <= x &&
           x < area.x + area.width && area.y <= y && y < area.y + area.height;
  });
}

}  // namespace lumo::gtk
